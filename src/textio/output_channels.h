#pragma once

#include <cstdint>
#include <string_view>

namespace tolvarek {

using FileNumber = int;

// The output files that print statements reach: the open-file table, or a stand-in in tests.
class OutputChannels {
 public:
  virtual ~OutputChannels() = default;
  // The column at which the file's current line stands: error 52 for a number that is not open,
  // 54 for a file open for input.
  virtual std::uint8_t OutputColumn(FileNumber number) const = 0;
  // Hands one whole print statement to the file; either all its bytes are taken or, on a
  // failure, none.
  virtual void WriteStatement(FileNumber number, std::string_view bytes,
                              std::uint8_t columnAfter) = 0;
};

}  // namespace tolvarek
