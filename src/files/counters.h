#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvarek {

// What the scan of the caller log found: lines holding each keyword, and the first day of the
// reporting period. The counters are 64-bit so a board that keeps its log for years never shows
// its callers a negative number.
struct CallTally {
  std::int64_t Calls = 0;
  std::int64_t Uploads = 0;
  std::int64_t Downloads = 0;
  std::int64_t Comments = 0;
  std::int64_t Pages = 0;
  std::int64_t BulletinsRead = 0;
  std::int64_t MessagesWritten = 0;
  std::int64_t MessagesDeleted = 0;
  std::int64_t DoorsUsed = 0;
  std::int64_t LocalLogons = 0;
  std::string FromDate;

  bool operator==(const CallTally&) const = default;
};

// One counter and how each report shows it: its label on the summary screen, and its line in the
// bulletins, which show all but the doors used, each on its place in their order.
struct Counter {
  std::int64_t CallTally::*Count;
  std::string_view SummaryLabel;
  // A label short of a print zone takes an empty text after it, so the count reaches the zone.
  bool EmptyTextAfterLabel;
  // 1 for the bulletins' first count line; 0: not in the bulletins.
  int BulletinPlace;
  // The words before the count; the words after it, none for the figures whose words are
  // padded to a column instead.
  std::string_view WordsBefore;
  std::string_view WordsAfter;
  // Its name in the files written for other programs (the history, the summary): kept as it is
  // by later versions.
  std::string_view Key;
};

// In the order of the summary screen.
inline constexpr std::array<Counter, 10> kCounters{{
    {&CallTally::Calls, "Callers", true, 1, "Number of Calls:", "", "calls"},
    {&CallTally::Uploads, "Uploads", true, 2, "Amount of Uploads:", "", "uploads"},
    {&CallTally::Downloads, "Downloads", true, 3, "Amount of Downloads:", "", "downloads"},
    {&CallTally::Comments, "Comments", true, 8, "Sysop was left", "comments.", "comments"},
    {&CallTally::Pages, "Pages", true, 7, "Sysop was paged", "times.", "pages"},
    {&CallTally::BulletinsRead, "Bulletins Read", false, 6, "Bulletins were read", "times.",
     "bulletins_read"},
    {&CallTally::MessagesWritten, "Messages Written", false, 4, "Messages Written:", "",
     "messages_written"},
    {&CallTally::MessagesDeleted, "Messages Deleted", false, 5, "Messages Deleted:", "",
     "messages_deleted"},
    {&CallTally::DoorsUsed, "Doors Used", true, 0, "", "", "doors_used"},
    {&CallTally::LocalLogons, "Sysop Logged On", false, 9, "Sysop has performed", "local logons.",
     "local_logons"},
}};

inline constexpr int kBulletinCounts = 9;

constexpr int CountersOnBulletinPlace(int place) {
  int found = 0;
  for (const Counter& counter : kCounters) found += counter.BulletinPlace == place ? 1 : 0;
  return found;
}
static_assert([] {
  for (int place = 1; place <= kBulletinCounts; ++place) {
    if (CountersOnBulletinPlace(place) != 1) return false;
  }
  return true;
}());

// The counter on a place of the bulletins' count lines (1 to kBulletinCounts).
constexpr const Counter& CounterOnBulletinPlace(int place) {
  for (const Counter& counter : kCounters) {
    if (counter.BulletinPlace == place) return counter;
  }
  return kCounters.front();  // never: every place has its counter
}

}  // namespace tolvarek
