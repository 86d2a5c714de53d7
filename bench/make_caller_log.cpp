// Writes a caller log of any number of lines to standard output, for timing runs on boards far
// busier than the sample: the line mix of examples/board/work/CALLERS.LOG (callers' sessions
// between dashed rules, local log-ons, a ">>>" line at the start of each day with the date in
// columns 49 to 56), keywords in mixed case, code page 437 names, CR LF line ends. The same
// number of lines and the same variant always give the same bytes.
//
//   make_caller_log LINES [--variant N] > CALLERS.LOG

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

// xorshift64*: fast, and the same stream of numbers on every machine.
class NumberStream {
 public:
  explicit NumberStream(std::uint64_t variant) : state_(0x9E3779B97F4A7C15u ^ (variant * 2 + 1)) {}

  // Only the result is multiplied, not the state that is kept, and the product wraps at 64 bits.
  // All choices draw on one stream, so adding, dropping or reordering a draw changes the rest of
  // the log for the same variant.
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Du;
  }
  // 0 to bound - 1.
  unsigned Below(unsigned bound) { return static_cast<unsigned>((Next() >> 32) % bound); }
  // Each entry is about equally likely, so a repeated one comes up more often: "2400" stands twice
  // among the five kBauds and is picked about two times in five.
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& choices) {
    return choices[Below(static_cast<unsigned>(N))];
  }

 private:
  std::uint64_t state_;
};

// The names, places and files seen on the sample board (bytes 128 to 255 are code page 437).
constexpr std::array<std::string_view, 12> kFirstNames{"ROBERT", "TOM",   "SUSAN",  "MARY",
                                                       "CLAIRE", "JOHN",  "INGRID", "JUAN",
                                                       "FRANK",  "GRETA", "HELEN",  "KAREN"};
// The literal ending in \xd6 is split from its A because a hex escape takes in every hex digit
// that follows, and A is one.
constexpr std::array<std::string_view, 12> kLastNames{"TAYLOR",
                                                      "COOPER",
                                                      "FISCHER",
                                                      "M\x9aLLER",
                                                      "HANSEN",
                                                      "K\x94NIG",
                                                      "MORGAN",
                                                      "WRIGHT",
                                                      "SMITH",
                                                      "GARC\xd6"
                                                      "A",
                                                      "DUBOIS",
                                                      "WALKER"};
constexpr std::array<std::string_view, 9> kPlaces{"Z\x81rich",  "M\xa0laga",   "Bristol",
                                                  "Portsmouth", "K\x94ln",     "Reading",
                                                  "Oxford",     "Southampton", "Portsmouth"};
constexpr std::array<std::string_view, 5> kBauds{"2400", "9600", "14400", "19200", "2400"};
constexpr std::array<std::string_view, 3> kCallerWords{"CALLER", "caller", "Caller"};
constexpr std::array<std::string_view, 3> kDownloadWords{"downloaded", "Downloaded", "DOWNLOADED"};
constexpr std::array<std::string_view, 12> kFiles{
    "FRACTINT.ZIP", "LIST90.ZIP",  "PKZ204G.EXE", "TELIX322.ZIP", "QMODEM56.ZIP", "NDOS40.ZIP",
    "LHA213.EXE",   "DOOM1_2.ZIP", "WOLF3D.ZIP",  "ARJ241.EXE",   "LIST91.ZIP",   "NDOS41.ZIP"};
constexpr std::array<std::string_view, 5> kDoors{"TWN2000.BAT", "USURPER.BAT", "LORD.BAT",
                                                 "BRE.BAT", "SOLAR.BAT"};
constexpr std::string_view kRule = "------------------------------------------------------------";

enum class Activity {
  ReadBulletin,
  ScanFiles,
  DeleteMessage,
  WriteMessage,
  JoinConference,
  Comment,
  Chat,
  Door,
  Download,
  Upload
};

// How often each activity follows a log-on, in the sample's proportions.
struct WeightedActivity {
  Activity What;
  unsigned Weight;
};
// The weights add up to 273, so downloads, at 50, are about 18 percent of the activities.
// PickActivity walks the table in this order, so moving an entry changes the log of a given
// variant.
constexpr std::array<WeightedActivity, 10> kActivities{{{Activity::ReadBulletin, 48},
                                                        {Activity::ScanFiles, 30},
                                                        {Activity::DeleteMessage, 26},
                                                        {Activity::WriteMessage, 22},
                                                        {Activity::JoinConference, 20},
                                                        {Activity::Comment, 17},
                                                        {Activity::Chat, 13},
                                                        {Activity::Door, 20},
                                                        {Activity::Download, 50},
                                                        {Activity::Upload, 27}}};

constexpr unsigned TotalWeight() {
  unsigned total = 0;
  for (const WeightedActivity& activity : kActivities) total += activity.Weight;
  return total;
}

constexpr std::size_t kFlushSize = 1 << 20;
constexpr unsigned kSessionsPerDay = 16;
constexpr unsigned kLocalLogonOneIn = 12;

// Lines are built in a large buffer and written a megabyte at a time; the line count stops
// the log exactly, also in the middle of a session.
class LogWriter {
 public:
  // A flush comes at the end of the line that reaches kFlushSize, so the buffer overshoots by less
  // than one line, and the 512 spare bytes take that without growing.
  explicit LogWriter(std::uint64_t lines) : linesLeft_(lines) { text_.reserve(kFlushSize + 512); }
  ~LogWriter() { Flush(); }

  // Add and EndLine do not test this themselves, so it must be asked before a line is begun. Text
  // added after the last line would still be written by the destructor, without a line end, and
  // another EndLine would wrap linesLeft_ from 0 to its largest value.
  bool Done() const { return linesLeft_ == 0; }

  LogWriter& Add(std::string_view text) {
    text_.append(text);
    return *this;
  }
  // A number of at least `width` digits, with leading zeros.
  LogWriter& Add(unsigned number, int width = 1) {
    // Twelve places hold the ten digits of the largest 32-bit number, so to_chars does not run out
    // of room. With width 2, 7 becomes "07"; a number longer than width is written whole.
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    for (auto length = end - digits.data(); length < width; ++length) text_ += '0';
    text_.append(digits.data(), end);
    return *this;
  }
  void EndLine() {
    text_ += "\r\n";
    if (--linesLeft_ == 0 || text_.size() >= kFlushSize) Flush();
  }

 private:
  void Flush() {
    std::fwrite(text_.data(), 1, text_.size(), stdout);
    text_.clear();
  }

  std::uint64_t linesLeft_;
  std::string text_;
};

class CallerLogMaker {
 public:
  CallerLogMaker(std::uint64_t lines, std::uint64_t variant) : out_(lines), numbers_(variant) {}

  // The line count is tested here before each day and session, and again inside them before each
  // line, so the log can end at any point of a session.
  void Make() {
    while (!out_.Done()) {
      StartDay();
      for (unsigned s = 0; s < kSessionsPerDay && !out_.Done(); ++s) {
        if (numbers_.Below(kLocalLogonOneIn) == 0) {
          LocalSession();
        } else {
          CallerSession();
        }
      }
      NextDay();
    }
  }

 private:
  void Line(std::string_view text) {
    if (out_.Done()) return;
    out_.Add(text).EndLine();
  }
  // "HH:MM  " at the start of an activity line; the clock moves on a few minutes each time.
  LogWriter& Stamped() {
    // A session has at most 10 stamps of up to 4 minutes, so 16 sessions add at most 640. From the
    // 480 of the first day that gives 1120, or 18:40, so no day runs past midnight.
    minute_ += 1 + numbers_.Below(4);
    return out_.Add((minute_ / 60) % 24, 2).Add(":").Add(minute_ % 60, 2).Add("  ");
  }
  void StampedLine(std::string_view text) {
    if (out_.Done()) return;
    Stamped().Add(text).EndLine();
  }
  LogWriter& Date() { return out_.Add(month_, 2).Add("-").Add(day_, 2).Add("-").Add(year_, 2); }

  void StartDay() {
    if (out_.Done()) return;
    // This text is exactly 48 characters long, which puts the date in column 49. Changing its
    // length would move the date away from where ReferenceClassify takes the FromDate.
    out_.Add(">>> Wendmore BBS v2.10  Node 01  Period begins: ");
    Date().Add(" <<<").EndLine();
    Line(kRule);
  }
  void NextDay() {
    // Every month has 28 days, so each date is valid without month lengths or leap years. From
    // 12-15-26 the fifteenth day is 01-01-27, and year 99 is followed by 00.
    if (++day_ > 28) {
      day_ = 1;
      if (++month_ > 12) {
        month_ = 1;
        year_ = (year_ + 1) % 100;
      }
    }
    minute_ = numbers_.Below(8 * 60);
  }

  void CallerSession() {
    if (!out_.Done()) {
      // Date and Stamped both append to out_, so the line begins like "12-15-26 08:03  ". The
      // other lines of a session carry the time alone.
      Date().Add(" ");
      Stamped().Add(numbers_.Pick(kCallerWords)).Add(" #").Add(++callNumber_).Add(": ");
      out_.Add(numbers_.Pick(kFirstNames)).Add(" ").Add(numbers_.Pick(kLastNames));
      out_.Add(" from ").Add(numbers_.Pick(kPlaces)).Add("  (").Add(numbers_.Pick(kBauds));
      out_.Add(" baud)").EndLine();
    }
    // 2 to 8 activities. If the log ends among them the loop still runs on, but ActivityLine then
    // writes nothing.
    const unsigned activities = 2 + numbers_.Below(7);
    for (unsigned a = 0; a < activities; ++a) ActivityLine(PickActivity());
    const unsigned online = 3 + numbers_.Below(40);
    if (!out_.Done()) Stamped().Add("Logoff, ").Add(online).Add(" minutes online").EndLine();
    Line(kRule);
  }

  void LocalSession() {
    StampedLine("LOCAL LOG ON - Sysop at the console");
    if (!out_.Done()) Stamped().Add("Read bulletin ").Add(1 + numbers_.Below(9)).EndLine();
    if (!out_.Done())
      Stamped().Add("Msg #").Add(100 + numbers_.Below(400)).Add(" deleted by sysop").EndLine();
    StampedLine("Local log off");
    Line(kRule);
  }

  Activity PickActivity() {
    // The roll is 0 to 272, and each weight passed is taken off it: 80 less 48 is 32, less 30 is
    // 2, which is under 26, so the activity is DeleteMessage.
    unsigned roll = numbers_.Below(TotalWeight());
    for (const WeightedActivity& activity : kActivities) {
      if (roll < activity.Weight) return activity.What;
      roll -= activity.Weight;
    }
    return Activity::ReadBulletin;
  }

  void ActivityLine(Activity activity) {
    if (out_.Done()) return;
    // This is out_ with the stamp already in it, so each case only appends its text and the one
    // EndLine after the switch closes the line. The Done test has to come first because Stamped
    // writes.
    LogWriter& line = Stamped();
    switch (activity) {
      case Activity::ReadBulletin:
        line.Add(numbers_.Below(16) == 0 ? "Read bulletin " : "Read Bulletin ")
            .Add(1 + numbers_.Below(9));
        break;
      // This line and the conference join hold none of the keywords in ReferenceClassify, so they
      // raise no count there.
      case Activity::ScanFiles:
        line.Add("Scanned new files, ").Add(numbers_.Below(60)).Add(" found");
        break;
      case Activity::DeleteMessage:
        line.Add("MSG #").Add(100 + numbers_.Below(400)).Add(" deleted by author");
        break;
      case Activity::WriteMessage:
        line.Add("Msg #")
            .Add(100 + numbers_.Below(400))
            .Add(" written in conference ")
            .Add(1 + numbers_.Below(9));
        break;
      case Activity::JoinConference:
        line.Add("Joined conference ").Add(1 + numbers_.Below(9));
        break;
      case Activity::Comment:
        line.Add("Comment left for the sysop");
        break;
      case Activity::Chat:
        line.Add("Chat requested, sysop paged");
        break;
      case Activity::Door:
        line.Add("Door ").Add(numbers_.Pick(kDoors)).Add(" executed");
        break;
      case Activity::Download:
        line.Add(numbers_.Pick(kDownloadWords)).Add(" ").Add(numbers_.Pick(kFiles));
        break;
      case Activity::Upload:
        line.Add("Uploaded ")
            .Add(numbers_.Pick(kFiles))
            .Add(" (")
            .Add(20000 + numbers_.Below(900000))
            .Add(" bytes)");
        break;
    }
    line.EndLine();
  }

  LogWriter out_;
  NumberStream numbers_;
  // Raised before it is printed, so the first caller is #1042.
  unsigned callNumber_ = 1041;
  unsigned minute_ = 8 * 60;
  unsigned month_ = 12;
  unsigned day_ = 15;
  unsigned year_ = 26;
};

// The whole text must be a number: "12x" is refused because reading stops at the x, and "", "-1"
// or a value over 64 bits because from_chars reports an error.
bool ParseNumber(std::string_view text, std::uint64_t& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc{} && end == text.data() + text.size();
}

int Usage() {
  std::fputs("usage: make_caller_log LINES [--variant N] > CALLERS.LOG\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  std::uint64_t lines = 0;
  std::uint64_t variant = 0;
  // LINES comes alone or with both words of the option; this test keeps the indexes below in
  // range.
  if (arguments.size() != 1 && arguments.size() != 3) return Usage();
  if (!ParseNumber(arguments[0], lines)) return Usage();
  if (arguments.size() == 3 &&
      (std::string_view(arguments[1]) != "--variant" || !ParseNumber(arguments[2], variant))) {
    return Usage();
  }
  // The maker is a temporary destroyed at the end of this statement, so its writer has handed all
  // its text to stdout before the fflush. LINES of 0 gives an empty log, not a usage error.
  CallerLogMaker(lines, variant).Make();
  return std::fflush(stdout) == 0 ? 0 : 1;
}
