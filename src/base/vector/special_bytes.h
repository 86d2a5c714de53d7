#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/vector/cpu_features.h"

namespace tolvarek {

// The bytes that a line or field read must stop at: CR, LF, NUL and Ctrl-Z. Everything between
// them is copied as it stands, so finding them fast is most of the speed of reading a log.
inline constexpr char kCtrlZ = 26;

constexpr bool IsSpecialByte(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ;
}

// The position of the first special byte, bytes.size() when there is none. It looks at eight
// bytes at a time in a 64-bit word: a log's lines mostly go by the maps below, so this only
// serves the few that do not.
std::size_t FindSpecialByte(std::string_view bytes);

// Where the line ends stand in a piece of kMapBytes bytes: bit i for byte i. A log is mostly
// lines that end in CR LF and hold no other special byte, which these maps show a piece at a
// time without looking at the lines one by one.
inline constexpr std::size_t kMapBytes = 64;
struct SpecialByteMap {
  std::uint64_t CarriageReturns = 0;
  std::uint64_t LineFeeds = 0;
  // The bytes below 27: every special byte, and the few other control codes (tab, Ctrl-A ...)
  // a log may hold.
  std::uint64_t LowBytes = 0;
  bool operator==(const SpecialByteMap&) const = default;
};

// The maps and the sweeps below are made with the vector code of `cpu`: by default the widest
// the processor has, and with CpuFeatures{} the portable form (eight bytes at a time in a 64-bit
// word), which is what runs where the build holds no vector code.

// The map of the kMapBytes bytes from `bytes` on.
SpecialByteMap MapSpecialBytes(const char* bytes, const CpuFeatures& cpu = HostCpuFeatures());

// A sweep over the lines that end with a CR LF in the whole pieces of kMapBytes from the start of
// bytes that hold no special byte but CR LF pairs (a CR at the end of a piece pairs with an LF at
// the start of the next): it stops before a piece that holds anything else and before a line
// longer than longestLine (at least kMapBytes). Most of a log is such pieces, and a sweep looks at
// each once, with no call for a piece: how many lines it took, and where the last of them ends,
// after its LF.
struct LineEnds {
  std::size_t Count = 0;
  std::size_t End = 0;
  bool operator==(const LineEnds&) const = default;
};
LineEnds CountCrLfLines(std::string_view bytes, std::size_t longestLine,
                        const CpuFeatures& cpu = HostCpuFeatures());
// The same, at most lines.size() of them, each put into lines without its CR LF.
LineEnds SweepCrLfLines(std::string_view bytes, std::size_t longestLine,
                        std::span<std::string_view> lines,
                        const CpuFeatures& cpu = HostCpuFeatures());

}  // namespace tolvarek
