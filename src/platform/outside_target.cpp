/*
 * Splits host paths exactly as spelt and leaves links to a HostTree rooted at the written folder.
 * "a/../out.txt" keeps the folder "a/..", and a bare "out.txt" gets ".".
 */
#include "platform/outside_target.h"

#include <filesystem>
#include <string_view>

#include "platform/dos_failure.h"

namespace tolvarek {

namespace {

std::filesystem::path PathOfUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

HostTarget AsWritten(const std::string& hostPath) {
  const std::filesystem::path path = PathOfUtf8(hostPath);
  const std::filesystem::path folder = path.parent_path();
  return {folder.empty() ? std::string(".") : Utf8OfPath(folder), Utf8OfPath(path.filename())};
}

HostTarget LeadsTo(const std::string& hostPath) {
  const HostTarget written = AsWritten(hostPath);
  HostTree folder(written.Folder);
  // Without a name, the folder itself is what gets followed.
  if (written.Name.empty()) return folder.FollowLinks({});
  return folder.FollowLinks({written.Name});
}

// Follows the links of the folder only; the name is appended unresolved, so a link keeps its own
// name in messages.
std::string AbsoluteHostPath(const std::string& hostPath) {
  const HostTarget written = AsWritten(hostPath);
  const HostPath name = written.Name.empty() ? HostPath{} : HostPath{written.Name};
  try {
    const HostTarget folder = HostTree(written.Folder).FollowLinks({});
    return HostTree(folder.Folder).Shown(name);
  } catch (const DosFault&) {
    // A folder that cannot be followed, one that is missing for example, is shown from its written
    // spelling.
    return HostTree(written.Folder).Shown(name);
  }
}

}  // namespace tolvarek
