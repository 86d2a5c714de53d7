#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "base/upper_case_byte.h"
#include "base/vector/cpu_features.h"

namespace tolvarek {

// A few words to look for in text, a to z in the text matching A to Z in a word: the tables the
// search goes by, made at compile time. A word is 3 to 16 bytes long; no two begin with the same
// three bytes, so at most one of them starts at any place; there are at most 16 of them, with at
// most 8 different first bytes among them. Words that break these rules do not compile.
//
// A search maps the places where a word may start (MapWordStarts), tells which word's first three
// bytes stand at such a place (StartingAt), and compares only that word with the bytes there
// (StandsAt). The vector scans find the places by the two nibbles of each byte with bit 5 set
// (which makes a to z and A to Z alike): for each of the first three bytes, the buckets (the
// words that share a first byte) whose byte has that low nibble, and those whose byte has that
// high nibble; a bucket in both, for all three, may start there.
struct WordTable {
  static constexpr std::size_t kMostWords = 16;
  static constexpr std::size_t kLongestWord = 16;
  static constexpr std::size_t kBuckets = 8;
  // Bit k for the word k.
  using WordSet = std::uint32_t;

  // The word as 16 bytes, and all ones in the bytes that it has: only they are compared.
  struct Pattern {
    std::array<char, kLongestWord> Bytes{};
    std::array<std::uint8_t, kLongestWord> Mask{};
  };

  consteval explicit WordTable(std::span<const std::string_view> words);

  // The word whose first three bytes stand at `at` (of which three bytes are readable): a set of
  // one word or none.
  constexpr WordSet StartingAt(const char* at) const {
    const auto entry = [&](std::size_t i) { return Letters[static_cast<std::uint8_t>(at[i])]; };
    return static_cast<WordSet>(entry(0) & (entry(1) >> kLetterShift) &
                                (entry(2) >> (2 * kLetterShift)) & kAllWords);
  }

  // Whether word k stands at `at`, from where 16 bytes are readable.
  bool StandsAt(std::size_t k, const char* at) const;

  static constexpr std::size_t kLetterShift = 16;
  static_assert(kMostWords <= kLetterShift);
  static constexpr std::uint64_t kAllWords = (std::uint64_t{1} << kLetterShift) - 1;

  std::array<Pattern, kMostWords> Patterns{};
  // For each byte, the words it may be the first byte of in bits 0 to 15, the second byte of in
  // bits 16 to 31 and the third byte of in bits 32 to 47.
  std::array<std::uint64_t, 256> Letters{};
  // The buckets by low and by high nibble, for each of the first three bytes.
  alignas(16) std::array<std::array<std::uint8_t, 16>, 3> Low{};
  alignas(16) std::array<std::array<std::uint8_t, 16>, 3> High{};
};

// The bytes that must be readable after a stretch that MapWordStarts looks at.
inline constexpr std::size_t kWordMapReadAhead = 64 + 2;

// The places of a stretch where a word may start: bit i % 64 of places[i / 64] is set wherever
// the first three bytes of a word stand at stretch[i], and perhaps at a few other places, for i
// below stretch.size(); the bits from stretch.size() on are clear, in the (stretch.size() + 63)
// / 64 words it fills. With the vector code of `cpu`: by default the widest the processor has,
// and with CpuFeatures{} the portable form, which marks exactly the places of the three bytes.
void MapWordStarts(const WordTable& words, std::string_view stretch, std::uint64_t* places,
                   const CpuFeatures& cpu = HostCpuFeatures());

// a to z made capitals in each of the eight bytes of a 64-bit word, on its own: from the low
// seven bits of each, one sum reaches bit 7 from 'a' on and another from '{' on, and neither
// carries into the next byte; a byte from 128 up is no letter.
constexpr std::uint64_t UpperCasedBytes(std::uint64_t bytes) {
  constexpr std::uint64_t kLowBits = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  const std::uint64_t lowSeven = bytes & ~kHighBits;
  const std::uint64_t fromA = lowSeven + kLowBits * (0x80 - 'a');
  const std::uint64_t fromBrace = lowSeven + kLowBits * (0x80 - '{');
  const std::uint64_t letters = fromA & ~fromBrace & ~bytes & kHighBits;
  return bytes - (letters >> 2);
}

// Eight bytes at a time: each piece of the text is compared with the same bytes of the pattern,
// loaded the same way, so the processor's byte order does not matter.
inline bool WordTable::StandsAt(std::size_t k, const char* at) const {
  const Pattern& word = Patterns[k];
  std::uint64_t differ = 0;
  for (std::size_t piece = 0; piece < kLongestWord; piece += sizeof(std::uint64_t)) {
    std::uint64_t bytes, pattern, mask;
    std::memcpy(&bytes, at + piece, sizeof bytes);
    std::memcpy(&pattern, word.Bytes.data() + piece, sizeof pattern);
    std::memcpy(&mask, word.Mask.data() + piece, sizeof mask);
    differ |= (UpperCasedBytes(bytes) ^ pattern) & mask;
  }
  return differ == 0;
}

consteval WordTable::WordTable(std::span<const std::string_view> words) {
  // A throw stops the compilation: the rules of the class comment.
  if (words.size() > kMostWords) throw "too many words";
  std::array<char, kBuckets> firstBytes{};
  std::size_t buckets = 0;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string_view word = words[k];
    if (word.size() < 3 || word.size() > kLongestWord) throw "a word of another length";
    for (std::size_t other = 0; other < k; ++other) {
      if (words[other].substr(0, 3) == word.substr(0, 3)) throw "two words alike in three bytes";
    }
    std::copy(word.begin(), word.end(), Patterns[k].Bytes.begin());
    std::fill_n(Patterns[k].Mask.begin(), word.size(), std::uint8_t{0xFF});
    std::size_t bucket = 0;
    while (bucket < buckets && firstBytes[bucket] != word[0]) ++bucket;
    if (bucket == buckets) {
      if (buckets == kBuckets) throw "too many first bytes";
      firstBytes[buckets++] = word[0];
    }
    const auto bucketBit = static_cast<std::uint8_t>(1u << bucket);
    for (std::size_t i = 0; i < 3; ++i) {
      const auto folded = static_cast<std::uint8_t>(word[i] | 0x20);
      Low[i][folded & 15] |= bucketBit;
      High[i][folded >> 4] |= bucketBit;
      for (std::size_t c = 0; c < Letters.size(); ++c) {
        if (UpperCaseByte(static_cast<char>(c)) == word[i]) {
          Letters[c] |= std::uint64_t{1} << (k + i * kLetterShift);
        }
      }
    }
  }
}

}  // namespace tolvarek
