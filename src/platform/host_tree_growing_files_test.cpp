// The growing files outside the board on the host family's own file system (under Wine for
// Windows): created when missing, kept when there, read at either end, cut and added to; opened
// only to read, neither made nor changed; refused as the board's files are.
#include "platform/host_tree_growing_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/host_file_system_fixture.h"

namespace tolvarek {
namespace {

class HostTreeGrowingFilesTest : public HostFileSystemTest {
 protected:
  std::string Kept(const std::string& name) const { return Utf8Path(kept_ / name); }
  std::string OnDisk(const std::string& name) const {
    std::ifstream file(kept_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  const std::filesystem::path kept_ = scratch_ / "kept";
  HostTreeGrowingFiles files_;
};

TEST_F(HostTreeGrowingFilesTest, CreatedWhenMissingReadAtItsEndsCutAndAddedTo) {
  std::filesystem::create_directories(kept_);
  {
    const std::unique_ptr<GrowingFile> file = files_.Open(Kept("history.csv"), GrowingAccess::Add);
    EXPECT_EQ(OnDisk("history.csv"), "");
    EXPECT_EQ(file->Size(), 0u);
    EXPECT_EQ(file->Last(10), "");
    EXPECT_EQ(file->Append("first\r\n"), 7u);
    EXPECT_EQ(file->Append("second\r\nthi"), 11u);
    EXPECT_EQ(file->Size(), 18u);
    EXPECT_EQ(file->First(5), "first");
    EXPECT_EQ(file->First(100), "first\r\nsecond\r\nthi");
    EXPECT_EQ(file->Last(5), "\r\nthi");
    EXPECT_EQ(file->Last(100), "first\r\nsecond\r\nthi");
    file->CutTo(15);
    EXPECT_EQ(file->Size(), 15u);
  }
  EXPECT_EQ(OnDisk("history.csv"), "first\r\nsecond\r\n");
  // Opened again, it keeps what it holds and grows at its end.
  const std::unique_ptr<GrowingFile> file = files_.Open(Kept("history.csv"), GrowingAccess::Add);
  EXPECT_EQ(file->Append("third\r\n"), 7u);
  EXPECT_EQ(OnDisk("history.csv"), "first\r\nsecond\r\nthird\r\n");
}

// Through a symbolic link the file it leads to grows, and the link stays; a link to nothing gets
// its file.
TEST_F(HostTreeGrowingFilesTest, ThroughALinkTheFileItLeadsToGrows) {
  Put(scratch_ / "elsewhere/history.csv", "first\r\n");
  std::filesystem::create_directories(kept_);
  if (!MadeSymbolicLink(scratch_ / "elsewhere/history.csv", kept_ / "history.csv") ||
      !MadeSymbolicLink(scratch_ / "elsewhere/new.csv", kept_ / "new.csv"))
    GTEST_SKIP() << "the host makes no symbolic links here";
  EXPECT_EQ(files_.Open(Kept("history.csv"), GrowingAccess::Add)->Append("second\r\n"), 8u);
  EXPECT_EQ(files_.Open(Kept("new.csv"), GrowingAccess::Add)->Append("first\r\n"), 7u);
  for (const char* name : {"history.csv", "new.csv"})
    EXPECT_TRUE(std::filesystem::is_symlink(kept_ / name)) << name;
  EXPECT_EQ(OnDisk("history.csv"), "first\r\nsecond\r\n");
  EXPECT_EQ(OnDisk("new.csv"), "first\r\n");
}

// Opened only to read, a file is read as it is, refuses to be cut or added to, and a missing one
// (or a link's missing target) is none and is not made.
TEST_F(HostTreeGrowingFilesTest, OpenedToReadNothingIsMadeOrChanged) {
  Put(kept_ / "history.csv", "first\r\nsecond\r\nthi");
  const auto modified = std::filesystem::last_write_time(kept_ / "history.csv");
  {
    const std::unique_ptr<GrowingFile> file = files_.Open(Kept("history.csv"), GrowingAccess::Read);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 18u);
    EXPECT_EQ(file->First(5), "first");
    EXPECT_EQ(file->Last(5), "\r\nthi");
    EXPECT_EQ(FaultOf([&] { file->CutTo(15); }).Kind(), DosFailure::AccessDenied);
    EXPECT_EQ(FaultOf([&] { file->Append("third\r\n"); }).Kind(), DosFailure::AccessDenied);
  }
  EXPECT_EQ(OnDisk("history.csv"), "first\r\nsecond\r\nthi");
  EXPECT_EQ(std::filesystem::last_write_time(kept_ / "history.csv"), modified);
  EXPECT_EQ(files_.Open(Kept("missing.csv"), GrowingAccess::Read), nullptr);
  EXPECT_FALSE(std::filesystem::exists(kept_ / "missing.csv"));
  std::filesystem::create_directories(scratch_ / "elsewhere");
  if (MadeSymbolicLink(scratch_ / "elsewhere/new.csv", kept_ / "new.csv")) {
    EXPECT_EQ(files_.Open(Kept("new.csv"), GrowingAccess::Read), nullptr);
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "elsewhere/new.csv"));
  }
}

// Opened to add to or only to read, a file is refused as the board's files are.
TEST_F(HostTreeGrowingFilesTest, RefusedAsTheBoardsFilesAre) {
  std::filesystem::create_directories(kept_ / "folder");
  Put(kept_ / "read-only.csv", "kept");
  std::filesystem::permissions(kept_ / "read-only.csv", std::filesystem::perms::owner_read);
  struct Case {
    std::string path;
    DosFailure failure;
    std::string cause;
  };
  const Case cases[] = {
      {Kept("missing/history.csv"), DosFailure::PathNotFound,
       ExpectedHostCause(HostCause::MissingDirectory)},
      {Kept("folder"), DosFailure::AccessDenied, ExpectedHostCause(HostCause::IsADirectory)},
      {Kept("folder") + "/", DosFailure::AccessDenied, ExpectedHostCause(HostCause::IsADirectory)},
      {Kept("read-only.csv"), DosFailure::AccessDenied, ExpectedHostCause(HostCause::ReadOnly)},
  };
  for (const Case& c : cases) {
    for (const GrowingAccess access : {GrowingAccess::Add, GrowingAccess::Read}) {
      const DosFault fault = FaultOf([&] { files_.Open(c.path, access); });
      EXPECT_EQ(fault.Kind(), c.failure) << c.path;
      EXPECT_EQ(fault.Cause(), c.cause) << c.path;
    }
  }
  std::filesystem::permissions(kept_ / "read-only.csv", std::filesystem::perms::owner_all);
  EXPECT_EQ(OnDisk("read-only.csv"), "kept");
  EXPECT_FALSE(std::filesystem::exists(kept_ / "missing"));
}

TEST_F(HostTreeGrowingFilesTest, NamedFromTheRootOfTheHost) {
  std::filesystem::create_directories(kept_ / "folder");
  EXPECT_EQ(files_.AbsolutePath(Kept("folder/../history.csv")), Kept("history.csv"));
}

}  // namespace
}  // namespace tolvarek
