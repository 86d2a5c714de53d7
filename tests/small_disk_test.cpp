// The real program on a board that lives on a small file system (a 1 MB tmpfs, which only root
// may mount): a log of 700 KB leaves no room for a copy of it. A log that moves by a rename needs
// none; one that must be copied fills the disk, and the log stays.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLogSize = 700 * 1024;

// A tmpfs of 1 MB on a directory of its own, unmounted and removed afterwards.
class SmallDisk {
 public:
  SmallDisk() {
    std::string pattern = (fs::temp_directory_path() / "tolvarek-small-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) fs::remove_all(path_);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  bool mounted_ = false;
};

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The sample board's lines over and over, to about kLogSize bytes.
std::string PlainLog() {
  const std::string sample = SampleBoardFile("work/CALLERS.LOG");
  std::string log;
  while (log.size() + sample.size() <= kLogSize) log += sample;
  return log;
}

// Lays the sample board with the log on the small disk and runs the program there.
ChildResult RunWithLog(const SmallDisk& disk, const std::string& log,
                       const std::string& archive = {}) {
  for (const fs::directory_entry& entry : fs::directory_iterator(disk.Path()))
    fs::remove_all(entry.path());
  fs::create_directories(disk.Path() / "work");
  fs::create_directories(disk.Path() / "bulletin");
  Write(disk.Path() / "tolvarek.def", SampleBoardFile("tolvarek.def"));
  Write(disk.Path() / "tolvarek.dte", SampleBoardFile("tolvarek.dte"));
  Write(disk.Path() / "work/CALLERS.LOG", log);
  if (!archive.empty()) Write(disk.Path() / "work/CALLBACK.LOG", archive);
  return RunChild(ProgramCommand(), disk.Path(), "", kUnderToolEnvironment);
}

TEST(SmallDisk, APlainLogMovesWhereNoCopyFits) {
  if (geteuid() != 0) GTEST_SKIP() << "runs as root only: it mounts a 1 MB tmpfs";
  const SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "the tmpfs cannot be mounted here";

  const std::string plain = PlainLog();
  ASSERT_GT(plain.size(), 600 * 1024u);
  const ChildResult moved = RunWithLog(disk, plain);
  EXPECT_EQ(moved.Status, 0) << moved.Error;
  EXPECT_EQ(Read(disk.Path() / "work/CALLBACK.LOG"), plain);
  EXPECT_FALSE(fs::exists(disk.Path() / "work/CALLERS.LOG"));

  std::string withNul = plain;
  withNul.insert(withNul.find("\r\n"), 1, '\0');
  const std::string lastArchive = "the calls of the night before\r\n";
  const ChildResult copied = RunWithLog(disk, withNul, lastArchive);
  EXPECT_EQ(copied.Status, 61) << copied.Error;
  EXPECT_EQ(copied.Error, "tolvarek: " + (disk.Path() / "work/CALLBACK.$$$").string() +
                              ": cannot write: No space left on device\n");
  EXPECT_NE(copied.Output.find("\r\nDisk full in line 441 of module TOLVAREK at address "),
            std::string::npos);
  EXPECT_EQ(Read(disk.Path() / "work/CALLERS.LOG"), withNul);
  // The last archive is whole, and the copy that did not fit is gone.
  EXPECT_EQ(Read(disk.Path() / "work/CALLBACK.LOG"), lastArchive);
  EXPECT_FALSE(fs::exists(disk.Path() / "work/CALLBACK.$$$"));
  EXPECT_EQ(Read(disk.Path() / "tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
}

}  // namespace
}  // namespace tolvarek
