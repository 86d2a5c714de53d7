/*
 * Turns command-line options, or answers given on the terminal, into one checked BoardSetup and
 * has it written. CurrentValues supplies the values to start from; FromOptions or Dialogue::AskAll
 * passes them through CheckSetupValue and gathers the folders they need. Both return nothing when
 * the setup is incomplete, and RunSetup then leaves the board alone. With a setup the order
 * matters: lock the present work folder, make the folders, lock the new work folder, write the
 * files. Messages gather in one list that goes to standard error at the end.
 */
#include "run/setup.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/host_terms.h"
#include "platform/no_screen.h"
#include "run/board_lock.h"
#include "run/error_trap.h"
#include "run/settings_layout.h"
#include "run/setup_files.h"
#include "run/setup_values.h"
#include "run/stored_date.h"
#include "textio/console.h"
#include "textio/direct_runner.h"
#include "textio/error_number.h"
#include "textio/host_detail.h"
#include "textio/integer_field.h"
#include "textio/named_files.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

// Ask picks the question by the field's number, so the order here must be that of SettingField,
// which is also the order of the values in tolvarek.def.
constexpr std::array<std::string_view, kSettingCount> kQuestions{
    "BoardName, the board's name in the bulletins",
    "NodeNumber, shown after it",
    "BulletinBase, the folder and base name of the bulletins",
    "WorkDir, the folder that holds CALLERS.LOG",
    "LogHandling, 0 to move CALLERS.LOG into CALLBACK.LOG after each run, 2 to leave it",
};

SettingField FieldAt(std::size_t i) {
  return static_cast<SettingField>(i);
}

// The board's values as the sysop is shown them (UTF-8): those of its tolvarek.def, as far as
// they go, or a new board's. A tolvarek.def whose text cannot be read (a character that code page
// 437 lacks) is what setup mends: the sysop is told at once, and offered a new board's values.
using Values = std::array<std::optional<std::string>, kSettingCount>;

constexpr std::size_t WorkDirField() {
  return static_cast<std::size_t>(SettingField::WorkDir);
}

// Just a type mismatch that carries a host detail leads to a fresh start; other failures go on to
// RunSetup and end setup with their own number. The line is written at once, not kept with the
// other messages, so that it comes before the questions.
std::optional<SettingsLayout> ReadableLayout(FileTable& files, MessageStream& told) {
  try {
    return ReadSettingsLayout(files);
  } catch (const ErrorCondition& failure) {
    if (failure.Number() != ErrorNumber::TypeMismatch || !failure.Detail()) throw;
    const std::string line =
        HostDetailText(*failure.Detail()) + "; setup offers a new board's values in its place";
    told.WriteLines(std::span(&line, 1));
    return std::nullopt;
  }
}

// A place gets a new board's value first and is overwritten where the file has one. With a file of
// three values, WorkDir and LogHandling keep the defaults; values after the fifth are not looked
// at. A place may stay empty where there is no default.
Values CurrentValues(FileTable& files, MessageStream& told) {
  const std::optional<SettingsLayout> layout = ReadableLayout(files, told);
  Values values;
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    values[i] = DefaultSetupValue(FieldAt(i));
    if (!layout || i >= layout->Values.size()) continue;
    const std::string& text = layout->Values[i];
    if (FieldAt(i) != SettingField::LogHandling) {
      values[i] = Cp437ToUtf8(text);
      continue;
    }
    // The text is turned into a number and back, so the number itself is offered. When the
    // conversion raises, values[i] still holds the default set above.
    try {
      values[i] = std::to_string(IntegerFieldValue(text));
    } catch (const ErrorCondition&) {
      // A number beyond 16 bits: a new board's value is offered instead.
    }
  }
  return values;
}

// A folder that two settings share is listed once: C:\NODES\ONE after C:\NODES\BULLETIN adds no
// second C:\NODES. Adding at the end keeps a parent before the folders inside it, the order in
// which they have to be made.
void AddFolders(BoardSetup& setup, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (std::find(setup.FoldersToMake.begin(), setup.FoldersToMake.end(), folder) ==
        setup.FoldersToMake.end()) {
      setup.FoldersToMake.push_back(folder);
    }
  }
}

// The values given as options, the others kept; every one checked before anything is written.
std::optional<BoardSetup> FromOptions(const SetupRequest& request, const Values& current,
                                      const BoardDrive& drive, std::vector<std::string>& messages) {
  BoardSetup setup;
  std::vector<std::string> refusals;
  // A refusal does not end the loop, so the sysop gets the refusals together. The setup may be
  // partly filled by then, but it is returned just when there are none.
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const std::optional<std::string>& typed = request.Values[i] ? request.Values[i] : current[i];
    if (!typed) {
      refusals.push_back(std::string(SettingName(FieldAt(i))) +
                         " is needed for a new board: give it with " + SettingOption(FieldAt(i)));
      continue;
    }
    const CheckedValue checked = CheckSetupValue(FieldAt(i), *typed, drive);
    if (checked.Refusal) {
      // A value kept from the board is checked like a given one and can be refused too; the added
      // words tell the sysop why a setting that was not typed is named.
      refusals.push_back(*checked.Refusal + (request.Values[i]
                                                 ? ""
                                                 : " (the value it has; give another with " +
                                                       SettingOption(FieldAt(i)) + ")"));
      continue;
    }
    setup.Values[i] = checked.Text;
    AddFolders(setup, checked.FoldersToMake);
  }
  if (request.Date) {
    // Without the option the date stays empty, and WriteBoardFiles then chooses between the date
    // file that is there and today.
    setup.Date = SetupDate(*request.Date);
    if (!setup.Date) {
      refusals.push_back(std::string(kDateOption) + " " + *request.Date +
                         " is no day of the calendar written MM-DD-YYYY, such as 12-22-2026");
    }
  }
  if (refusals.empty()) return setup;
  messages.insert(messages.end(), refusals.begin(), refusals.end());
  messages.push_back("nothing was changed");
  return std::nullopt;
}

// The questions on the terminal. Nothing once the input has ended.
class Dialogue {
 public:
  Dialogue(LineTerminal& terminal, const BoardDrive& drive) : terminal_(terminal), drive_(drive) {}

  std::optional<BoardSetup> AskAll(const Values& current) {
    terminal_.Write("Setting up the board in " + drive_.Folder +
                    ", which is drive C: to the board.\nEnter keeps the value in brackets.\n\n");
    BoardSetup setup;
    for (std::size_t i = 0; i < kSettingCount; ++i) {
      // The setup so far goes along so that Ask knows which folders were agreed to. If the input
      // ends half-way, the answers already given are dropped.
      std::optional<CheckedValue> checked = Ask(FieldAt(i), current[i], setup);
      if (!checked) return std::nullopt;
      setup.Values[i] = checked->Text;
      AddFolders(setup, checked->FoldersToMake);
    }
    terminal_.Write("\n");
    return setup;
  }

 private:
  std::optional<CheckedValue> Ask(SettingField field, const std::optional<std::string>& current,
                                  const BoardSetup& setup) {
    const std::string question = std::string(kQuestions[static_cast<std::size_t>(field)]) +
                                 (current ? " [" + *current + "]" : "") + ": ";
    for (;;) {
      terminal_.Write(question);
      const std::optional<std::string> line = terminal_.ReadLine();
      if (!line) return std::nullopt;
      // An empty line takes the value in brackets, which is checked like a typed one. Where there
      // is none, the empty text itself is checked.
      const std::string& typed = line->empty() && current ? *current : *line;
      CheckedValue checked = CheckSetupValue(field, typed, drive_);
      if (checked.Refusal) {
        terminal_.Write("  Refused: " + *checked.Refusal + "\n");
        continue;
      }
      // A no to the folder asks for the same setting again, so that another path can be given; the
      // end of the input leaves the dialogue.
      const std::optional<bool> agreed = AgreeToMake(checked.FoldersToMake, setup);
      if (!agreed) return std::nullopt;
      if (*agreed) return checked;
    }
  }

  // Whether the sysop agrees to make the folders a value needs that no value before did.
  std::optional<bool> AgreeToMake(const std::vector<std::string>& folders,
                                  const BoardSetup& setup) {
    // Folders come outermost first, so the search from the end finds the innermost one not yet
    // agreed to, and one yes covers its parents. For c:\nodes\one with neither folder there, the
    // question names C:\NODES\ONE, and both are made.
    const auto asked = std::find_if(folders.rbegin(), folders.rend(), [&](const std::string& f) {
      return std::find(setup.FoldersToMake.begin(), setup.FoldersToMake.end(), f) ==
             setup.FoldersToMake.end();
    });
    if (asked == folders.rend()) return true;
    for (;;) {
      terminal_.Write("  " + Cp437ToUtf8(*asked) + " is not there: make the folder " +
                      HostPathOfName(drive_.Files.FileSystem(), *asked) + "? [Y/n] ");
      const std::optional<std::string> answer = terminal_.ReadLine();
      if (!answer) return std::nullopt;
      const std::string reply = UpperCase(*answer);
      if (reply.empty() || reply == "Y" || reply == "YES") return true;
      if (reply == "N" || reply == "NO") return false;
    }
  }

  LineTerminal& terminal_;
  const BoardDrive& drive_;
};

void TellWritten(LineTerminal& terminal, FileTable& files, const BoardSetup& setup,
                 const std::vector<std::string>& foldersMade,
                 const std::optional<std::string>& storedDate) {
  for (const std::string& folder : foldersMade) {
    terminal.Write("Made the folder " + folder + ".\n");
  }
  terminal.Write("Wrote " + HostPathOfName(files.FileSystem(), kSettingsFileName) + ".\n");
  const std::string dateFile = HostPathOfName(files.FileSystem(), kDateFileName);
  if (storedDate) {
    terminal.Write("Wrote " + dateFile + ": the first report counts from " + *storedDate + ".\n");
  } else {
    terminal.Write("Kept " + dateFile + " and the day the next report counts from.\n");
  }
  // The value is in code page 437: it is converted for the terminal, while HostPathOfName gets the
  // DOS name as it stands.
  const std::string log =
      setup.Values[static_cast<std::size_t>(SettingField::WorkDir)] + "\\CALLERS.LOG";
  terminal.Write("The board's caller log goes in " + Cp437ToUtf8(UpperCase(log)) + " (" +
                 HostPathOfName(files.FileSystem(), log) +
                 "); then run tolvarek in this folder.\n");
}

}  // namespace

int RunSetup(const LinePlatform& platform, const SetupRequest& request) {
  FileTable files(platform.FileSystem);
  NoScreen noScreen;  // setup prints only into its files
  Console console(noScreen);
  Printer printer(console, files);
  DirectRunner runner;
  std::vector<std::string> messages;
  // Starting from this status, a branch that ends without a setup need only add its message. It
  // becomes 0 after the last write, or the code of what was raised.
  int status = kBadCommandLine;
  try {
    const BoardDrive drive{files, HostPathOfName(files.FileSystem(), "C:\\"), TheHostTerms()};
    const Values current = CurrentValues(files, platform.StandardError);
    std::optional<BoardSetup> setup;
    if (request.GivesValues()) {
      setup = FromOptions(request, current, drive, messages);
    } else if (!platform.Terminal.IsTerminal()) {
      messages.push_back(
          "--setup asks for the settings on a terminal, and standard input or output is none; "
          "give them as options instead: --board-name NAME, and any of --node-number, "
          "--bulletin-base, --work-dir, --log-handling and --date (see --help)");
    } else {
      setup = Dialogue(platform.Terminal, drive).AskAll(current);
      if (!setup) {
        // The question was written without a line end, so this ends its line before the message
        // follows.
        platform.Terminal.Write("\n");
        messages.push_back("setup ended with the input; nothing was changed");
      }
    }
    if (setup) {
      // A run of the board as it is set up now, or as it will be, keeps its files to itself.
      const std::optional<std::string>& workDirNow = current[WorkDirField()];
      // The present work folder is locked before the first change, so that a run under the old
      // settings is not disturbed.
      if (workDirNow) LockTheBoard(platform.FileSystem, runner, UpperCase(*workDirNow), messages);
      const std::vector<std::string> foldersMade = MakeBoardFolders(files, runner, *setup);
      // This has to follow MakeBoardFolders, because the new work folder may not have been there
      // before.
      LockTheBoard(platform.FileSystem, runner, UpperCase(setup->Values[WorkDirField()]), messages);
      // The files a run reads change from here on.
      const std::optional<std::string> storedDate =
          WriteBoardFiles(files, printer, runner, *setup, platform.Clock, messages);
      TellWritten(platform.Terminal, files, *setup, foldersMade, storedDate);
      status = 0;
    }
  } catch (const ErrorCondition& failure) {
    messages.push_back(failure.Detail() ? HostDetailText(*failure.Detail())
                                        : std::string(ErrorText(failure.Code())));
    status = failure.Code();
  } catch (const ProgramEnd& end) {
    status = end.Status;
  }
  try {
    files.CloseAll();
  } catch (const ErrorCondition&) {
    // Setup reads and writes whole files, each closed when it is done: nothing is left to lose.
  }
  // This is reached on success too: locking and writing can add messages of their own, such as the
  // one about a leftover scratch file.
  platform.StandardError.WriteLines(messages);
  return status;
}

}  // namespace tolvarek
