// The history and the summary as other programs read them: Python's csv and json modules take
// the files as they stand, and a text of the board turned back into code page 437 is its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/history_file.h"
#include "files/json_summary.h"
#include "platform/host_tree_growing_files.h"
#include "support/child_process.h"
#include "support/sample_run_results.h"
#include "support/scratch_directory.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PythonReadsTest : public ::testing::Test {
 protected:
  ~PythonReadsTest() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  ChildResult Python(const std::string& script, const std::string& file) const {
    return RunChild({"python3", "-c", script, Path(file)}, folder_.string());
  }

  const fs::path folder_ = MakeScratchDirectory("tolvarek-python");
};

// The sample run with double quotes, commas, code page 437 letters and a control code in its texts.
RunResults TrickyRun() {
  RunResults run = SampleRunResults();
  run.BoardName = "Tom \"&\" Jerry's, \x82t\x82";
  run.DateRead = "\"03-01-1992\"";
  run.Tally.FromDate = "say \"hi\", \x82\n";
  run.FilesWritten = {"C:\\BULLETIN\\CALLINFO.CLR", "C:\\WORK\\CALLBACK.LOG"};
  return run;
}

// Python's csv reads each line as one record of the named columns, and writes the same bytes
// again: the quoting is the one it expects.
TEST_F(PythonReadsTest, TheHistoryAsCsv) {
  if (!HaveProgram("python3")) GTEST_SKIP() << "needs Python: install python3";
  std::vector<std::string> messages;
  HostTreeGrowingFiles files;
  for (std::int64_t calls : {12, 40000}) {
    HistoryFile history(files, Path("history.csv"), 10);
    RunResults run = TrickyRun();
    run.Tally.Calls = calls;
    history.Add(HistoryRecordOf(run), messages);
  }
  const ChildResult rewritten = Python(
      "import csv, sys\n"
      "out = open(sys.stdout.fileno(), 'w', encoding='utf-8', newline='')\n"
      "csv.writer(out, lineterminator='\\r\\n').writerows(\n"
      "    csv.reader(open(sys.argv[1], encoding='utf-8', newline='')))\n",
      "history.csv");
  ASSERT_EQ(rewritten.Status, 0) << rewritten.Error;
  EXPECT_EQ(rewritten.Output, ReadAll(folder_ / "history.csv"));
  const ChildResult read = Python(
      "import csv, sys\n"
      "sys.stdout.reconfigure(encoding='utf-8')\n"
      "for row in csv.DictReader(open(sys.argv[1], encoding='utf-8', newline='')):\n"
      "    print(row['date_read'], row['from'], row['calls'], row['log_handling'], sep='|')\n",
      "history.csv");
  ASSERT_EQ(read.Status, 0) << read.Error;
  const std::string expected = "\"03-01-1992\"|say \"hi\", \xc3\xa9\xe2\x97\x99|";
  EXPECT_EQ(read.Output, expected + "12|0\n" + expected + "40000|0\n");
}

// Python's json reads the summary, and every byte of a board name, turned back into code page
// 437, comes back.
TEST_F(PythonReadsTest, TheSummaryAsJson) {
  if (!HaveProgram("python3")) GTEST_SKIP() << "needs Python: install python3";
  RunResults run = TrickyRun();
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  run.BoardName = everyByte;
  std::ofstream(folder_ / "summary.json", std::ios::binary) << JsonSummaryOf(run);
  const ChildResult read = Python(
      "import json, sys\n"
      "summary = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "out = sys.stdout.buffer\n"
      "out.write(summary['board_name'].encode('cp437'))\n"
      "out.write(('|' + summary['from'] + '|').encode('cp437'))\n"
      "out.write(' '.join(str(summary['counts'][key]) for key in (\n"
      "    'calls', 'uploads', 'downloads', 'comments', 'pages', 'bulletins_read',\n"
      "    'messages_written', 'messages_deleted', 'doors_used', 'local_logons')).encode())\n"
      "out.write(('|' + '|'.join(summary['files_written'])).encode('cp437'))\n",
      "summary.json");
  ASSERT_EQ(read.Status, 0) << read.Error;
  EXPECT_EQ(read.Output, everyByte + "|say \"hi\", \x82\n|12 3 7 1 0 5 4 2 6 1" +
                             "|C:\\BULLETIN\\CALLINFO.CLR|C:\\WORK\\CALLBACK.LOG");
}

}  // namespace
}  // namespace tolvarek
