// The name check over arbitrary names. Whatever the name, the check gives a full name or error 64
// or 68, nothing else. A full name is a drive, a colon and a path from the root of at most 129
// characters in all, whose components are upper-case 8.3 names (an empty one where separators
// stand in a row) without control codes, refused characters, "." or ".." and, unless asked for,
// without a wildcard in the last one. Checking a full name again gives it back unchanged; folding
// a to z, writing the root of drive C: in front of a relative name on it, and allowing wildcards
// that the name does not hold change nothing.
//
// Input: one byte whose bit 0 allows wildcards, then the name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doubles/fake_file_system.h"
#include "support/fuzz_check.h"
#include "support/input_bytes.h"
#include "textio/error_number.h"
#include "textio/file_name.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

constexpr std::string_view kRefused = "\"+,:;<=>[]|";
constexpr std::size_t kNamePart = 8;
constexpr std::size_t kExtension = 3;

// A full name or the number of the error the check raises.
struct Checked {
  std::string FullName;
  int Error = 0;
  bool operator==(const Checked&) const = default;
};

Checked Check(std::string_view name, Wildcards wildcards) {
  static const FakeFileSystem disk;
  try {
    return {CheckFileName(name, wildcards, disk), 0};
  } catch (const ErrorCondition& error) {
    return {{}, error.Code()};
  }
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

void CheckComponent(std::string_view component, bool last, Wildcards wildcards) {
  for (const char c : component) {
    Expect(static_cast<unsigned char>(c) >= 32, "a full name holds a control code");
    Expect(kRefused.find(c) == std::string_view::npos, "a full name holds a refused character");
    Expect(c < 'a' || c > 'z', "a full name holds a lower-case letter");
    Expect(!(last && wildcards == Wildcards::Refused && (c == '*' || c == '?')),
           "a full name for an open holds a wildcard in its last component");
  }
  if (component.empty()) return;
  Expect(component.front() != '.', "a component of a full name begins with a dot");
  const std::size_t dot = component.find('.');
  Expect(component.substr(0, dot).size() <= kNamePart, "a name part is longer than 8");
  if (dot == std::string_view::npos) return;
  const std::string_view extension = component.substr(dot + 1);
  Expect(extension.find('.') == std::string_view::npos, "a component holds two dots");
  Expect(extension.size() <= kExtension, "an extension is longer than 3");
}

void CheckFullName(std::string_view fullName, Wildcards wildcards) {
  Expect(fullName.size() <= kMaxFullNameLength, "a full name is longer than 129");
  Expect(fullName.size() >= 3 && fullName[1] == ':' && IsSeparator(fullName[2]),
         "a full name does not start with a drive and the root");
  std::string_view path = fullName.substr(3);
  for (;;) {
    const std::size_t end = path.find_first_of("\\/");
    CheckComponent(path.substr(0, end), end == std::string_view::npos, wildcards);
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
}

void CheckName(std::string_view name, Wildcards wildcards) {
  const Checked checked = Check(name, wildcards);
  Expect(checked.Error == 0 || checked.Error == 64 || checked.Error == 68,
         "the name check raises an error other than 64 and 68");
  Expect(Check(UpperCase(name), wildcards) == checked,
         "folding a to z changes what the name check gives");
  const bool relative = !(name.size() >= 2 && name[1] == ':');
  if (relative && (name.empty() || !IsSeparator(name.front()))) {
    Expect(Check("C:\\" + std::string(name), wildcards) == checked,
           "a relative name gives other than the same name from the root of C:");
  }
  if (wildcards == Wildcards::Refused && checked.Error == 0) {
    Expect(Check(name, Wildcards::Allowed) == checked,
           "allowing wildcards changes the full name of a name without them");
  }
  if (checked.Error != 0) return;
  const char drive = relative ? 'C' : UpperCaseByte(name[0]);
  Expect(checked.FullName.front() == drive, "the full name is on another drive");
  CheckFullName(checked.FullName, wildcards);
  Expect(Check(checked.FullName, wildcards) == checked, "checking a full name again changes it");
}

}  // namespace
}  // namespace tolvarek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarek::InputBytes input(data, size);
  const bool wildcards = (input.TakeByte() & 1) != 0;
  tolvarek::CheckName(input.Rest(),
                      wildcards ? tolvarek::Wildcards::Allowed : tolvarek::Wildcards::Refused);
  return 0;
}
