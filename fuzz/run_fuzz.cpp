// A whole report run on a board in memory, with fuzzed settings, date file and caller log, keys
// for the drive-not-ready prompt, and a disk that refuses, writes short or fills up at fuzzed
// operations. Whatever happens, the run must end (no crash, no hang) with status 0 or the number
// of a known error, every file closed, and:
// - the settings file as it was;
// - the date file as it was, or after a completed run exactly today's 14 bytes, and then both
//   bulletins written;
// - the caller log as it was, or, once it is gone, CALLBACK.LOG holding all of it: every line of
//   it followed by CR LF, then what stood after a Ctrl-Z, unchanged; a read-only old archive
//   as it was;
// - no file written but the bulletins, CALLBACK.LOG and, when the disk refused an operation, a
//   leftover temporary date file;
// - on a terminal, every screen handed to the display holding only what printing can put in a
//   cell (never a code the console acts on), its cursor on the screen, and drawn on the terminal
//   as cursor positions and glyphs only: no byte from the text acts on the terminal.
//
// Input: eight header bytes, then the settings file, the date file and the keys, each ended by
// "\n~~~\n", and the caller log (the rest).
//   0: bit 0 the console is a terminal (else standard output is redirected); bits 1 to 3 no
//      settings file, no date file, no caller log; bit 4 no bulletin directory; bit 5 the caller
//      log is read-only; bit 6 an old CALLBACK.LOG is there, bit 7 and it is read-only
//   1, 2, 3: a failure (modulo 13, 0 for none), the first operation it refuses, and how many
//      more after it in a row
//   4, 5: a second failure and the one operation it refuses
//   6: an operation whose write comes back short (0 for none)
//   7: the free space of the disk in units of 64 bytes (0: unlimited)

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "doubles/fake_file_system.h"
#include "doubles/fake_growing_files.h"
#include "doubles/fake_outside_files.h"
#include "platform/fixed_calendar.h"
#include "platform/platform.h"
#include "platform/terminal_frame.h"
#include "run/report_run.h"
#include "support/fuzz_check.h"
#include "support/input_bytes.h"
#include "support/recording_display.h"
#include "support/recording_messages.h"
#include "support/reference_lines.h"
#include "support/scripted_keyboard.h"
#include "textio/error_number.h"

namespace tolvarek {
namespace {

constexpr std::string_view kSeparator = "\n~~~\n";
constexpr std::string_view kSettings = "C:\\TOLVAREK.DEF";
constexpr std::string_view kDateFile = "C:\\TOLVAREK.DTE";
constexpr std::string_view kWorkDirectory = "C:\\WORK";
constexpr std::string_view kLog = "C:\\WORK\\CALLERS.LOG";
constexpr std::string_view kArchive = "C:\\WORK\\CALLBACK.LOG";
constexpr std::string_view kBulletinDirectory = "C:\\BULL";
constexpr std::string_view kOldArchive = "an older archive\r\n";
constexpr CalendarDate kToday{1992, 3, 8};
constexpr std::string_view kTodayLine = "\"03-08-1992\"\r\n";
constexpr std::uint64_t kFreeSpaceUnit = 64;
// What ErrorText names a number that is no error of the program.
constexpr std::string_view kUnprintable = "Unprintable error";

constexpr DosFailure kFailures[] = {
    DosFailure::FileNotFound, DosFailure::PathNotFound,     DosFailure::TooManyOpenFiles,
    DosFailure::AccessDenied, DosFailure::SharingViolation, DosFailure::WriteProtected,
    DosFailure::UnknownUnit,  DosFailure::DriveNotReady,    DosFailure::UnknownMedium,
    DosFailure::WriteFault,   DosFailure::GeneralFailure,   DosFailure::InvalidDrive,
};
constexpr std::size_t kFailureChoices = std::size(kFailures) + 1;

struct Board {
  bool OnTerminal = false;
  bool NoSettings = false;
  bool NoDateFile = false;
  bool NoLog = false;
  bool NoBulletinDirectory = false;
  bool ReadOnlyLog = false;
  bool OldArchive = false;
  bool ReadOnlyOldArchive = false;
  std::string Settings;
  std::string DateFile;
  std::string Keys;
  std::string Log;
};

Board TakeBoard(InputBytes& input, std::uint8_t flags) {
  Board board;
  board.OnTerminal = (flags & 1) != 0;
  board.NoSettings = (flags & 2) != 0;
  board.NoDateFile = (flags & 4) != 0;
  board.NoLog = (flags & 8) != 0;
  board.NoBulletinDirectory = (flags & 16) != 0;
  board.ReadOnlyLog = (flags & 32) != 0;
  board.OldArchive = (flags & 64) != 0;
  board.ReadOnlyOldArchive = (flags & 128) != 0;
  board.Settings = input.TakeUpTo(kSeparator);
  board.DateFile = input.TakeUpTo(kSeparator);
  board.Keys = input.TakeUpTo(kSeparator);
  board.Log = input.Rest();
  return board;
}

void LayOut(const Board& board, FakeFileSystem& disk) {
  if (!board.NoSettings) disk.AddFile(kSettings, board.Settings);
  if (!board.NoDateFile) disk.AddFile(kDateFile, board.DateFile);
  disk.AddDirectory(kWorkDirectory);
  if (!board.NoLog) disk.AddFile(kLog, board.Log, board.ReadOnlyLog);
  if (board.OldArchive) disk.AddFile(kArchive, kOldArchive, board.ReadOnlyOldArchive);
  if (!board.NoBulletinDirectory) disk.AddDirectory(kBulletinDirectory);
}

// Whether the disk was told to refuse any operation.
bool PlanFailures(InputBytes& input, FakeFileSystem& disk) {
  bool refuses = false;
  const auto plan = [&](std::uint8_t choice, std::uint64_t first, std::uint64_t count) {
    const std::size_t kind = choice % kFailureChoices;
    if (kind == 0 || first == 0) return;
    disk.FailOperations(first, count, kFailures[kind - 1]);
    refuses = true;
  };
  const std::uint8_t firstKind = input.TakeByte();
  const std::uint8_t firstOperation = input.TakeByte();
  plan(firstKind, firstOperation, std::uint64_t{input.TakeByte()} + 1);
  const std::uint8_t secondKind = input.TakeByte();
  plan(secondKind, input.TakeByte(), 1);
  if (const std::uint8_t shortWrite = input.TakeByte(); shortWrite != 0) {
    disk.FailWithShortWrite(shortWrite);
  }
  if (const std::uint8_t freeSpace = input.TakeByte(); freeSpace != 0) {
    disk.SetFreeSpace(freeSpace * kFreeSpaceUnit);
  }
  return refuses;
}

constexpr bool ActsOnScreen(std::uint8_t code) {
  return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

// What the terminal receives must be cursor positions, the colour reset and glyphs: no control
// byte outside the sequences the display writes itself.
void CheckFrame(std::string_view frame) {
  std::size_t at = 0;
  while (at < frame.size()) {
    const auto byte = static_cast<std::uint8_t>(frame[at]);
    if (byte != 0x1b) {
      Expect(byte >= 0x20 && byte != 0x7f, "a control byte reaches the terminal");
      ++at;
      continue;
    }
    Expect(frame.substr(at, 2) == "\x1b[", "an escape that is not a control sequence");
    const std::size_t end = frame.find_first_not_of("0123456789;", at + 2);
    Expect(end != std::string_view::npos && (frame[end] == 'H' || frame[end] == 'm'),
           "a control sequence other than a cursor position or the colour reset");
    at = end + 1;
  }
}

// A display that checks every screen it is given. The terminal frame of a screen is checked when
// the screen holds a byte that no screen of the run held before: what reaches the terminal
// depends on nothing else, and a frame a screen would cost the run most of its time.
class CheckingDisplay : public RecordingDisplay {
 public:
  explicit CheckingDisplay(bool isStream) : RecordingDisplay(isStream) {}

  void ShowScreen(const ScreenImage& screen) override {
    bool newByte = false;
    for (const auto& row : screen.Cells) {
      for (const std::uint8_t cell : row) {
        Expect(!ActsOnScreen(cell), "a cell holds a code the console acts on");
        newByte = newByte || !bytesShown_.test(cell);
        bytesShown_.set(cell);
      }
    }
    Expect(screen.CursorRow >= 1 && screen.CursorRow <= kScreenRows && screen.CursorColumn >= 1 &&
               screen.CursorColumn <= kScreenColumns + 1,
           "the cursor is off the screen");
    if (newByte) CheckFrame(BuildFrame(ScreenImage{}, screen, kScreenRows, kScreenColumns, true));
    RecordingDisplay::ShowScreen(screen);
  }

 private:
  std::bitset<256> bytesShown_;
};

using DiskFiles = std::map<std::string, std::string>;

DiskFiles FilesOf(const FakeFileSystem& disk) {
  DiskFiles files;
  for (const std::string& name : disk.FileNames()) files[name] = *disk.Contents(name);
  return files;
}

std::optional<std::string> FileIn(const DiskFiles& files, std::string_view name) {
  const auto it = files.find(std::string(name));
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool WroteFileEndingIn(const DiskFiles& before, const DiskFiles& after, std::string_view end) {
  for (const auto& [name, bytes] : after) {
    if (name.ends_with(end) && FileIn(before, name) != bytes) return true;
  }
  return false;
}

bool IsBulletin(std::string_view name) {
  return name.ends_with(".CLR") || name.ends_with(".BBS");
}

// One run at a time: the lock file a run makes, empty, in the work folder the settings name.
bool IsLock(std::string_view name) {
  return name.ends_with("\\TOLVAREK.LCK");
}

// A bulletin or the date file is written as NAME.$$$ beside it, then renamed over it; a run
// ending before the rename deletes it, which a refusing disk may refuse as well.
bool IsReplacement(std::string_view name) {
  return name.ends_with(".$$$");
}

void CheckStatus(int status) {
  Expect(status == 0 || ErrorText(status) != kUnprintable,
         "the run ends with a status that is no known error number");
}

void CheckFiles(const Board& board, const DiskFiles& before, const DiskFiles& after, int status,
                bool diskRefused) {
  Expect(FileIn(after, kSettings) == FileIn(before, kSettings), "the settings file changed");

  const std::optional<std::string> date = FileIn(after, kDateFile);
  if (status == 0) {
    Expect(date == kTodayLine, "a completed run did not store today's date");
    Expect(WroteFileEndingIn(before, after, ".CLR") && WroteFileEndingIn(before, after, ".BBS"),
           "a completed run did not write both bulletins");
  } else {
    Expect(date == FileIn(before, kDateFile), "a run that ended early changed the date file");
  }

  if (!board.NoLog) {
    const std::optional<std::string> log = FileIn(after, kLog);
    if (log) {
      Expect(*log == board.Log, "the caller log changed");
    } else {
      Expect(FileIn(after, kArchive) == ReferenceArchive(board.Log),
             "the caller log is gone without all of it in CALLBACK.LOG");
    }
  }
  if (board.OldArchive && board.ReadOnlyOldArchive) {
    Expect(FileIn(after, kArchive) == kOldArchive, "a read-only old archive changed");
  }

  for (const auto& [name, bytes] : after) {
    if (before.contains(name) || IsBulletin(name) || name == kArchive) continue;
    if (IsLock(name)) {
      Expect(bytes.empty(), "the lock file holds something");
      continue;
    }
    Expect(IsReplacement(name) && diskRefused,
           "a run wrote a file it has no business with: " + name);
  }
}

void CheckRun(InputBytes& input) {
  const std::uint8_t flags = input.TakeByte();
  FakeFileSystem disk;
  const bool diskRefused = PlanFailures(input, disk);
  const Board board = TakeBoard(input, flags);
  LayOut(board, disk);
  const DiskFiles before = FilesOf(disk);

  CheckingDisplay display(!board.OnTerminal);
  ScriptedKeyboard keys(board.Keys);
  const FixedCalendar calendar(kToday);
  RecordingMessages messages;
  FakeOutsideFiles outside;
  FakeGrowingFiles growing;
  const int status =
      RunReport(Platform{disk, display, keys, calendar, messages, outside, growing}, OutputPaths{});

  CheckStatus(status);
  Expect(disk.OpenHandleCount() == 0, "a file is still open after the run");
  CheckFiles(board, before, FilesOf(disk), status, diskRefused);
}

}  // namespace
}  // namespace tolvarek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarek::InputBytes input(data, size);
  tolvarek::CheckRun(input);
  return 0;
}
