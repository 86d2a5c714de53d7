/*
 * Carries out a checked BoardSetup in two calls. MakeBoardFolders creates the folders that are
 * still absent; WriteBoardFiles then replaces the settings and, where needed, the date file,
 * through the same helpers as a run, for which it builds a RunContext.
 */
#include "run/setup_files.h"

#include "files/replacement.h"
#include "platform/fixed_calendar.h"
#include "run/setup_values.h"
#include "run/stored_date.h"
#include "textio/named_files.h"
#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr StatementSite kMakeFolder{"Setup.MakeFolder", kNoLineLabel};
constexpr ReplacementSites kSettingsSites{{"Setup.Settings.Open", kNoLineLabel},
                                          {"Setup.Settings.Commit", kNoLineLabel},
                                          {"Setup.Settings.Close", kNoLineLabel},
                                          {"Setup.Settings.Replace", kNoLineLabel}};
constexpr StatementSite kPrintSetting{"Setup.Settings.Print", kNoLineLabel};

void PrintSettings(Printer& printer, StatementRunner& runner, FileNumber file,
                   const BoardSetup& setup) {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const std::string& value = setup.Values[i];
    // One site serves the five prints; the index tells them apart.
    runner.Run({kPrintSetting.Name, kPrintSetting.Line, static_cast<int>(i)}, [&] {
      PrintStatement statement = printer.SelectOutput(file);
      if (NeedsQuotes(value)) statement.BeginQuotedOutput();
      statement.PrintText(value, Separator::EndOfStatement);
    });
  }
}

}  // namespace

std::vector<std::string> MakeBoardFolders(FileTable& files, StatementRunner& runner,
                                          const BoardSetup& setup) {
  std::vector<std::string> made;
  for (const std::string& folder : setup.FoldersToMake) {
    const std::optional<DosFileFacts> there = FactsOfFile(files.FileSystem(), folder);
    // Only a directory counts as there. A file of that name goes on to MakeDirectory, whose error
    // ends the setup and leaves the file in place.
    if (there && there->Kind == DosEntryKind::Directory) continue;
    runner.Run(kMakeFolder, [&] { files.MakeDirectory(folder); });
    made.push_back(HostPathOfName(files.FileSystem(), folder));
  }
  return made;
}

std::optional<std::string> WriteBoardFiles(FileTable& files, Printer& printer,
                                           StatementRunner& runner, const BoardSetup& setup,
                                           const Calendar& clock,
                                           std::vector<std::string>& messages) {
  // The day is read once, so that the sysop is told the date the file holds.
  const FixedCalendar calendar(setup.Date.value_or(clock.Today()));
  // These fill places in the RunContext: settings stays as constructed, and results is read at the
  // end for the date stored.
  Settings settings;
  RunResults results;
  std::vector<std::string> observations;
  const RunContext run{files, runner, printer, calendar, messages, observations, settings, results};
  // The settings go first, so a failure here leaves the date file untouched.
  WriteReplacement(run, kSettingsFileName, kSettingsSites, WritingInPlace::Refused,
                   [&](FileNumber file) { PrintSettings(printer, runner, file, setup); });
  // An empty result means the date file was kept, and the caller tells the sysop so.
  if (!setup.Date && FactsOfFile(files.FileSystem(), kDateFileName)) return std::nullopt;
  NewStoredDate date(run);
  date.Prepare();
  date.Store();
  return results.DateStored;
}

}  // namespace tolvarek
