/*
 * Turns a file name as typed into a full DOS name, or raises an error. ShapeFullName finds the
 * drive, puts the current directory before a relative name, splits the path, resolves "." and
 * "..", shapes each part to 8.3 and joins them again. A rule that is broken throws NameRefused,
 * which CheckFileName turns into error 64 with the reason. DirectoryPart and LastComponent cut a
 * full name in two.
 */
#include "textio/file_name.h"

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_name.h"
#include "textio/error_number.h"
#include "textio/host_detail.h"

namespace tolvarek {

namespace {

// Why the check refused a name; raised as error 64 with the name it refused.
struct NameRefused {
  // In code page 437, since it may quote characters of the name; CheckFileName converts it to
  // UTF-8.
  std::string Reason;
};

[[noreturn]] void RefuseCharacter(char c) {
  // The cast matters where char is signed: bytes from 128 up would be negative and pass for
  // control codes.
  if (static_cast<unsigned char>(c) < 32) {
    throw NameRefused{"it holds control code " + std::to_string(static_cast<int>(c))};
  }
  throw NameRefused{std::string("it holds ") + c + ", a character DOS refuses in names"};
}

// One component of a path and the separator written after it (none for the last one).
struct Component {
  std::string Text;
  char Separator = '\0';
};

// Upper-cases a component, refuses the characters DOS refuses and shapes it to 8.3: a ninth
// character of the name part starts the extension, extension characters past the third go.
std::string ShapeComponent(std::string_view raw) {
  // For example "longfilename" becomes LONGFILE.NAM: the n is the ninth character and starts the
  // extension, and the final e is dropped. "longfilename.txt" is refused at its dot.
  std::string shaped;
  std::size_t namePart = 0;
  std::size_t extension = 0;
  bool inExtension = false;
  bool extensionByLength = false;
  for (char c : raw) {
    if (IsRefusedInDosName(c)) RefuseCharacter(c);
    if (c == '.') {
      // Asked before the test for two dots, which would be true here as well and give the wrong
      // reason.
      if (extensionByLength) {
        throw NameRefused{
            "a part has more than eight characters before its dot (the ninth "
            "begins the extension)"};
      }
      if (inExtension) throw NameRefused{"a part has two dots"};
      inExtension = true;
      shaped.push_back('.');
      continue;
    }
    if (!inExtension && namePart == kNamePartLength) {
      inExtension = true;
      extensionByLength = true;
      shaped.push_back('.');
    }
    if (inExtension) {
      if (extension++ < kExtensionLength) shaped.push_back(DosUpperCase(c));
    } else {
      ++namePart;
      shaped.push_back(DosUpperCase(c));
    }
  }
  return shaped;
}

std::vector<Component> SplitPath(std::string_view path) {
  std::vector<Component> components;
  Component current;
  for (char c : path) {
    if (IsDosSeparator(c)) {
      current.Separator = c;
      components.push_back(std::move(current));
      // The moved-from component is replaced, so that the next one starts with empty text and no
      // separator.
      current = Component{};
    } else {
      current.Text.push_back(c);
    }
  }
  // Added even when empty, so a path ending in a separator has an empty last component and the
  // result is never an empty list.
  components.push_back(std::move(current));
  return components;
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of(kDosWildcards) != std::string_view::npos;
}

std::string ShapeFullName(std::string_view name, Wildcards wildcards,
                          const DosFileSystem& fileSystem) {
  char drive = fileSystem.CurrentDrive();
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    drive = DosUpperCase(name[0]);
    rest = name.substr(2);
  }
  std::string path;
  // Only a relative name needs the drive's current directory. "C:NAME" is relative too: it has a
  // drive but no root.
  if (rest.empty() || !IsDosSeparator(rest.front())) {
    if (!fileSystem.DriveExists(drive)) {
      // Not a NameRefused, so it passes the handler in CheckFileName and stays error 68.
      Raise(ErrorNumber::DeviceUnavailable,
            HostDetail{Cp437ToUtf8(name), "no such drive",
                       std::string("drive ") + fileSystem.CurrentDrive() +
                           ": is the board's directory, and there is no other"});
    }
    path = fileSystem.CurrentDirectory(drive);
  }
  // Joined without a separator between them, so the directory must already end in one.
  path.append(rest);

  // The first component is the empty one before the root separator.
  std::vector<Component> resolved;
  for (Component& component : SplitPath(path)) {
    if (resolved.empty()) {
      resolved.push_back(std::move(component));
      continue;
    }
    if (component.Text == ".") continue;
    if (component.Text == "..") {
      // One entry left is the root itself. Otherwise the parent goes together with its separator:
      // \A\..\B becomes \B.
      if (resolved.size() == 1) throw NameRefused{"\"..\" climbs above the root"};
      resolved.pop_back();
      continue;
    }
    // Comes after "." and "..", which begin with a dot as well. Empty text, as after a trailing
    // separator, is let through.
    if (!component.Text.empty() && component.Text.front() == '.') {
      throw NameRefused{"a part begins with a dot"};
    }
    component.Text = ShapeComponent(component.Text);
    resolved.push_back(std::move(component));
  }
  // A "." or ".." at the end leaves the path ending in the separator of the component before.
  std::string fullName{drive, ':'};
  for (const Component& component : resolved) {
    fullName.append(component.Text);
    if (component.Separator != '\0') fullName.push_back(component.Separator);
  }
  if (wildcards == Wildcards::Refused && HasWildcard(LastComponent(fullName))) {
    throw NameRefused{"it holds a wildcard, * or ?"};
  }
  // Measured on the finished name, with drive and directory, so a short relative name can fail in
  // a deep directory.
  if (fullName.size() > kMaxFullNameLength) {
    throw NameRefused{"its full name " + fullName + " is longer than " +
                      std::to_string(kMaxFullNameLength) + " characters"};
  }
  return fullName;
}

}  // namespace

std::string CheckFileName(std::string_view name, Wildcards wildcards,
                          const DosFileSystem& fileSystem) {
  try {
    return ShapeFullName(name, wildcards, fileSystem);
  } catch (const NameRefused& refused) {
    Raise(ErrorNumber::BadFileName,
          HostDetail{Cp437ToUtf8(name), "not a DOS name", Cp437ToUtf8(refused.Reason)});
  }
}

std::string_view DirectoryPart(std::string_view fullName) {
  const std::size_t last = fullName.find_last_of(kDosSeparators);
  return last == std::string_view::npos ? fullName.substr(0, 2) : fullName.substr(0, last + 1);
}

std::string_view LastComponent(std::string_view fullName) {
  // Whatever DirectoryPart leaves, so the two together are the whole name; empty when the name
  // ends in a separator.
  return fullName.substr(DirectoryPart(fullName).size());
}

}  // namespace tolvarek
