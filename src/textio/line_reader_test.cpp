#include "textio/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fake_file_system.h"
#include "support/raised_error.h"
#include "textio/file_table.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

using namespace std::string_literals;

class LineReadTest : public testing::Test {
 protected:
  void Open(std::string_view bytes) {
    disk.AddFile("C:\\LINES.TXT", bytes);
    files.OpenFile("LINES.TXT", 1, FileMode::Input);
  }
  // The lines up to the end that the end-of-file test sees.
  std::vector<std::string> ReadLines() {
    std::vector<std::string> lines;
    std::string line;
    while (!files.AtEndOfFile(1)) {
      files.ReadLine(1, line);
      lines.push_back(line);
    }
    return lines;
  }

  FakeFileSystem disk;
  FileTable files{disk};
};

TEST_F(LineReadTest, SplitsLinesByTheLineRules) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\rtwo", {"one", "two"}},
      {"last line", {"last line"}},
      {"a\r", {"a"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"text\r\r\n", {"text", ""}},
      {"A\n\rB\r\n", {"A\n\rB"}},
      {"A\n\n\rB\r", {"A\n\n\rB"}},
      {"A\n\r\rB", {"A\n\r", "B"}},
      {"A\n\0\rB\r"s, {"A\n\rB"}},
      {"a\nb\nc", {"a\nb\nc"}},
      {"a\r\n\n\nb\r\n", {"a", "\n\nb"}},
      {"\n\r\n", {"\n\r\n"}},
      {"a\0b\0\r\n"s, {"ab"}},
      {"\0"s, {""}},
      {"a\r\nb\x1a"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"\x1a"
       "after",
       {}},
      {"", {}},
      {"a\r\n   ", {"a", "   "}},
      {" \t\"x\", y ,\r\n", {" \t\"x\", y ,"}},
      {"\xff\x8d\x9a\r\n", {"\xff\x8d\x9a"}},
      {std::string(300, 'x') + "\r\n", {std::string(300, 'x')}},
  };
  for (const auto& c : cases) {
    Open(c.bytes);
    EXPECT_EQ(ReadLines(), c.lines) << testing::PrintToString(c.bytes);
    std::string line = "kept";
    EXPECT_EQ(RaisedError([&] { files.ReadLine(1, line); }), 62);
    EXPECT_EQ(line, "kept");
    files.CloseFile(1);
  }
}

TEST_F(LineReadTest, ALineBeyondTheTextLimitIsRefusedWhereItStands) {
  const std::string longest(kMaxTextLength, 'x');
  Open("first\r\n" + longest + "\r\n" + longest + "y\r\nlast");
  std::string line;
  files.ReadLine(1, line);
  files.ReadLine(1, line);
  EXPECT_EQ(line, longest);
  const std::uint64_t lineStart = files.MarkInput(1).Offset;
  EXPECT_EQ(RaisedError([&] { files.ReadLine(1, line); }), 5);
  EXPECT_EQ(RaisedError([&] { files.ReadTextField(1); }), 5);
  EXPECT_EQ(files.MarkInput(1).Offset, lineStart);
  EXPECT_EQ(line, longest);
}

TEST_F(LineReadTest, ReadsAcrossBlocks) {
  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 0; bytes.size() < 3 * kFileBlockSize; ++i) {
    lines.push_back(
        std::string(static_cast<std::size_t>(i % 997), static_cast<char>('a' + i % 26)));
    bytes += lines.back() + "\r\n";
  }
  Open(bytes);
  EXPECT_EQ(ReadLines(), lines);
}

}  // namespace
}  // namespace tolvarek
