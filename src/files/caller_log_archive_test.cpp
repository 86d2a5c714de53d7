#include "files/caller_log_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_file_system.h"
#include "support/direct_runner.h"
#include "support/raised_error.h"
#include "support/recording_display.h"
#include "textio/console.h"

namespace tolvarek {
namespace {

constexpr std::string_view kLog = "C:\\WORK\\CALLERS.LOG";
constexpr std::string_view kArchive = "C:\\WORK\\CALLBACK.LOG";

class ArchiveTest : public ::testing::Test {
 protected:
  int Archive() {
    return RaisedError([&] {
      ArchiveCallerLog(files, printer, runner, "C:\\WORK", kLog, archivePath);
    });
  }

  FakeFileSystem disk;
  FileTable files{disk};
  RecordingDisplay display{true};
  Console console{display};
  Printer printer{console, files};
  DirectRunner runner;
  std::string archivePath;
};

TEST_F(ArchiveTest, MovesTheLogLineByLine) {
  struct Case {
    std::string what, log, archive;
  };
  const std::string longLine(300, 'y');
  const Case cases[] = {
      {"three lines", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n"},
      {"commas, quotes, spaces", "  a, \"b\" ,c  \r\n", "  a, \"b\" ,c  \r\n"},
      {"an empty line", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"an empty log", "", ""},
      {"a last line without CR LF", "a\r\nlast", "a\r\nlast\r\n"},
      {"spaces after the last line end", "a\r\n   ", "a\r\n   \r\n"},
      {"NUL bytes", std::string("a\0b\r\n\0\r\n", 7), "ab\r\n\r\n"},
      {"a lone CR", "a\rb\r\n", "a\r\nb\r\n"},
      {"an LF without CR", "a\nb\r\n", "a\nb\r\n"},
      {"LF then CR", "a\n\rb\r\n", "a\n\rb\r\n"},
      {"a long line", longLine + "\r\n", longLine + "\r\n"},
      {"text after a Ctrl-Z", "a\r\nb\x1atail\r\nmore\x1a", "a\r\nb\r\n\x1atail\r\nmore\x1a"},
      {"a Ctrl-Z first", "\x1a" "all of it", "\x1a" "all of it"},
  };
  for (const Case& c : cases) {
    disk.AddFile(kLog, c.log);
    disk.AddFile(kArchive, "the archive of the last run, longer than any of these logs");
    EXPECT_EQ(Archive(), 0) << c.what;
    EXPECT_EQ(disk.Contents(kArchive), c.archive) << c.what;
    EXPECT_FALSE(disk.Exists(kLog)) << c.what;
    EXPECT_EQ(archivePath, "C:\\WORK\\CALLBACK.LOG");
    EXPECT_EQ(disk.OpenHandleCount(), 0);
  }
}

TEST_F(ArchiveTest, TheLogStaysWhenTheArchiveCannotBeWritten) {
  const std::string log = "Caller #1\r\nUploaded X\r\n";
  struct Case {
    std::string what;
    int error;
    std::function<void()> breakIt;
  };
  const Case cases[] = {
      {"read-only archive", 75, [&] { disk.AddFile(kArchive, "old", /*readOnly=*/true); }},
      {"disk full", 61, [&] { disk.SetFreeSpace(10); }},
  };
  for (const Case& c : cases) {
    FakeFileSystem fresh;
    std::swap(disk, fresh);
    disk.AddFile(kLog, log);
    c.breakIt();
    EXPECT_EQ(Archive(), c.error) << c.what;
    files.CloseAll();
    EXPECT_EQ(disk.Contents(kLog), log) << c.what;
  }
  EXPECT_EQ(disk.Contents(kArchive).value_or("").size(), 10u);
}

TEST_F(ArchiveTest, AWorkDirEndingInABackslashGivesTwoInARow) {
  disk.AddFile(kLog, "x\r\n");
  ArchiveCallerLog(files, printer, runner, "C:\\WORK\\", "C:\\WORK\\\\CALLERS.LOG", archivePath);
  EXPECT_EQ(archivePath, "C:\\WORK\\\\CALLBACK.LOG");
  EXPECT_EQ(disk.Contents(kArchive), "x\r\n");
}

}  // namespace
}  // namespace tolvarek
