#include "files/replacement.h"

#include <chrono>
#include <thread>

#include "textio/error_number.h"

namespace tolvarek {

namespace {

// How long a file that another program holds open is waited for before it is written in place:
// a node that shows a bulletin to a caller lets it go within seconds.
constexpr int kTriesWhileHeld = 12;
constexpr std::chrono::milliseconds kPauseWhileHeld{250};

std::string LeftoverRemoved(const std::string& hostPath) {
  return hostPath +
         ": something was left at this scratch name of the program; it was removed (as a name: "
         "a link there goes, not the file it points to)";
}

}  // namespace

Replacement::Replacement(FileTable& files, StatementRunner& runner, std::string_view name,
                         const ReplacementSites& sites, std::vector<std::string>& messages)
    : files_(files), runner_(runner), name_(name), sites_(sites), messages_(messages) {}

Replacement::~Replacement() {
  if (!pending_) return;
  if (scratch_) {
    GiveUpScratch();
  } else if (fileOpen_) {
    files_.AbandonFile(file_);
  }
}

void Replacement::Prepare(const Writer& write) {
  file_ = files_.NextFreeFileNumber();
  runner_.Run(sites_.Open, [&] { scratch_ = files_.ScratchNameFor(name_); });
  pending_ = true;
  if (!scratch_) {
    Track(sites_.Open, [&] { files_.OpenFile(name_, file_, FileMode::Output); });
    return;
  }
  bool cleared = false;
  runner_.Run(sites_.Open, [&] { cleared = files_.ClearScratch(*scratch_); });
  if (cleared) messages_.push_back(LeftoverRemoved(files_.HostPathOfName(*scratch_)));
  Track(sites_.Open, [&] { files_.OpenScratch(*scratch_, file_); });
  WriteFile(write);
}

void Replacement::Finish(const Writer& write, WhenHeld whenHeld) {
  if (!scratch_) {
    WriteFile(write);
  } else if (!RenameOver(whenHeld)) {
    Track(sites_.Open, [&] { files_.OpenFile(name_, file_, FileMode::Output); });
    WriteFile(write);
    GiveUpScratch();
    messages_.push_back(files_.HostPathOfName(name_) +
                        ": held open by another program, so it was written in place rather than "
                        "replaced");
  }
  pending_ = false;
}

// Whether the file is open is what the table says after each try of a statement that opens or
// closes it: a close that fails has freed the number all the same, for another file to take.
void Replacement::Track(const StatementSite& site, const std::function<void()>& openOrClose) {
  runner_.Run(site, [&] {
    try {
      openOrClose();
    } catch (...) {
      fileOpen_ = files_.IsOpen(file_);
      throw;
    }
    fileOpen_ = files_.IsOpen(file_);
  });
}

void Replacement::WriteFile(const Writer& write) {
  write(file_);
  runner_.Run(sites_.Commit, [&] { files_.CommitFile(file_); });
  fileOpen_ = files_.IsOpen(file_);
  Track(sites_.Close, [&] { files_.CloseFile(file_); });
}

bool Replacement::RenameOver(WhenHeld whenHeld) {
  bool held = false;
  runner_.Run(sites_.Rename, [&] {
    for (int tries = 1;; ++tries) {
      try {
        const std::string notKept = files_.RenameFile(*scratch_, name_);
        if (!notKept.empty())
          messages_.push_back(files_.HostPathOfName(name_) + ": replaced, but " + notKept);
        break;
      } catch (const ErrorCondition& failure) {
        if (whenHeld == WhenHeld::Fail || failure.Number() != ErrorNumber::PermissionDenied) throw;
        if (tries == kTriesWhileHeld) {
          held = true;
          return;
        }
      }
      std::this_thread::sleep_for(kPauseWhileHeld);
    }
  });
  return !held;
}

// Nothing more can be done on the way out: a scratch file that cannot be removed now is removed
// by the next run.
void Replacement::GiveUpScratch() {
  if (fileOpen_) files_.AbandonFile(file_);
  fileOpen_ = false;
  try {
    files_.DeleteFiles(*scratch_);
  } catch (const ErrorCondition&) {
  }
}

void WriteReplacement(FileTable& files, StatementRunner& runner, std::string_view name,
                      const ReplacementSites& sites, std::vector<std::string>& messages,
                      const Replacement::Writer& write, Replacement::WhenHeld whenHeld) {
  Replacement replacement(files, runner, name, sites, messages);
  replacement.Prepare(write);
  replacement.Finish(write, whenHeld);
}

}  // namespace tolvarek
