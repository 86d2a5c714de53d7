// The real program against every name it replaces (the date file, both bulletins, the archive,
// moved and copied) with each thing a sysop may leave at the name or at its scratch name
// NAME.$$$: nothing, a file, a read-only file, a link to a file elsewhere, a link to nothing, a
// link to the caller log, a directory, a FIFO. Whatever stands there, no byte of the log or of the
// last archive is lost, a link the sysop made is still a link, no scratch file stays, and a run
// that ends with 0 has replaced the file (through its link, where there is one).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_board.h"
#include "support/scratch_directory.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

const std::string kLog = "work/CALLERS.LOG";
const std::string kArchive = "work/CALLBACK.LOG";
const std::string kDate = "tolvarek.dte";
const std::string kLastArchive = "the calls of the period before\r\n";

enum class Thing {
  Nothing,
  File,
  ReadOnlyFile,
  LinkElsewhere,
  LinkToNothing,
  LinkToTheLog,
  Directory,
  Fifo,
};

const char* NameOf(Thing thing) {
  constexpr const char* kNames[] = {"nothing",           "a file",
                                    "a read-only file",  "a link elsewhere",
                                    "a link to nothing", "a link to the log",
                                    "a directory",       "a FIFO"};
  return kNames[static_cast<int>(thing)];
}

// A name the program replaces, what it holds before a run, and how the run finds its log.
struct Target {
  std::string Name;     // relative to the board
  std::string Scratch;  // its scratch name
  std::string Before;   // what a file there holds before the run
  bool CopiedLog;       // the log holds a NUL, so it is copied rather than moved
};

// A log that is copied, since its copy drops a byte (a NUL), and that copy.
std::string LogWithANul() {
  std::string log = SampleBoardFile(kLog);
  log.insert(log.find("\r\n"), 1, '\0');
  return log;
}

class ReplacementEdges : public ::testing::Test {
 protected:
  ~ReplacementEdges() override { fs::remove_all(elsewhere_); }

  // What a link elsewhere points to: a file outside the board, or (for a link to nothing) a name
  // in a folder outside the board that holds no file yet.
  fs::path LinkedFile(const std::string& name) const {
    return elsewhere_ / fs::path(name).filename();
  }

  void Put(const ScratchBoard& board, const std::string& name, Thing thing,
           const std::string& contents) const {
    const fs::path path = board.Path() / name;
    switch (thing) {
      case Thing::Nothing:
        return;
      case Thing::File:
      case Thing::ReadOnlyFile:
        board.Write(name, contents);
        if (thing == Thing::ReadOnlyFile) fs::permissions(path, fs::perms::owner_read);
        return;
      case Thing::LinkElsewhere:
        WriteFile(LinkedFile(name), contents);
        fs::create_symlink(LinkedFile(name), path);
        return;
      case Thing::LinkToNothing:
        fs::create_symlink(LinkedFile(name), path);
        return;
      case Thing::LinkToTheLog:
        fs::create_symlink(board.Path() / kLog, path);
        return;
      case Thing::Directory:
        fs::create_directory(path);
        return;
      case Thing::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        return;
    }
  }

  static void WriteFile(const fs::path& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  static std::string ReadFile(const fs::path& path) {
    if (!fs::is_regular_file(path)) return "<missing>";
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    FILE* file = std::fopen(path.c_str(), "rb");
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
  }

  // Runs a board with `atName` at the target's name and `atScratch` at its scratch name, checks
  // what every row must keep, and returns the exit status.
  int Run(const Target& target, Thing atName, Thing atScratch) {
    const std::string what = target.Name + " " + NameOf(atName) + ", its scratch name " +
                             NameOf(atScratch) + (target.CopiedLog ? ", log copied" : "");
    SCOPED_TRACE(what);
    ScratchBoard board;
    fs::remove_all(elsewhere_);
    fs::create_directory(elsewhere_);
    // Read only what is a file (through a link): a FIFO would wait for a writer.
    const auto read = [&](const std::string& name) { return ReadFile(board.Path() / name); };
    const std::string log = target.CopiedLog ? LogWithANul() : SampleBoardFile(kLog);
    board.Write(kLog, log);
    if (target.Name != kArchive) board.Write(kArchive, kLastArchive);
    if (target.Name == kDate) fs::remove(board.Path() / kDate);
    Put(board, target.Name, atName, target.Before);
    Put(board, target.Scratch, atScratch, "left from another run");
    const std::string dateBefore = read(kDate);

    const ChildResult run = RunChild(ProgramCommand(), board.Path(), "", kUnderToolEnvironment);

    // The log is where it was, or whole in the archive of a completed run.
    if (run.Status == 0) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(board.Path() / kLog)));
      EXPECT_EQ(read(kArchive), target.CopiedLog ? SampleBoardFile(kLog) : log);
    } else {
      EXPECT_EQ(read(kLog), log);
      EXPECT_EQ(read(kDate), dateBefore);
      if (target.Name == kArchive && atName == Thing::File) {
        EXPECT_EQ(read(kArchive), target.Before);
      } else if (target.Name != kArchive) {
        EXPECT_EQ(read(kArchive), kLastArchive);
      }
    }
    // A link the sysop made is still a link, and one at a scratch name is gone without touching
    // what it points to.
    const bool linkAtName = atName == Thing::LinkElsewhere || atName == Thing::LinkToNothing ||
                            atName == Thing::LinkToTheLog;
    EXPECT_EQ(fs::is_symlink(board.Path() / target.Name), linkAtName);
    if (atScratch == Thing::LinkElsewhere) {
      EXPECT_EQ(ReadFile(LinkedFile(target.Scratch)), "left from another run");
    }
    if (atScratch == Thing::LinkToNothing) {
      EXPECT_FALSE(fs::exists(LinkedFile(target.Scratch)));
    }
    // No scratch file stays; a directory left there is the sysop's.
    for (const std::string& scratch :
         {std::string("TOLVAREK.$$$"), std::string("bulletin/CALLINFO.$$$"),
          std::string("work/CALLBACK.$$$")}) {
      const bool sysops = scratch == target.Scratch && atScratch == Thing::Directory;
      EXPECT_EQ(fs::exists(fs::symlink_status(board.Path() / scratch)), sysops) << scratch;
    }
    // A completed run replaced the file, through its link where it has one.
    if (run.Status == 0) {
      const std::string now = read(target.Name);
      EXPECT_NE(now, target.Before);
      if (target.Name == kDate) {
        EXPECT_EQ(now.size(), 14u);
      } else if (target.Name != kArchive) {
        EXPECT_NE(now.find("Caller Information for Harbour Lights"), std::string::npos);
      }
      if (atName == Thing::LinkElsewhere || atName == Thing::LinkToNothing) {
        EXPECT_EQ(ReadFile(LinkedFile(target.Name)), now);
      }
    }
    EXPECT_NE(run.Status, -1) << run.Error;
    return run.Status;
  }

  const fs::path elsewhere_ = MakeScratchDirectory("tolvarek-elsewhere");
};

const Target kDateFile{kDate, "TOLVAREK.$$$", "\"12-01-1992\"\r\n", false};
const Target kColourBulletin{"bulletin/CALLINFO.CLR", "bulletin/CALLINFO.$$$", "old bulletin",
                             false};
const Target kPlainBulletin{"bulletin/CALLINFO.BBS", "bulletin/CALLINFO.$$$", "old bulletin",
                            false};
const Target kMovedArchive{kArchive, "work/CALLBACK.$$$", kLastArchive, false};
const Target kCopiedArchive{kArchive, "work/CALLBACK.$$$", kLastArchive, true};

struct NameRow {
  Thing AtName;
  int Date, Bulletin, Archive;  // the exit status for each kind of target
};

// What stands at the name; the scratch name is free. A date file that cannot be read ends the run
// at its start; one that cannot be replaced ends it before the log is moved.
TEST_F(ReplacementEdges, WhateverStandsAtTheName) {
  const NameRow rows[] = {
      {Thing::Nothing, 53, 0, 0},        {Thing::File, 0, 0, 0},
      {Thing::ReadOnlyFile, 75, 75, 75}, {Thing::LinkElsewhere, 0, 0, 0},
      {Thing::LinkToNothing, 53, 0, 0},  {Thing::LinkToTheLog, 75, 75, 75},
      {Thing::Directory, 75, 75, 75},    {Thing::Fifo, 75, 75, 75},
  };
  for (const NameRow& row : rows) {
    EXPECT_EQ(Run(kDateFile, row.AtName, Thing::Nothing), row.Date);
    EXPECT_EQ(Run(kColourBulletin, row.AtName, Thing::Nothing), row.Bulletin);
    EXPECT_EQ(Run(kPlainBulletin, row.AtName, Thing::Nothing), row.Bulletin);
    EXPECT_EQ(Run(kMovedArchive, row.AtName, Thing::Nothing), row.Archive);
    EXPECT_EQ(Run(kCopiedArchive, row.AtName, Thing::Nothing), row.Archive);
  }
}

// What stands at the scratch name, the name a file: anything but a directory is removed as a name
// and the run goes on; a directory ends it before that replacement changes anything. (A log that
// is moved has no scratch file.)
TEST_F(ReplacementEdges, WhateverStandsAtTheScratchName) {
  const Thing things[] = {Thing::Nothing,       Thing::File,          Thing::ReadOnlyFile,
                          Thing::LinkElsewhere, Thing::LinkToNothing, Thing::LinkToTheLog,
                          Thing::Directory,     Thing::Fifo};
  for (const Thing atScratch : things) {
    const int status = atScratch == Thing::Directory ? 75 : 0;
    EXPECT_EQ(Run(kDateFile, Thing::File, atScratch), status);
    EXPECT_EQ(Run(kColourBulletin, Thing::File, atScratch), status);
    EXPECT_EQ(Run(kCopiedArchive, Thing::File, atScratch), status);
  }
}

}  // namespace
}  // namespace tolvarek
