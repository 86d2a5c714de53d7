#include "base/vector/word_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/upper_case_byte.h"
#include "support/cpu_level_name.h"

namespace tolvarek {
namespace {

// Words that share first bytes and buckets ("ABC", "ABD", "A B"), one of the longest length, and
// bytes whose folded forms meet those of others ('@' and '`', '[' and '{').
constexpr std::string_view kWords[] = {
    "ABC", "ABD", "A B", ">>>", "XYZZY", "@[#", "0123456789ABCDEF"};
constexpr WordTable kTable(kWords);

// Whether the first `length` bytes of the word (all of it for length 16) stand at `at`.
bool StandsByTheRule(std::string_view word, const char* at, std::size_t length) {
  for (std::size_t i = 0; i < std::min(length, word.size()); ++i) {
    if (UpperCaseByte(at[i]) != word[i]) return false;
  }
  return true;
}

// Bytes made of the words in any case, their near misses and bytes that fold like their letters.
std::string MixedBytes(std::size_t length, unsigned variant) {
  std::mt19937 numbers(variant);
  const std::string_view pieces[] = {"abc",
                                     "AbD",
                                     "a b",
                                     ">>>",
                                     "xyzzy",
                                     "XyZzY",
                                     "@[#",
                                     "`{#",
                                     "@{#",
                                     "AB",
                                     ">>",
                                     "XYZZ",
                                     "0123456789abcdef",
                                     "0123456789ABCDE",
                                     " ",
                                     "\x81\xc1",
                                     "\t",
                                     std::string_view("\0", 1),
                                     "a",
                                     "A"};
  std::string bytes;
  while (bytes.size() < length) bytes += pieces[numbers() % std::size(pieces)];
  bytes.resize(length);
  return bytes;
}

// Every form marks every place where a word's first three bytes stand, a to z matching A to Z,
// for stretches of any length from any place; the portable form marks only those. No bit from
// the stretch's end on is set, and no word of the map past it is written.
TEST(MapWordStarts, MarksEveryPlaceWhereAWordBegins) {
  constexpr std::uint64_t kUntouched = 0x5a5a5a5a5a5a5a5a;
  for (unsigned variant = 0; variant < 4; ++variant) {
    const std::string bytes = MixedBytes(400 + kWordMapReadAhead, variant);
    for (std::size_t start = 0; start < 70; start += 7) {
      for (std::size_t size = 0; size <= 300; ++size) {
        const std::string_view stretch(bytes.data() + start, size);
        const std::size_t words = (size + 63) / 64;
        std::vector<std::uint64_t> starts(words + 1, 0);
        starts[words] = kUntouched;
        for (std::size_t i = 0; i < size; ++i) {
          for (const std::string_view word : kWords) {
            if (StandsByTheRule(word, stretch.data() + i, 3)) {
              starts[i / 64] |= std::uint64_t{1} << (i % 64);
            }
          }
        }
        const std::string where =
            std::to_string(variant) + " " + std::to_string(start) + " " + std::to_string(size);
        for (const CpuFeatures& cpu : HostCpuFeatureLevels()) {
          std::vector<std::uint64_t> places(words + 1, kUntouched);
          MapWordStarts(kTable, stretch, places.data(), cpu);
          for (std::size_t w = 0; w < words; ++w) {
            EXPECT_EQ(places[w] & starts[w], starts[w]) << where << " with " << CpuLevelName(cpu);
            if (size % 64 != 0 && w + 1 == words) {
              EXPECT_EQ(places[w] >> (size % 64), 0u) << where << " with " << CpuLevelName(cpu);
            }
          }
          EXPECT_EQ(places[words], kUntouched) << where << " with " << CpuLevelName(cpu);
          if (cpu == CpuFeatures{}) {
            EXPECT_EQ(places, starts) << where;
          }
        }
      }
    }
  }
}

// Which word's first three bytes stand at a place, and whether the whole word does: a to z
// match A to Z, no other byte is folded, and each byte is compared on its own (those next to a
// letter, 128 and up, '@' and '`' that differ from letters by bit 5 only).
TEST(WordTable, TellsWhichWordStandsAtAPlace) {
  const struct {
    std::string_view bytes;
    int starting;  // -1 for none
    bool stands;
  } cases[] = {
      {"ABC.............", 0, true},
      {"abd.............", 1, true},
      {"a B.............", 2, true},
      {">>>>............", 3, true},
      {"xyzzy...........", 4, true},
      {"XYZzz...........", 4, false},
      {"XYZ\xd9Y..........", 4, false},
      {"xyz\x1aY..........", 4, false},
      {"@[#.............", 5, true},
      {"`{#.............", -1, false},
      {"@{#.............", -1, false},
      {"0123456789abcdef", 6, true},
      {"0123456789ABCDE.", 6, false},
      {"0123456789ABCDE\xc6", 6, false},
      {"AB .............", -1, false},
      {"A b.............", 2, true},
      {"\xc1\xc2\xc3.............", -1, false},
  };
  for (const auto& c : cases) {
    const WordTable::WordSet starting = kTable.StartingAt(c.bytes.data());
    EXPECT_EQ(starting, c.starting < 0 ? 0u : 1u << c.starting) << c.bytes;
    if (c.starting < 0) continue;
    const auto k = static_cast<std::size_t>(c.starting);
    EXPECT_EQ(kTable.StandsAt(k, c.bytes.data()), c.stands) << c.bytes;
    EXPECT_EQ(StandsByTheRule(kWords[k], c.bytes.data(), 16), c.stands) << c.bytes;
  }
}

// Every byte value at every place of a word of the longest length: only its own letter, or its
// small letter for a to z, lets it stand.
TEST(WordTable, ComparesEveryByteOnItsOwn) {
  const std::string_view word = kWords[6];
  for (std::size_t at = 3; at < word.size(); ++at) {
    for (int value = 0; value < 256; ++value) {
      std::string bytes(word);
      bytes[at] = static_cast<char>(value);
      EXPECT_EQ(kTable.StandsAt(6, bytes.data()), StandsByTheRule(word, bytes.data(), 16))
          << at << " " << value;
    }
  }
}

}  // namespace
}  // namespace tolvarek
