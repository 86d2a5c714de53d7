/*
 * Keeps up to 255 open text files in an array indexed by file number, where an empty slot means a
 * free number. Opening checks the name, gets a handle from the file system and stores it in an
 * entry as an InputFile or an OutputFile; later calls find the entry through EntryFor and pick the
 * mode with FileIn, which raises an error for the wrong one. The table closes the handles itself,
 * so CloseFile and AbandonFile copy the handle out before they drop the entry. Output waits in a
 * buffer until it is flushed, and a full disk during a write closes the file.
 */
#include "textio/file_table.h"

#include <array>
#include <optional>
#include <utility>
#include <variant>

#include "base/on_scope_end.h"
#include "platform/dos_failure.h"
#include "platform/dos_name.h"
#include "textio/error_number.h"
#include "textio/file_error.h"
#include "textio/file_name.h"
#include "textio/input_file.h"
#include "textio/input_reads.h"
#include "textio/named_files.h"
#include "textio/output_file.h"
#include "textio/wildcard.h"

namespace tolvarek {

// Defined here because the header only forward-declares InputFile and OutputFile; the table's
// destructor must stay in this file, where Entry is complete. Which alternative File holds is the
// file's mode.
struct FileTable::Entry {
  // The full name in the one spelling that tells whether two names are one file.
  std::string CanonicalName;
  std::variant<InputFile, OutputFile> File;
};

namespace {

// The number is its own index, so the array has 256 slots and slot 0 stays empty. Check InRange
// first: a negative number turns into a huge index.
std::size_t Slot(FileNumber number) {
  return static_cast<std::size_t>(number);
}

bool InRange(FileNumber number) {
  return number >= 1 && number <= kHighestFileNumber;
}

// The file of an entry in the mode an operation needs; wrongMode for the other one.
template <typename File, typename EntryType>
auto& FileIn(EntryType& entry, ErrorNumber wrongMode) {
  auto* file = std::get_if<File>(&entry.File);
  if (file == nullptr) Raise(wrongMode);
  return *file;
}

template <typename EntryType>
DosHandle HandleOf(const EntryType& entry) {
  return std::visit([](const auto& file) { return file.Handle(); }, entry.File);
}

// A block that the disk takes short closes the file and frees its number.
template <typename Write>
void AbandonOnDiskFull(FileTable& files, FileNumber number, Write&& write) {
  // Other errors leave the file open under its number, so the caller can try the write again.
  // After a full disk the entry is destroyed, and references into it must not be used.
  try {
    std::forward<Write>(write)();
  } catch (const ErrorCondition& error) {
    if (error.Number() == ErrorNumber::DiskFull) files.AbandonFile(number);
    throw;
  }
}

struct OutputHandle {
  DosHandle Handle = 0;
  bool Created = false;
};

OutputHandle OpenForOutput(DosFileSystem& fileSystem, const std::string& fullName) {
  try {
    // An existing file is opened as it is, so its old contents outlast the open; a missing file is
    // the one failure that leads on to Create.
    return {fileSystem.OpenExisting(fullName, DosAccess::Write), false};
  } catch (const DosFault& fault) {
    if (fault.Kind() != DosFailure::FileNotFound) {
      RaiseRefusal(FileOperation::OpenOutput, fault, fileSystem.HostPathOf(fullName));
    }
  }
  return {CallFileSystem(FileOperation::Create, fileSystem, fullName,
                         [&] { return fileSystem.Create(fullName); }),
          true};
}

// Releases the handle of a file that is being given up.
void ReleaseHandle(DosFileSystem& fileSystem, DosHandle handle) {
  // Failures are swallowed because this also runs from the table's destructor and while another
  // error is on its way.
  try {
    fileSystem.Close(handle);
  } catch (const DosFault&) {
    // A close that fails has released the handle all the same.
  }
}

// An open for output that fails after the file system opened the file leaves no trace: the
// handle goes, and so does a file that the open created.
void GiveUpOutput(DosFileSystem& fileSystem, const std::string& fullName,
                  const OutputHandle& output) {
  ReleaseHandle(fileSystem, output.Handle);
  // A file that was there before the open must survive the refusal.
  if (!output.Created) return;
  try {
    fileSystem.Remove(fullName);
  } catch (const DosFault&) {
    // An empty file is left; opening it again takes it as it is.
  }
}

// A file that may not be opened for output, told as the host's refusals are.
[[noreturn]] void RefuseOutput(std::string hostPath, std::string cause) {
  Raise(ErrorNumber::PathFileAccessError,
        HostDetail{std::move(hostPath), std::string(OperationWords(FileOperation::OpenOutput)),
                   std::move(cause)});
}

}  // namespace

// The file system must outlive the table, whose destructor still closes handles through it.
FileTable::FileTable(DosFileSystem& fileSystem) : fileSystem_(fileSystem) {}

FileTable::~FileTable() {
  for (FileNumber number = 1; number <= kHighestFileNumber; ++number) AbandonFile(number);
}

FileNumber FileTable::NextFreeFileNumber() const {
  for (FileNumber number = 1; number <= kHighestFileNumber; ++number) {
    if (!entries_[Slot(number)]) return number;
  }
  Raise(ErrorNumber::TooManyFiles);
}

void FileTable::OpenFile(std::string_view name, FileNumber number, FileMode mode) {
  // The order of the checks decides which error a doubly wrong call gets: A,B under number 0 is
  // refused for its name, not its number.
  if (name.empty()) Raise(ErrorNumber::BadFileNameOrNumber);
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  if (!InRange(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  if (entries_[Slot(number)]) Raise(ErrorNumber::FileAlreadyOpen);
  std::string canonicalName = CanonicalDosName(fullName);
  // Input skips this test, so one file may be open for input under several numbers.
  if (mode == FileMode::Output && IsOpenUnder(canonicalName)) {
    Raise(ErrorNumber::FileAlreadyOpen);
  }
  if (mode == FileMode::Input) {
    const DosHandle handle = CallFileSystem(FileOperation::OpenInput, fileSystem_, fullName, [&] {
      return fileSystem_.OpenExisting(fullName, DosAccess::Read);
    });
    entries_[Slot(number)] =
        std::make_unique<Entry>(Entry{std::move(canonicalName), InputFile(fileSystem_, handle)});
  } else {
    const OutputHandle output = OpenForOutput(fileSystem_, fullName);
    // The comparison with the files being read needs an open handle, so it comes after the open;
    // if it throws, the guard closes the handle and removes a file just created.
    OnScopeEnd giveUp([&] { GiveUpOutput(fileSystem_, fullName, output); });
    RefuseOutputOverReadFile(output.Handle);
    // The guard must let go before the table takes the handle, or it would close a file in use.
    giveUp.Dismiss();
    entries_[Slot(number)] = std::make_unique<Entry>(
        Entry{std::move(canonicalName), OutputFile(fileSystem_, output.Handle)});
  }
}

void FileTable::CloseFile(FileNumber number) {
  if (!IsOpen(number)) return;
  Entry& entry = *entries_[Slot(number)];
  FileOperation operation = FileOperation::Read;
  if (auto* output = std::get_if<OutputFile>(&entry.File)) {
    // If the flush fails for another reason than a full disk, the entry and its buffer stay, so
    // the close can be made again.
    AbandonOnDiskFull(*this, number, [&] { output->Flush(); });
    operation = FileOperation::Write;
  }
  // The handle is released even when its close fails, so the number is freed first.
  const DosHandle handle = HandleOf(entry);
  entries_[Slot(number)].reset();
  CallFileSystem(operation, fileSystem_, handle, [&] { fileSystem_.Close(handle); });
}

// Takes over a handle that is already open. Both checks come before the entry is made, so when one
// of them raises, the handle is still the caller's. The name is not checked here and has to be a
// full name already.
void FileTable::AdoptOutputFile(std::string_view fullName, FileNumber number, DosHandle handle) {
  if (!InRange(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  if (entries_[Slot(number)]) Raise(ErrorNumber::FileAlreadyOpen);
  entries_[Slot(number)] =
      std::make_unique<Entry>(Entry{CanonicalDosName(fullName), OutputFile(fileSystem_, handle)});
}

bool FileTable::AtEndOfFile(FileNumber number) {
  return AtEndOfInput(FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode));
}

void FileTable::ReadLine(FileNumber number, std::string& line) {
  // Reads from an output file raise InputPastEndOfFile, unlike AtEndOfFile, which raises
  // BadFileMode for the same mistake.
  ReadLineOfInput(FileIn<InputFile>(EntryFor(number), ErrorNumber::InputPastEndOfFile), line,
                  lineScratch_);
}

std::string FileTable::ReadTextField(FileNumber number) {
  return ReadTextFieldOfInput(FileIn<InputFile>(EntryFor(number), ErrorNumber::InputPastEndOfFile));
}

std::int16_t FileTable::ReadIntegerField(FileNumber number) {
  return ReadIntegerFieldOfInput(
      FileIn<InputFile>(EntryFor(number), ErrorNumber::InputPastEndOfFile));
}

FileLineEnds FileTable::LineEndsOf(FileNumber number) const {
  return FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode).LineEndsRead();
}

void FileTable::DeleteFiles(std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Allowed, fileSystem_);
  const std::string directory(DirectoryPart(fullName));
  const std::string_view pattern = LastComponent(fullName);
  const std::vector<std::string> names =
      CallFileSystem(FileOperation::Delete, fileSystem_, directory,
                     [&] { return fileSystem_.ListNormalFiles(directory); });
  bool matched = false;
  // The names were listed before the first removal. A refusal part of the way stops the loop, and
  // files already removed stay removed.
  for (const std::string& fileName : names) {
    if (!MatchesWildcard(pattern, fileName)) continue;
    matched = true;
    const std::string target = directory + fileName;
    if (IsOpenUnder(CanonicalDosName(target))) Raise(ErrorNumber::FileAlreadyOpen);
    CallFileSystem(FileOperation::Delete, fileSystem_, target, [&] { fileSystem_.Remove(target); });
  }
  if (!matched) Raise(ErrorNumber::FileNotFound);
}

void FileTable::CommitFile(FileNumber number) {
  OutputFile& file = FileIn<OutputFile>(EntryFor(number), ErrorNumber::BadFileMode);
  // The buffer goes out first, since Commit can secure only what the file system has been given.
  AbandonOnDiskFull(*this, number, [&] { file.Flush(); });
  CallFileSystem(FileOperation::Write, fileSystem_, file.Handle(),
                 [&] { fileSystem_.Commit(file.Handle()); });
}

std::string FileTable::RenameFile(std::string_view from, std::string_view to) {
  const std::string fromName = CheckFileName(from, Wildcards::Refused, fileSystem_);
  const std::string toName = CheckFileName(to, Wildcards::Refused, fileSystem_);
  if (IsOpenUnder(CanonicalDosName(fromName)) || IsOpenUnder(CanonicalDosName(toName))) {
    Raise(ErrorNumber::FileAlreadyOpen);
  }
  try {
    return fileSystem_.Rename(fromName, toName);
  } catch (const DosFault& fault) {
    Raise(FileErrorNumber(FileOperation::Rename, fault.Kind()),
          HostDetail{fileSystem_.HostPathOf(fromName),
                     std::string(OperationWords(FileOperation::Rename)) + " to " +
                         fileSystem_.HostPathOf(toName),
                     std::string(fault.Cause())});
  }
}

void FileTable::MakeDirectory(std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  CallFileSystem(FileOperation::Create, fileSystem_, fullName,
                 [&] { fileSystem_.MakeDirectory(fullName); });
  // The new directory's entry lies in its parent, so it is the parent that is committed.
  CommitDirectoryOf(fileSystem_, fullName);
}

void FileTable::CloseAll() {
  std::optional<ErrorCondition> firstFailure;
  for (FileNumber number = 1; number <= kHighestFileNumber; ++number) {
    try {
      CloseFile(number);
    } catch (const ErrorCondition& failure) {
      if (!firstFailure) firstFailure = failure;
      // A failed flush can leave the number open; its unwritten bytes are given up here. For a
      // number that CloseFile already freed this does nothing.
      AbandonFile(number);
    }
  }
  if (firstFailure) throw *firstFailure;
}

void FileTable::AbandonFile(FileNumber number) {
  if (!IsOpen(number)) return;
  const DosHandle handle = HandleOf(*entries_[Slot(number)]);
  entries_[Slot(number)].reset();
  ReleaseHandle(fileSystem_, handle);
}

InputMark FileTable::MarkInput(FileNumber number) const {
  return FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode).Mark();
}

void FileTable::RestoreInput(FileNumber number, const InputMark& mark) {
  // Called while a failed statement unwinds: a number that is no open input file is left alone.
  if (!IsOpen(number)) return;
  if (auto* input = std::get_if<InputFile>(&entries_[Slot(number)]->File)) input->Restore(mark);
}

std::uint8_t FileTable::OutputColumn(FileNumber number) const {
  return FileIn<OutputFile>(EntryFor(number), ErrorNumber::BadFileMode).PrintColumn();
}

void FileTable::WriteStatement(FileNumber number, std::string_view bytes,
                               std::uint8_t columnAfter) {
  OutputFile& file = FileIn<OutputFile>(EntryFor(number), ErrorNumber::BadFileMode);
  AbandonOnDiskFull(*this, number, [&] { file.AppendStatement(bytes); });
  // Set only once the bytes are taken, so a statement that failed keeps the old column for its
  // retry.
  file.SetPrintColumn(columnAfter);
}

TextEncoding FileTable::TakeByteOrderMark(FileNumber number) {
  return TakeByteOrderMarkOfInput(FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode));
}

std::string FileTable::HostPathOfFile(FileNumber number) const {
  return fileSystem_.HostPathOfOpenFile(HandleOf(EntryFor(number)));
}

bool FileTable::IsOpenUnderName(std::string_view name) const {
  // A name the check refuses raises its error rather than giving false.
  return IsOpenUnder(CanonicalDosName(CheckFileName(name, Wildcards::Refused, fileSystem_)));
}

bool FileTable::IsOpen(FileNumber number) const {
  return InRange(number) && entries_[Slot(number)] != nullptr;
}

// The reference dies with the entry, when the number is closed or abandoned.
FileTable::Entry& FileTable::EntryFor(FileNumber number) {
  if (!IsOpen(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  return *entries_[Slot(number)];
}

const FileTable::Entry& FileTable::EntryFor(FileNumber number) const {
  if (!IsOpen(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  return *entries_[Slot(number)];
}

void FileTable::RefuseOutputOverReadFile(DosHandle output) {
  const auto identityOf = [&](DosHandle handle) {
    return CallFileSystem(FileOperation::OpenOutput, fileSystem_, handle,
                          [&] { return fileSystem_.FactsOf(handle).Identity; });
  };
  // Names cannot show that a link leads to a file being read, so identities taken from the open
  // handles are compared. Files open for output are passed over.
  const DosFileIdentity written = identityOf(output);
  for (const auto& entry : entries_) {
    if (!entry || !std::holds_alternative<InputFile>(entry->File)) continue;
    const DosHandle input = HandleOf(*entry);
    if (identityOf(input) == written) {
      RefuseOutput(fileSystem_.HostPathOfOpenFile(output),
                   "the file is " + fileSystem_.HostPathOfOpenFile(input) +
                       " under another name, which is being read");
    }
  }
}

bool FileTable::IsOpenUnder(std::string_view canonicalName) const {
  for (const auto& entry : entries_) {
    // Compares letter for letter, so the argument must come from CanonicalDosName as the stored
    // names do.
    if (entry && entry->CanonicalName == canonicalName) return true;
  }
  return false;
}

}  // namespace tolvarek
