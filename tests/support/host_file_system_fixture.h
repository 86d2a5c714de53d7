#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_failure.h"
#include "platform/dos_file_system.h"
#include "platform/host_platform.h"
#include "support/scratch_directory.h"

namespace tolvarek {

// The words a host's file system uses in what it tells the sysop, given by the tests of each host
// family: the cause of a refusal, and how a host path below the root is spelt.
enum class HostCause { MissingFile, MissingDirectory, NotADirectory, IsADirectory, ReadOnly };
std::string ExpectedHostCause(HostCause cause);
// `relative` is written with slashes ("Work/callers.log").
std::string ExpectedHostPath(const std::string& root, std::string_view relative);

// A host path as UTF-8, on every host.
inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The host's file system with drive C: on the folder "board" of a scratch directory, whose
// parent holds a file of its own that no DOS name may reach.
class HostFileSystemTest : public ::testing::Test {
 protected:
  HostFileSystemTest() {
    std::filesystem::create_directory(board_);
    Put(scratch_ / "outside.txt", "not on drive C:");
  }
  // Files made read-only are made writable again first: Windows deletes none that is not.
  ~HostFileSystemTest() override {
    fileSystem_.reset();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch_))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(scratch_, ignored);
  }

  static void Put(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  // Whether the host let a symbolic link be made (Windows wants a right for it).
  static bool MadeSymbolicLink(const std::filesystem::path& target,
                               const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
  }
  void PutOnBoard(const std::filesystem::path& relative, std::string_view contents = "") const {
    Put(board_ / relative, contents);
  }
  std::string OnBoard(const std::filesystem::path& relative) const {
    const std::filesystem::path path = board_ / relative;
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
    std::ifstream(path, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }
  void MakeReadOnly(const std::filesystem::path& relative) const {
    using std::filesystem::perms;
    std::filesystem::permissions(board_ / relative,
                                 perms::owner_read | perms::group_read | perms::others_read);
  }
  std::string ReadWhole(const std::string& fullName) const {
    const DosHandle handle = fileSystem_->OpenExisting(fullName, DosAccess::Read);
    std::string bytes(256, '\0');
    bytes.resize(fileSystem_->ReadAt(handle, 0, bytes));
    fileSystem_->Close(handle);
    return bytes;
  }
  std::vector<std::string> HostNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(board_))
      names.push_back(Utf8Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::filesystem::path scratch_ = MakeScratchDirectory("tolvarek-hostfs");
  const std::filesystem::path board_ = scratch_ / "board";
  const std::string root_ = Utf8Path(board_);
  std::unique_ptr<DosFileSystem> fileSystem_ = OpenHostFileSystem(root_);
};

inline DosFault FaultOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const DosFault& fault) {
    return fault;
  }
  ADD_FAILURE() << "no failure";
  return DosFault(DosFailure::GeneralFailure);
}

inline DosFailure FailureOf(const std::function<void()>& operation) {
  return FaultOf(operation).Kind();
}

}  // namespace tolvarek
