#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/on_scope_end.h"
#include "textio/output_channels.h"

namespace tolvarek {

// The output files, with a copy of the bytes that one of them takes: each print statement that
// file takes whole, in order, and none that fails.
class StatementCopy final : public OutputChannels {
 public:
  StatementCopy(OutputChannels& files, FileNumber copied) : files_(files), copied_(copied) {}

  std::uint8_t OutputColumn(FileNumber number) const override {
    return files_.OutputColumn(number);
  }
  // The copy is made first, so that a statement the file took is never missing from it; a
  // statement the file refuses is taken back out.
  void WriteStatement(FileNumber number, std::string_view bytes,
                      std::uint8_t columnAfter) override {
    OnScopeEnd takeBack([this, before = copy_.size()] { copy_.resize(before); });
    if (number == copied_) copy_.append(bytes);
    files_.WriteStatement(number, bytes, columnAfter);
    takeBack.Dismiss();
  }

  const std::string& Bytes() const { return copy_; }

 private:
  OutputChannels& files_;
  FileNumber copied_;
  std::string copy_;
};

}  // namespace tolvarek
