#include "files/replacement.h"

#include <chrono>
#include <thread>

#include "base/on_scope_end.h"
#include "textio/error_number.h"
#include "textio/file_error.h"
#include "textio/file_name.h"
#include "textio/named_files.h"
#include "textio/replacement_messages.h"

namespace tolvarek {

namespace {

// How long a file that another program holds open is waited for before it is written in place:
// a node that shows a bulletin to a caller lets it go within seconds.
constexpr int kTriesWhileHeld = 12;
constexpr std::chrono::milliseconds kPauseWhileHeld{250};

// A file that may not be replaced, told as the host's refusals are.
[[noreturn]] void RefuseReplacement(std::string hostPath, std::string cause) {
  Raise(ErrorNumber::PathFileAccessError,
        HostDetail{std::move(hostPath), std::string(OperationWords(FileOperation::OpenOutput)),
                   std::move(cause)});
}

}  // namespace

Replacement::Replacement(const RunContext& run, std::string_view name,
                         const ReplacementSites& sites, WritingInPlace inPlace)
    : run_(run), name_(name), sites_(sites), inPlace_(inPlace) {}

Replacement::~Replacement() {
  if (opened_) GiveUp();
}

void Replacement::Prepare(const Writer& write) {
  file_ = run_.Files.NextFreeFileNumber();
  Track(sites_.Open, [&] { opened_ = Open(); });
  for (const std::string& leftover : opened_->LeftoversRemoved)
    run_.ErrorLines.push_back(LeftoverRemovedMessage(leftover));
  if (opened_->Way == DosReplacementWay::InPlaceFolderRefuses)
    run_.ErrorLines.push_back(
        WrittenInPlaceMessage(HostPathOfName(run_.Files.FileSystem(), name_)));
  if (opened_->Way == DosReplacementWay::Replaced) WriteFile(write);
}

void Replacement::Finish(const Writer& write) {
  if (opened_->Way != DosReplacementWay::Replaced) WriteFile(write);
  if (!PutInPlace()) {
    GiveUp();
    Track(sites_.Open, [&] { run_.Files.OpenFile(name_, file_, FileMode::Output); });
    WriteFile(write);
    run_.ErrorLines.push_back(HostPathOfName(run_.Files.FileSystem(), name_) +
                              ": held open by another program, so it was written in place "
                              "rather than replaced");
  }
  opened_.reset();
}

// Whether the file is open is what the table says after each try of a statement that opens or
// closes it: a close that fails has freed the number all the same, for another file to take.
void Replacement::Track(const StatementSite& site, const std::function<void()>& openOrClose) {
  run_.Runner.Run(site, [&] {
    OnScopeEnd tell([&] { fileOpen_ = run_.Files.IsOpen(file_); });
    openOrClose();
  });
}

// A missing directory is refused before anything, so that the sysop is told the name of the file
// itself; what the file is, and that it is not a file being read under another name, before the
// file system begins.
DosReplacement Replacement::Open() {
  DosFileSystem& fileSystem = run_.Files.FileSystem();
  if (name_.empty()) Raise(ErrorNumber::BadFileNameOrNumber);
  const std::string fullName = CheckFileName(name_, Wildcards::Refused, fileSystem);
  if (run_.Files.IsOpen(file_) || run_.Files.IsOpenUnderName(fullName))
    Raise(ErrorNumber::FileAlreadyOpen);
  RefuseWhatCannotBeReplaced(fileSystem, fullName);
  const DosReplacement started = CallFileSystem(FileOperation::Create, fileSystem, fullName, [&] {
    return fileSystem.BeginReplacement(fullName, inPlace_ == WritingInPlace::Allowed);
  });
  OnScopeEnd giveUp([&] { fileSystem.AbandonReplacement(started.Handle); });
  run_.Files.AdoptOutputFile(fullName, file_, started.Handle);
  giveUp.Dismiss();
  return started;
}

void Replacement::WriteFile(const Writer& write) {
  write(file_);
  run_.Runner.Run(sites_.Commit, [&] { run_.Files.CommitFile(file_); });
  fileOpen_ = run_.Files.IsOpen(file_);
  Track(sites_.Close, [&] { run_.Files.CloseFile(file_); });
}

bool Replacement::PutInPlace() {
  DosFileSystem& fileSystem = run_.Files.FileSystem();
  const std::string fullName = CheckFileName(name_, Wildcards::Refused, fileSystem);
  bool held = false;
  run_.Runner.Run(sites_.Rename, [&] {
    for (int tries = 1;; ++tries) {
      try {
        const std::string notKept =
            CallFileSystem(FileOperation::Rename, fileSystem, fullName,
                           [&] { return fileSystem.FinishReplacement(opened_->Handle); });
        if (!notKept.empty())
          run_.ErrorLines.push_back(NotKeptMessage(fileSystem.HostPathOf(fullName), notKept));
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
  if (fileOpen_) run_.Files.AbandonFile(file_);
  fileOpen_ = false;
  run_.Files.FileSystem().AbandonReplacement(opened_->Handle);
  opened_.reset();
}

void RefuseWhatCannotBeReplaced(DosFileSystem& fileSystem, const std::string& fullName) {
  const std::optional<DosFileFacts> replaced = FactsOfFileToWrite(fileSystem, fullName);
  if (replaced && replaced->Kind == DosEntryKind::Directory)
    RefuseReplacement(fileSystem.HostPathOf(fullName), "it is a directory");
  if (replaced && replaced->Kind == DosEntryKind::NotAFile)
    RefuseReplacement(fileSystem.HostPathOf(fullName), "not a regular file");
  if (replaced && replaced->ReadOnly)
    RefuseReplacement(fileSystem.HostPathOf(fullName),
                      "the file has no write permission (read-only)");
}

void WriteReplacement(const RunContext& run, std::string_view name, const ReplacementSites& sites,
                      WritingInPlace inPlace, const Replacement::Writer& write) {
  Replacement replacement(run, name, sites, inPlace);
  replacement.Prepare(write);
  replacement.Finish(write);
}

}  // namespace tolvarek
