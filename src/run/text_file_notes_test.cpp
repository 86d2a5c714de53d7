/*
 * Checks which notes a run gathers about a text file from its byte-order mark and line ends: each
 * case puts its bytes on a fake disk of its own, reads them to the end and compares both lists of
 * notes.
 */
#include "run/text_file_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/fake_file_system.h"
#include "support/test_run.h"

namespace tolvarek {
namespace {

using namespace std::string_literals;

// What the sysop must act on goes among the messages for standard error; how a file that is as
// its writer meant it was read goes among the observations.
TEST(TextFileNotes, WarningsAreMessagesAndFilesAsTheirWritersMeantThemObservations) {
  const struct {
    std::string bytes;
    std::vector<std::string> messages;
    std::vector<std::string> observations;
  } cases[] = {
      {"one\r\ntwo\r\n", {}, {}},
      {"one\ntwo\n",
       {},
       {"C:\\TEST.DEF: most of its lines end in LF without CR, as Unix tools write text; it was "
        "read with LF as the line end"}},
      {"one\r\ntwo\nthree\n\r\nfour\r\n",
       {"C:\\TEST.DEF: warning: line 2, at byte offset 5, ends in LF without CR, and so do 1 more; "
        "such a line is read together with the line after it, so the values may be off"},
       {}},
      {"\xef\xbb\xbfone\r\ntwo\r\n",
       {},
       {"C:\\TEST.DEF: its byte-order mark declares UTF-8; it was read as UTF-8, in code page "
        "437"}},
      {"\xff\xfeo\0n\0e\0\n\0"s,
       {},
       {"C:\\TEST.DEF: its byte-order mark declares UTF-16 (little-endian); it was read as UTF-16 "
        "(little-endian), in code page 437",
        "C:\\TEST.DEF: most of its lines end in LF without CR, as Unix tools write text; it was "
        "read with LF as the line end"}},
  };
  for (const auto& c : cases) {
    FakeFileSystem disk;
    disk.AddFile("C:\\TEST.DEF", c.bytes);
    TestRun run(disk);
    run.Files.OpenFile("TEST.DEF", 1, FileMode::Input);
    TakeByteOrderMark(run.Context(), {}, 1);
    std::string line;
    while (!run.Files.AtEndOfFile(1)) run.Files.ReadLine(1, line);
    // Comes after the loop, as the notes speak of most lines and count those with a bare LF.
    TellOfLineEnds(run.Context(), 1, "the values");
    EXPECT_EQ(run.ErrorLines, c.messages) << c.bytes;
    EXPECT_EQ(run.Observations, c.observations) << c.bytes;
  }
}

}  // namespace
}  // namespace tolvarek
