/*
 * Splits a host path, made absolute and normalized as text, into folder and name, and refuses by a
 * DosFault the places where no file can be written. The split itself checks nothing: "/b/out/"
 * gives the folder "/b/out" and an empty name, which RefuseUnwritable then turns down as a
 * directory.
 */
#include "platform/outside_place.h"

#include <filesystem>
#include <string_view>
#include <system_error>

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

[[noreturn]] void Refuse(const HostTree& tree, HostRefusal refusal) {
  throw DosFault(DosFailure::AccessDenied, tree.CauseOf(refusal));
}

}  // namespace

OutsidePlace OutsidePlaceOf(const std::string& hostPath) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(PathOfUtf8(hostPath), error);
  // When the path cannot be made absolute it goes on as given, so a bare name may have no folder;
  // "." then stands for it.
  if (error) path = PathOfUtf8(hostPath);
  path = path.lexically_normal();
  const std::filesystem::path folder = path.parent_path();
  return {folder.empty() ? std::string(".") : Utf8OfPath(folder), Utf8OfPath(path.filename())};
}

void RefuseUnwritable(const HostTree& tree, const OutsidePlace& place,
                      const std::optional<DosFileFacts>& facts) {
  // Comes before the look at the facts: an empty name is refused even when nothing stands there.
  if (place.Name.empty()) Refuse(tree, HostRefusal::IsADirectory);
  if (!facts) return;
  if (facts->Kind == DosEntryKind::Directory) Refuse(tree, HostRefusal::IsADirectory);
  if (facts->Kind == DosEntryKind::NotAFile)
    throw DosFault(DosFailure::AccessDenied, "not a regular file");
  if (facts->ReadOnly) Refuse(tree, HostRefusal::ReadOnly);
}

}  // namespace tolvarek
