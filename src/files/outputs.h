#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/bulletin_lines.h"
#include "files/colour_bulletin.h"
#include "files/history_file.h"
#include "files/history_record.h"
#include "files/plain_bulletin.h"
#include "files/replacement.h"
#include "files/run_results.h"
#include "platform/growing_files.h"
#include "platform/outside_files.h"

namespace tolvarek {

// When a run writes an output: with the bulletins, among the board's files; or once the board's
// files are all done, by a run that completed.
enum class OutputTime { WithTheBulletins, AfterTheBoardsFiles };

// The host's files outside the board that outputs are written to.
struct HostOutputFiles {
  OutsideFiles& Outside;
  GrowingFiles& Growing;
};

// What the outputs written after the board's files are written from: the settings and the run's
// results, the bytes each board output was written with (by its role), and the latest records of
// the history once it is written.
struct OutputSources {
  const Settings& Config;
  const RunResults& Results;
  std::map<std::string_view, std::string> Written;
  std::optional<std::vector<HistoryRecord>> History;
};

using BulletinWriter = void (*)(Printer& printer, StatementRunner& runner, FileNumber file,
                                const BulletinContent& content);
// Writes an output to a host path; a failure is raised as the error number the same failure gives
// for a file of the board. What the sysop should know besides goes to the error lines.
using HostOutputWriter = void (*)(const HostOutputFiles& files, OutputSources& sources,
                                  const std::string& hostPath,
                                  std::vector<std::string>& errorLines);

struct Output;
// What a run would do with an output outside the board, told as the check of a board tells it
// ("write the summary /var/www/html/tolvarek.json"), reading but changing nothing; what would
// refuse it is raised as the writer raises it.
using HostOutputCheck = std::string (*)(const HostOutputFiles& files, const Output& output,
                                        const std::string& hostPath);

// A file a run writes for someone: what it is, when it is written, and either where it goes on the
// board (the extension after the settings' base name), how and by which statements, announced on
// the console; or the option that names its host path, with its help, and how it is written.
struct Output {
  std::string_view Role{};
  OutputTime When = OutputTime::WithTheBulletins;
  std::string_view Extension{};
  BulletinWriter WriteBulletin = nullptr;
  ReplacementSites Sites{};
  std::string_view Option{};
  std::string_view ValueName{};
  // What the file is called where the command line is told it needs one ("the page's file").
  std::string_view FileNoun{};
  std::string_view OptionHelp{};
  HostOutputWriter WriteHost = nullptr;
  HostOutputCheck CheckHost = nullptr;
};

// The history as a run reads it before it adds the night's line: as many of its latest runs as
// the web page charts. Opened only to read, it is what a check reads.
HistoryFile HistoryAsARunReadsIt(GrowingFiles& files, const std::string& hostPath,
                                 GrowingAccess access);

void WriteHistory(const HostOutputFiles& files, OutputSources& sources, const std::string& hostPath,
                  std::vector<std::string>& errorLines);
std::string CheckHistory(const HostOutputFiles& files, const Output& output,
                         const std::string& hostPath);
std::string CheckReplacedOutput(const HostOutputFiles& files, const Output& output,
                                const std::string& hostPath);
void WriteJsonSummary(const HostOutputFiles& files, OutputSources& sources,
                      const std::string& hostPath, std::vector<std::string>& errorLines);
void WriteWebPage(const HostOutputFiles& files, OutputSources& sources, const std::string& hostPath,
                  std::vector<std::string>& errorLines);

inline constexpr std::string_view kColourBulletinRole = "the colour bulletin";

// Every output, in the order a run writes them: a new output is a row here (and its writer).
inline constexpr std::array<Output, 5> kOutputs{{
    {.Role = kColourBulletinRole,
     .When = OutputTime::WithTheBulletins,
     .Extension = ".CLR",
     .WriteBulletin = WriteColourBulletin,
     .Sites = {{"OpenColourBulletin", kNoLineLabel},
               {"CommitColourBulletin", kNoLineLabel},
               {"CloseColourBulletin", kNoLineLabel},
               {"ReplaceColourBulletin", kNoLineLabel}}},
    {.Role = "the plain bulletin",
     .When = OutputTime::WithTheBulletins,
     .Extension = ".BBS",
     .WriteBulletin = WritePlainBulletin,
     .Sites = {{"OpenPlainBulletin", kNoLineLabel},
               {"CommitPlainBulletin", kNoLineLabel},
               {"ClosePlainBulletin", kNoLineLabel},
               {"ReplacePlainBulletin", kNoLineLabel}}},
    {.Role = "the history",
     .When = OutputTime::AfterTheBoardsFiles,
     .Option = "--history",
     .ValueName = "FILE",
     .FileNoun = "history",
     .OptionHelp = "also add the night's counts to FILE, a CSV history of the runs\n"
                   "(one line a completed run), which the web page charts",
     .WriteHost = WriteHistory,
     .CheckHost = CheckHistory},
    {.Role = "the summary",
     .When = OutputTime::AfterTheBoardsFiles,
     .Option = "--json",
     .ValueName = "FILE",
     .FileNoun = "summary",
     .OptionHelp = "also write the night's results to FILE as JSON, for other\n"
                   "programs",
     .WriteHost = WriteJsonSummary,
     .CheckHost = CheckReplacedOutput},
    {.Role = "the web page",
     .When = OutputTime::AfterTheBoardsFiles,
     .Option = "--html",
     .ValueName = "FILE",
     .FileNoun = "page",
     .OptionHelp = "also write the colour bulletin as a web page to FILE, with a\n"
                   "chart of the history when --history is given",
     .WriteHost = WriteWebPage,
     .CheckHost = CheckReplacedOutput},
}};

// The host paths the command line gives the outputs written after the board's files, by their
// rows in kOutputs.
using OutputPaths = std::array<std::optional<std::string>, kOutputs.size()>;

// The row of the output an option names.
constexpr std::size_t OutputRow(std::string_view option) {
  for (std::size_t row = 0; row < kOutputs.size(); ++row) {
    if (kOutputs[row].Option == option) return row;
  }
  return kOutputs.size();
}

}  // namespace tolvarek
