#include "textio/input_reads.h"

#include <utility>

#include "base/on_scope_end.h"
#include "textio/error_number.h"
#include "textio/field_reader.h"
#include "textio/file_error.h"
#include "textio/line_reader.h"

namespace tolvarek {

namespace {

// A read that fails leaves the file where it stood.
template <typename Read>
decltype(auto) Atomically(InputFile& file, Read&& read) {
  OnScopeEnd restore([&file, mark = file.Mark()] { file.Restore(mark); });
  decltype(auto) result = std::forward<Read>(read)();
  restore.Dismiss();
  return result;
}

enum class ReadKind { Line, Field };

// What the sysop is told of a failure that a read found in a file's bytes: where it is.
std::string ReadFailureCause(ErrorNumber number, ReadKind kind, const InputFile& file) {
  const std::string offset = std::to_string(file.Mark().FileOffset);
  switch (number) {
    case ErrorNumber::IllegalFunctionCall:
      if (kind == ReadKind::Line) {
        return "line " + std::to_string(file.LinesTaken() + 1) + ", at byte offset " + offset +
               ", is longer than 32,767 characters";
      }
      return "the field at byte offset " + offset + " is longer than 32,767 characters";
    case ErrorNumber::InputPastEndOfFile:
      return "the file ends before the value being read";
    case ErrorNumber::Overflow:
      return "the number at byte offset " + offset + " is beyond -32768 to 32767";
    case ErrorNumber::TypeMismatch:
      return "the number at byte offset " + offset + " does not suit its type mark";
    default:
      return {};
  }
}

// A read that fails leaves the file where it stood, and one that failed on the file's bytes
// rather than on the disk says where.
template <typename Read>
decltype(auto) ReadAtomically(InputFile& file, ReadKind kind, Read&& read) {
  try {
    return Atomically(file, std::forward<Read>(read));
  } catch (const ErrorCondition& failure) {
    std::string cause =
        failure.Detail() ? std::string() : ReadFailureCause(failure.Number(), kind, file);
    if (cause.empty()) throw;
    Raise(failure.Number(),
          HostDetail{file.HostPath(), std::string(OperationWords(FileOperation::Read)),
                     std::move(cause)});
  }
}

}  // namespace

bool AtEndOfInput(InputFile& file) {
  return Atomically(file, [&] { return file.Peek() == kEndOfFile; });
}

void ReadLineOfInput(InputFile& file, std::string& line, std::string& scratch) {
  const bool ownLineCopy =
      ReadAtomically(file, ReadKind::Line, [&] { return ReadInputLine(file, scratch); });
  if (!ownLineCopy) file.LoseOwnLineCopy();
  line.swap(scratch);
}

std::string ReadTextFieldOfInput(InputFile& file) {
  std::string field =
      ReadAtomically(file, ReadKind::Field, [&] { return ReadInputTextField(file); });
  file.LoseOwnLineCopy();
  return field;
}

std::int16_t ReadIntegerFieldOfInput(InputFile& file) {
  const std::int16_t field =
      ReadAtomically(file, ReadKind::Field, [&] { return ReadInputIntegerField(file); });
  file.LoseOwnLineCopy();
  return field;
}

TextEncoding TakeByteOrderMarkOfInput(InputFile& file) {
  return Atomically(file, [&] { return file.TakeByteOrderMark(); });
}

}  // namespace tolvarek
