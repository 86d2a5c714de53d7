/*
 * Builds the JSON text by joining strings, with layout and commas written by hand. JsonSummaryOf
 * passes each value, already turned into JSON, to Member, which adds the key and line end; the
 * nested object and array bring their own deeper indentation.
 */
#include "files/json_summary.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace tolvarek {

namespace {

constexpr int kVersion = 1;
constexpr std::uint8_t kDelete = 0x7F;

std::string Escaped(std::uint8_t byte) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  return std::string("\\u00") + kHexDigits[byte >> 4] + kHexDigits[byte & 0x0F];
}

// A code page 437 text as a JSON string.
std::string JsonString(std::string_view cp437) {
  std::string json = "\"";
  for (const char c : cp437) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // codes below; the cast prevents that.
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == kDelete) {
      json += Escaped(byte);
    } else if (byte < 0x80) {
      json += c;
    } else {
      json += Cp437Glyph(byte);
    }
  }
  return json + "\"";
}

// The key is not escaped, so it must need no escaping.
std::string Member(std::string_view key, const std::string& value, bool last = false) {
  return "  \"" + std::string(key) + "\": " + value + (last ? "\n" : ",\n");
}

std::string CountsObject(const CallTally& tally) {
  std::string object = "{\n";
  for (const Counter& counter : kCounters) {
    object += "    \"" + std::string(counter.Key) + "\": " + std::to_string(tally.*counter.Count);
    // Finds the last counter by address, which works only because the loop takes references, not
    // copies.
    object += &counter == &kCounters.back() ? "\n" : ",\n";
  }
  return object + "  }";
}

std::string NamesArray(const std::vector<std::string>& names) {
  if (names.empty()) return "[]";
  std::string array = "[\n";
  for (const std::string& name : names)
    array += "    " + JsonString(name) + (&name == &names.back() ? "\n" : ",\n");
  return array + "  ]";
}

}  // namespace

std::string JsonSummaryOf(const RunResults& results) {
  return "{\n" + Member("version", std::to_string(kVersion)) +
         Member("board_name", JsonString(results.BoardName)) +
         Member("node", JsonString(results.NodeNumber)) +
         Member("from", JsonString(results.Tally.FromDate)) +
         Member("date_stored", JsonString(results.DateStored)) +
         Member("log_handling", std::to_string(results.LogHandling)) +
         Member("counts", CountsObject(results.Tally)) +
         Member("files_written", NamesArray(results.FilesWritten), true) + "}\n";
}

}  // namespace tolvarek
