// What only a POSIX host shows of its file system; the rules every host keeps are tested in
// platform/host_file_system_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/host_file_system_fixture.h"

namespace tolvarek {

std::string ExpectedHostCause(HostCause cause) {
  switch (cause) {
    case HostCause::MissingFile:
    case HostCause::MissingDirectory:
      return "No such file or directory";
    case HostCause::NotADirectory:
      return "Not a directory";
    case HostCause::IsADirectory:
      return "Is a directory";
    case HostCause::ReadOnly:
      return "the file has no write permission (read-only)";
  }
  return {};
}

std::string ExpectedHostPath(const std::string& root, std::string_view relative) {
  return root + "/" + std::string(relative);
}

namespace {

namespace fs = std::filesystem;

// A directory on Linux may hold names that differ only in case.
TEST_F(HostFileSystemTest, OneOfTwoHostNamesForTheSameDosName) {
  PutOnBoard("note.txt", "lower");
  PutOnBoard("Note.txt", "mixed");
  PutOnBoard("NOTE.TXT", "exact");
  EXPECT_EQ(ReadWhole("C:\\NOTE.TXT"), "exact");
  EXPECT_EQ(fileSystem_->ListNormalFiles("C:\\"), std::vector<std::string>{"NOTE.TXT"});
  fs::remove(board_ / "NOTE.TXT");
  EXPECT_EQ(ReadWhole("C:\\NOTE.TXT"), "mixed");
}

TEST_F(HostFileSystemTest, ASymbolicLinkReachesItsFileThroughALink) {
  PutOnBoard("Work/callers.log", "calls");
  fs::create_symlink("callers.log", board_ / "Work/linked.log");
  const DosFileFacts linked = fileSystem_->FactsOf("C:\\WORK\\LINKED.LOG");
  EXPECT_TRUE(linked.ThroughLink);
  EXPECT_EQ(linked.Identity, fileSystem_->FactsOf("C:\\WORK\\CALLERS.LOG").Identity);
  EXPECT_EQ(linked.Size, 5u);
}

}  // namespace
}  // namespace tolvarek
