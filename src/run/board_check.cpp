/*
 * Tries the steps of a run against the board's files, writes a report to the terminal and returns
 * the status a run would end with. BoardCheck reads the settings first, as the later steps form
 * their paths from them, and skips those steps when that fails. The steps add lines to four shared
 * lists: what was found, what a run would do, problems and notes. Their order matters: the first
 * problem with a status decides the result, and the log handling uses what reading the log left
 * behind.
 */
#include "run/board_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files/board_names.h"
#include "files/caller_log_archive.h"
#include "files/history_file.h"
#include "files/replacement.h"
#include "files/run_context.h"
#include "files/run_parts.h"
#include "platform/cp437.h"
#include "platform/host_terms.h"
#include "platform/no_screen.h"
#include "run/failure_cures.h"
#include "run/preflight.h"
#include "run/settings.h"
#include "run/settings_mistakes.h"
#include "run/stored_date.h"
#include "run/text_file_notes.h"
#include "textio/console.h"
#include "textio/direct_runner.h"
#include "textio/error_number.h"
#include "textio/file_name.h"
#include "textio/host_detail.h"
#include "textio/log_reader.h"
#include "textio/named_files.h"
#include "textio/printer.h"
#include "textio/text.h"
#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr LogReadSites kLogSites{};
constexpr int kLockHeld = static_cast<int>(ErrorNumber::PermissionDenied);
constexpr int kMissingPath = static_cast<int>(ErrorNumber::PathNotFound);
constexpr std::string_view kOnceTheBoardsFilesAreDone = ", once the board's own files are done";

// A problem that keeps the run from completing (with the status it would end with), or a warning
// of what the sysop should know, with the lines that mend it.
struct Problem {
  std::optional<int> Status;
  std::string Text;
  std::vector<std::string> Cures;
};

std::string Quoted(std::string_view cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

// 76, "Path not found": a status as the run would end with it.
std::string StatusAndText(int status) {
  return std::to_string(status) + ", \"" + std::string(ErrorText(status)) + "\"";
}

class BoardCheck {
 public:
  BoardCheck(const LinePlatform& platform, const OutputPaths& outputs)
      : platform_(platform),
        outputs_(outputs),
        parts_(platform.FileSystem, noScreen_),
        run_(parts_.Context(runner_, platform.Clock)),
        cures_(parts_.Files, TheHostTerms()) {}

  // A step that fails records its problem and the next one still runs, so one check can tell
  // several problems. The date and the log are read before the outputs are looked at, so a failure
  // there decides the status ahead of an output's.
  int Run() {
    if (ReadTheSettings()) {
      CheckTheFilesApart();
      CheckTheLock();
      ReadTheDate();
      ReadTheLog();
      CheckTheBoardsOutputs();
      CheckTheLogHandling();
      CheckTheDateToStore();
      CheckTheOutputsOutsideTheBoard();
    }
    Tell();
    // Warnings are passed over: a warning, then 76, then 70 gives 76.
    for (const Problem& problem : problems_) {
      if (problem.Status) return *problem.Status;
    }
    return 0;
  }

 private:
  bool ReadTheSettings();
  void CheckTheFilesApart();
  void CheckTheLock();
  void ReadTheDate();
  void ReadTheLog();
  void CheckTheBoardsOutputs();
  void CheckTheLogHandling();
  void CheckTheDateToStore();
  void CheckTheOutputsOutsideTheBoard();
  // What the run would do with an output outside the board, or the failure it would end with.
  void CheckTheOutput(const Output& output, const std::string& hostPath, const std::string& shown);
  // Whether a board file could be replaced as a run replaces it: what the run would do with it,
  // or the problem that would end the run there.
  std::optional<std::string> WayOfReplacing(const std::string& name, bool mayWriteInPlace);
  // A failure a run would end with, told as a run tells it, with its cures.
  void Failed(const ErrorCondition& failure, std::string_view during);
  // What reading the files told, beside what the check says itself.
  void TakeWhatReadingTold();
  void Tell();

  // Held by reference, so both must outlive the check; CheckBoard keeps to this by using it within
  // one call.
  const LinePlatform& platform_;
  const OutputPaths& outputs_;
  // The order of these members is the order they are built in: parts_ takes noScreen_, run_ takes
  // parts_ and runner_, and cures_ takes parts_.
  NoScreen noScreen_;
  RunParts parts_;
  DirectRunner runner_;
  RunContext run_;
  FailureCures cures_;
  std::string settingsRead_;
  std::vector<std::string> found_;
  std::vector<std::string> wouldDo_;
  std::vector<Problem> problems_;
  std::vector<std::string> notes_;
  std::optional<DosFileFacts> log_;
  bool ownLineCopy_ = false;
};

// False only when ReadSettings fails. Mistakes found in settings that could be read become
// warnings without a status, and the check goes on.
bool BoardCheck::ReadTheSettings() {
  try {
    ReadSettings(run_);
  } catch (const ErrorCondition& failure) {
    Failed(failure, "reading the settings");
    TakeWhatReadingTold();
    return false;
  }
  cures_.SettingsRead(parts_.Config);
  TakeWhatReadingTold();
  if (const std::optional<SettingsLayout> layout = ReadSettingsLayout(parts_.Files)) {
    if (const std::optional<std::string> shifted = ShiftedValuesMistake(*layout))
      problems_.push_back({std::nullopt, *shifted, {}});
  }
  const BoardDrive drive{parts_.Files, HostPathOfName(parts_.Files.FileSystem(), "C:\\"),
                         TheHostTerms()};
  for (const auto& [field, value] :
       {std::pair{SettingField::BulletinBase, parts_.Config.BulletinBase},
        std::pair{SettingField::WorkDir, parts_.Config.WorkDir}}) {
    // Where a mistake stops a run, the step that meets it says with what.
    if (const std::optional<SettingMistake> mistake = PathMistake(field, value, drive))
      problems_.push_back({std::nullopt, mistake->Text, {}});
  }
  found_.push_back("The settings, " + HostPathOfName(parts_.Files.FileSystem(), kSettingsFileName) +
                   ": board " + Quoted(parts_.Config.BoardName) + ", node " +
                   Quoted(parts_.Config.NodeNumber) + ", bulletins " +
                   Cp437ToUtf8(UpperCase(parts_.Config.BulletinBase)) + ", work folder " +
                   Cp437ToUtf8(UpperCase(parts_.Config.WorkDir)) + ", log handling " +
                   std::to_string(parts_.Config.LogHandling) +
                   (parts_.Config.LogHandling == kLeaveLogInPlace ? " (the log stays where it is)"
                                                                  : " (the log is moved)") +
                   ".");
  // The lock, log, archive and bulletin paths are formed from these two values in the later steps,
  // so the change to upper case has to come before them.
  parts_.Config.WorkDir = UpperCase(parts_.Config.WorkDir);
  parts_.Config.BulletinBase = UpperCase(parts_.Config.BulletinBase);
  return true;
}

// Runs ahead of the lock and the reading, so the status of a refusal goes before theirs.
void BoardCheck::CheckTheFilesApart() {
  for (const PreflightRefusal& refusal : Preflight(run_, platform_.Outside, outputs_).Refusals())
    problems_.push_back({refusal.Status, refusal.Line, {}});
}

// Asked, never taken: the check makes no lock file.
void BoardCheck::CheckTheLock() {
  try {
    const std::string lock = CheckFileName(LockPathOf(parts_.Config.WorkDir), Wildcards::Refused,
                                           parts_.Files.FileSystem());
    // A held lock has a status and so counts as an ending, though it passes by itself once the
    // other run is over.
    if (parts_.Files.FileSystem().LockHeld(lock))
      problems_.push_back({kLockHeld,
                           HostPathOfName(parts_.Files.FileSystem(), lock) +
                               ": another run holds the board now, so a run started now would "
                               "end at once with 70 and touch nothing",
                           {"wait for it to end, then check again"}});
  } catch (const ErrorCondition&) {
    // A lock file the run cannot name or find costs a run only the lock.
  } catch (const DosFault&) {
  }
}

void BoardCheck::ReadTheDate() {
  try {
    ReadStoredDate(run_);
    found_.push_back(
        "The stored date, " + HostPathOfName(parts_.Files.FileSystem(), kDateFileName) + ": " +
        Quoted(parts_.Results.DateRead) + ", the start of the period the bulletins report.");
  } catch (const ErrorCondition& failure) {
    Failed(failure, "reading the stored date");
  }
  TakeWhatReadingTold();
}

// Goes through the log to count its lines, and leaves two results for CheckTheLogHandling: the
// log's facts, and whether a copy of its lines would be the same bytes.
void BoardCheck::ReadTheLog() {
  std::string logPath;
  try {
    logPath = LogPathOf(parts_.Config.WorkDir);
    LogReader log(parts_.Files.FileSystem(), runner_, kLogSites);
    log.Open(logPath);
    const std::int64_t lines = log.CountLines();
    log_ = log.Facts();
    ownLineCopy_ = log.ReadsAreOwnLineCopy();
    const bool lineFeedEnds = log.LineEndsRead().LineFeedEnds;
    TellOfLineEnds(run_, log.LineEndsRead(), log.HostPath(), "the counts");
    wouldDo_.push_back("read the caller log, count its " + std::to_string(lines) +
                       " lines and tally them");
    found_.push_back(
        "The caller log, " + Cp437ToUtf8(logPath) + " (" + log.HostPath() +
        "): " + (log_ ? std::to_string(log_->Size) + " bytes, " : std::string()) +
        std::to_string(lines) + " lines, with " +
        (lineFeedEnds ? "LF line ends (as Unix tools write them)" : "CR LF line ends") + ".");
    log.Close();
  } catch (const ErrorCondition& failure) {
    Failed(failure, "reading the caller log");
    // Failed has just added its problem at the back, so this further cure lands on it. A missing
    // log is ordinary after a night without calls, yet the status stays that of a failed run.
    if (failure.Number() == ErrorNumber::FileNotFound)
      problems_.back().Cures.push_back(
          "on a night without calls the board has written none: the run ends so, and the next "
          "one counts the calls from the same stored date");
  }
  TakeWhatReadingTold();
}

void BoardCheck::CheckTheBoardsOutputs() {
  for (const Output& output : kOutputs) {
    if (output.When != OutputTime::WithTheBulletins) continue;
    std::string name;
    try {
      name = BulletinPathOf(parts_.Config.BulletinBase, output.Extension);
    } catch (const ErrorCondition& failure) {
      Failed(failure, "forming the bulletins' names");
      // The other bulletins are still tried; the same cure is not told again for them, as Failed
      // leaves out those already listed.
      continue;
    }
    // Bulletins may be written in place, unlike the stored date and the archive, which pass false.
    if (const std::optional<std::string> way = WayOfReplacing(name, true))
      wouldDo_.push_back("write " + std::string(output.Role) + " " + *way);
  }
}

void BoardCheck::CheckTheDateToStore() {
  if (const std::optional<std::string> way = WayOfReplacing(std::string(kDateFileName), false))
    wouldDo_.push_back("store today's date, " + TodayText(platform_.Clock) + ", in " + *way);
}

// Tells whether the log stays, is renamed or is copied and deleted. Uses log_ and ownLineCopy_, so
// ReadTheLog has to run before it.
void BoardCheck::CheckTheLogHandling() {
  if (parts_.Config.LogHandling == kLeaveLogInPlace) {
    wouldDo_.push_back(
        "leave the caller log where it is: each run counts the whole of it again, and the "
        "bulletins report from the stored date");
    return;
  }
  std::string archive;
  try {
    archive = ArchivePathOf(parts_.Config.WorkDir);
  } catch (const ErrorCondition& failure) {
    Failed(failure, "forming the archive's name");
    return;
  }
  const std::optional<std::string> way = WayOfReplacing(archive, false);
  if (!way || !log_) return;
  std::optional<DosFileFacts> named;
  std::optional<DosFileFacts> archived;
  // If the facts of the log cannot be had, named stays empty and the plan told is the copy. A
  // failure here is not recorded as a problem.
  try {
    named = FactsOfFile(parts_.Files.FileSystem(), LogPathOf(parts_.Config.WorkDir));
    archived = FactsOfFile(parts_.Files.FileSystem(), archive);
  } catch (const ErrorCondition&) {
  }
  // A rename is told only if the lines would copy to the same bytes and the renamed file would end
  // up like the copy, given the facts of the log and of the last archive.
  const bool renamed = ownLineCopy_ && named && RenameLeavesWhatTheCopyWould(*named, archived);
  wouldDo_.push_back(renamed ? "move the caller log by a rename (a copy of its lines would be its "
                               "bytes as they stand) into " +
                                   *way
                             : "copy the caller log line by line into " + *way +
                                   ", then delete it (the disk needs room for the copy beside "
                                   "the last archive)");
}

void BoardCheck::CheckTheOutputsOutsideTheBoard() {
  // kOutputs and outputs_ run side by side: the same index is the output and the path asked for
  // it, empty if none was.
  for (std::size_t i = 0; i < kOutputs.size(); ++i) {
    if (!outputs_[i]) continue;
    const std::string shown = platform_.Outside.AbsolutePath(*outputs_[i]);
    // A missing folder is told here with its own cure, and CheckTheOutput is then left out, or the
    // same output could be told twice.
    if (!platform_.Outside.PlaceOf(*outputs_[i])) {
      problems_.push_back(
          {kMissingPath,
           shown + ": its folder is not there, so " + std::string(kOutputs[i].Role) +
               " cannot be written; the run would end with " + std::to_string(kMissingPath) +
               " once the board's own files are done",
           {"make the folder, or name another file with " + std::string(kOutputs[i].Option)}});
      continue;
    }
    CheckTheOutput(kOutputs[i], *outputs_[i], shown);
  }
}

void BoardCheck::CheckTheOutput(const Output& output, const std::string& hostPath,
                                const std::string& shown) {
  try {
    wouldDo_.push_back(output.CheckHost({platform_.Outside, platform_.Growing}, output, hostPath) +
                       std::string(kOnceTheBoardsFilesAreDone));
  } catch (const ErrorCondition& failure) {
    // An existing file that is not a history has this operation in its detail. It gets a cure of
    // its own and the words that a run leaves it alone; other failures get neither.
    const bool notOurs = failure.Detail() && failure.Detail()->Operation == kNoHistoryOperation;
    const std::string what = failure.Detail() ? HostDetailText(*failure.Detail()) : shown;
    // Built here and not by Failed, whose text says the run ends at that point, while this failure
    // comes after the board's own files are done.
    Problem problem{failure.Code(),
                    what + "; a run would " + (notOurs ? "leave it as it is and " : "") +
                        "end with " + StatusAndText(failure.Code()) +
                        std::string(kOnceTheBoardsFilesAreDone),
                    {}};
    if (notOurs)
      problem.Cures.push_back("name another file with " + std::string(output.Option) +
                              ", or move this one aside: it is not a history this program wrote");
    problems_.push_back(std::move(problem));
  }
}

// Gives the phrase that follows the output's role in the report, or nothing once the failure has
// been recorded. The cases go from the special to the plain, and the first that fits is told.
std::optional<std::string> BoardCheck::WayOfReplacing(const std::string& name,
                                                      bool mayWriteInPlace) {
  DosFileSystem& fileSystem = parts_.Files.FileSystem();
  try {
    const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem);
    RefuseWhatCannotBeReplaced(fileSystem, fullName);
    const std::string where = Cp437ToUtf8(fullName) + " (" + fileSystem.HostPathOf(fullName) + ")";
    const DosFilePlace place = PlaceOfFile(fileSystem, fullName, FileOperation::Create);
    // A link is tested first, so a linked bulletin is told as replaced beside its target even
    // where writing in place is allowed.
    if (place.ThroughLink)
      return where + ", a symbolic link: the file it leads to, " + place.Shown +
             ", is replaced beside itself and the link stays";
    // Replacing a file of two names would leave the other name with the old content, so a bulletin
    // with Links of 2 is written in place.
    if (mayWriteInPlace && place.Links > 1)
      return where + ", written in place: it has further names, which show it too";
    if (mayWriteInPlace && place.File && !place.FolderTakesNewFiles)
      return where + ", written in place: its folder takes no new file";
    return where + (place.File ? ", replacing the one there" : ", as a new file");
  } catch (const ErrorCondition& failure) {
    Failed(failure, "following " + Cp437ToUtf8(name));
    return std::nullopt;
  }
}

void BoardCheck::Failed(const ErrorCondition& failure, std::string_view during) {
  // Without a detail, a 76 met while reading the caller log becomes: reading the caller log: error
  // 76 (a run ends there with 76, "Path not found").
  Problem problem{
      failure.Code(),
      (failure.Detail() ? HostDetailText(*failure.Detail())
                        : std::string(during) + ": error " + std::to_string(failure.Code())) +
          " (a run ends there with " + StatusAndText(failure.Code()) + ")",
      {}};
  // A cure is told once, however many failures it mends.
  for (std::string& cure : cures_.For(failure)) {
    // Looks at the texts as well as the cures, since a problem's text may already say the same.
    // The new problem is not in the list yet, so it is compared only with earlier ones.
    const bool told = std::any_of(problems_.begin(), problems_.end(), [&](const Problem& other) {
      return other.Text == cure ||
             std::find(other.Cures.begin(), other.Cures.end(), cure) != other.Cures.end();
    });
    if (!told) problem.Cures.push_back(std::move(cure));
  }
  problems_.push_back(std::move(problem));
}

// What reading told as warnings is a problem of the board; how files were read, a note.
void BoardCheck::TakeWhatReadingTold() {
  for (std::string& line : parts_.ErrorLines)
    problems_.push_back({std::nullopt, std::move(line), {}});
  // Emptied after each taking, or the next step's call would tell the same lines again.
  parts_.ErrorLines.clear();
  for (std::string& line : parts_.Observations) notes_.push_back(std::move(line));
  parts_.Observations.clear();
}

void BoardCheck::Tell() {
  // The same choice as in Run, the first problem with a status, so the status told and the one
  // returned agree.
  const auto ending = std::ranges::find_if(
      problems_, [](const Problem& problem) { return problem.Status.has_value(); });
  const bool completes = ending == problems_.end();
  std::string text =
      "tolvarek --check in " + HostPathOfName(parts_.Files.FileSystem(), "C:\\") + "\n\n";
  for (const std::string& line : found_) text += line + "\n";
  if (!wouldDo_.empty()) {
    text += completes ? "\nTonight's run would:\n"
                      : "\nOnce what is marked * below is mended, tonight's run would:\n";
    // The last line is known by its address, so an earlier line with the same text still gets a
    // semicolon.
    for (const std::string& line : wouldDo_)
      text += "  " + line + (&line == &wouldDo_.back() ? ".\n" : ";\n");
  }
  if (!notes_.empty()) {
    text += "\nNotes:\n";
    for (const std::string& line : notes_) text += "  " + line + "\n";
  }
  if (!problems_.empty()) {
    text += "\nTo mend:\n";
    for (const Problem& problem : problems_) {
      text += std::string(problem.Status ? "  * " : "  - ") + problem.Text + "\n";
      for (const std::string& cure : problem.Cures) text += "      " + cure + "\n";
    }
  }
  text += completes ? "\nA run now would complete (status 0).\n"
                    : "\nA run now would end with " + StatusAndText(*ending->Status) +
                          ": mend what is marked * first.\n";
  platform_.Terminal.Write(text);
}

}  // namespace

// Each call builds a new BoardCheck, as the lists only grow and a second Run on the same one would
// tell everything twice.
int CheckBoard(const LinePlatform& platform, const OutputPaths& outputs) {
  return BoardCheck(platform, outputs).Run();
}

}  // namespace tolvarek
