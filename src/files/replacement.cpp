#include "files/replacement.h"

#include <chrono>
#include <thread>

#include "textio/error_number.h"
#include "textio/replacement_messages.h"

namespace tolvarek {

namespace {

// How long a file that another program holds open is waited for before it is written in place:
// a node that shows a bulletin to a caller lets it go within seconds.
constexpr int kTriesWhileHeld = 12;
constexpr std::chrono::milliseconds kPauseWhileHeld{250};

}  // namespace

Replacement::Replacement(FileTable& files, StatementRunner& runner, std::string_view name,
                         const ReplacementSites& sites, std::vector<std::string>& messages,
                         WritingInPlace inPlace)
    : files_(files),
      runner_(runner),
      name_(name),
      sites_(sites),
      messages_(messages),
      inPlace_(inPlace) {}

Replacement::~Replacement() {
  if (opened_) GiveUp();
}

void Replacement::Prepare(const Writer& write) {
  file_ = files_.NextFreeFileNumber();
  Track(sites_.Open, [&] {
    opened_ = files_.OpenReplacement(name_, file_, inPlace_ == WritingInPlace::Allowed);
  });
  for (const std::string& leftover : opened_->LeftoversRemoved)
    messages_.push_back(LeftoverRemovedMessage(leftover));
  if (opened_->Way == DosReplacementWay::InPlaceFolderRefuses)
    messages_.push_back(WrittenInPlaceMessage(files_.HostPathOfName(name_)));
  if (opened_->Way == DosReplacementWay::Replaced) WriteFile(write);
}

void Replacement::Finish(const Writer& write) {
  if (opened_->Way != DosReplacementWay::Replaced) WriteFile(write);
  if (!PutInPlace()) {
    GiveUp();
    Track(sites_.Open, [&] { files_.OpenFile(name_, file_, FileMode::Output); });
    WriteFile(write);
    messages_.push_back(files_.HostPathOfName(name_) +
                        ": held open by another program, so it was written in place rather than "
                        "replaced");
  }
  opened_.reset();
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

bool Replacement::PutInPlace() {
  bool held = false;
  runner_.Run(sites_.Rename, [&] {
    for (int tries = 1;; ++tries) {
      try {
        const std::string notKept = files_.FinishReplacement(opened_->Ticket, name_);
        if (!notKept.empty())
          messages_.push_back(NotKeptMessage(files_.HostPathOfName(name_), notKept));
        break;
      } catch (const ErrorCondition& failure) {
        const bool mayWait = inPlace_ == WritingInPlace::Allowed &&
                             failure.Number() == ErrorNumber::PermissionDenied;
        if (!mayWait) throw;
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
void Replacement::GiveUp() {
  if (fileOpen_) files_.AbandonFile(file_);
  fileOpen_ = false;
  files_.AbandonReplacement(opened_->Ticket);
  opened_.reset();
}

void WriteReplacement(FileTable& files, StatementRunner& runner, std::string_view name,
                      const ReplacementSites& sites, std::vector<std::string>& messages,
                      WritingInPlace inPlace, const Replacement::Writer& write) {
  Replacement replacement(files, runner, name, sites, messages, inPlace);
  replacement.Prepare(write);
  replacement.Finish(write);
}

}  // namespace tolvarek
