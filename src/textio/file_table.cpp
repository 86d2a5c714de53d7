#include "textio/file_table.h"

#include <array>
#include <optional>
#include <utility>
#include <variant>

#include "platform/cp437.h"
#include "platform/dos_failure.h"
#include "platform/dos_name.h"
#include "textio/error_number.h"
#include "textio/field_reader.h"
#include "textio/file_error.h"
#include "textio/file_name.h"
#include "textio/input_file.h"
#include "textio/line_reader.h"
#include "textio/output_file.h"
#include "textio/wildcard.h"

namespace tolvarek {

struct FileTable::Entry {
  // The full name in the one spelling that tells whether two names are one file.
  std::string CanonicalName;
  std::variant<InputFile, OutputFile> File;
};

namespace {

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

// A read that fails leaves the file where it stood.
template <typename Read>
decltype(auto) Atomically(InputFile& file, Read&& read) {
  const InputMark mark = file.Mark();
  try {
    return std::forward<Read>(read)();
  } catch (...) {
    file.Restore(mark);
    throw;
  }
}

enum class ReadKind { Line, Field };

// What the sysop is told of a failure that a read found in a file's bytes: where it is.
std::string ReadFailureCause(ErrorNumber number, ReadKind kind, const InputFile& file) {
  const std::string offset = std::to_string(file.Mark().Offset);
  switch (number) {
    case ErrorNumber::IllegalFunctionCall:
      if (kind == ReadKind::Line) {
        return "line " + std::to_string(file.LinesTaken() + 1) + ", at byte offset " + offset +
               ", is longer than 32,767 characters";
      }
      return "the field at byte offset " + offset + " is longer than 32,767 characters";
    case ErrorNumber::InputPastEndOfFile:
      return "the file ends before the value being read";
    case ErrorNumber::Overflow:
      return "the number at byte offset " + offset + " is beyond -32768 to 32767";
    case ErrorNumber::TypeMismatch:
      return "the number at byte offset " + offset + " does not suit its type mark";
    default:
      return {};
  }
}

// A read that fails leaves the file where it stood, and one that failed on the file's bytes
// rather than on the disk says where.
template <typename Read>
decltype(auto) ReadAtomically(const DosFileSystem& fileSystem, InputFile& file, ReadKind kind,
                              Read&& read) {
  try {
    return Atomically(file, std::forward<Read>(read));
  } catch (const ErrorCondition& failure) {
    std::string cause =
        failure.Detail() ? std::string() : ReadFailureCause(failure.Number(), kind, file);
    if (cause.empty()) throw;
    Raise(failure.Number(),
          HostDetail{fileSystem.HostPathOfOpenFile(file.Handle()),
                     std::string(OperationWords(FileOperation::Read)), std::move(cause)});
  }
}

// A block that the disk takes short closes the file and frees its number.
template <typename Write>
void AbandonOnDiskFull(FileTable& files, FileNumber number, Write&& write) {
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
  if (!output.Created) return;
  try {
    fileSystem.Remove(fullName);
  } catch (const DosFault&) {
    // An empty file is left; opening it again takes it as it is.
  }
}

// A missing directory is refused, naming the folder (where a file is to be saved), or means that
// there is no file.
enum class MissingDirectory { MeansNoFile, IsRefused };

// The facts of the file a full name reaches, nothing when there is none; another refusal is the
// error number it has in the operation.
std::optional<DosFileFacts> FactsOfFullName(DosFileSystem& fileSystem, const std::string& fullName,
                                            FileOperation operation, MissingDirectory missing) {
  try {
    return fileSystem.FactsOf(fullName);
  } catch (const DosFault& fault) {
    if (fault.Kind() == DosFailure::FileNotFound) return std::nullopt;
    if (fault.Kind() != DosFailure::PathNotFound) {
      RaiseRefusal(operation, fault, fileSystem.HostPathOf(fullName));
    }
    if (missing == MissingDirectory::MeansNoFile) return std::nullopt;
    Raise(ErrorNumber::PathNotFound,
          HostDetail{fileSystem.HostPathOf(std::string(DirectoryPart(fullName))),
                     "cannot save " + Cp437ToUtf8(LastComponent(fullName)) + " in this folder",
                     std::string(fault.Cause())});
  }
}

// A file that may not be opened for output, told as the host's refusals are.
[[noreturn]] void RefuseOutput(std::string hostPath, std::string cause) {
  Raise(ErrorNumber::PathFileAccessError,
        HostDetail{std::move(hostPath), std::string(OperationWords(FileOperation::OpenOutput)),
                   std::move(cause)});
}

}  // namespace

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
  if (name.empty()) Raise(ErrorNumber::BadFileNameOrNumber);
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  if (!InRange(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  if (entries_[Slot(number)]) Raise(ErrorNumber::FileAlreadyOpen);
  std::string canonicalName = CanonicalDosName(fullName);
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
    try {
      const DosFileIdentity written =
          CallFileSystem(FileOperation::OpenOutput, fileSystem_, output.Handle,
                         [&] { return fileSystem_.FactsOf(output.Handle).Identity; });
      RefuseOutputOverReadFile(written, fileSystem_.HostPathOfOpenFile(output.Handle));
    } catch (...) {
      GiveUpOutput(fileSystem_, fullName, output);
      throw;
    }
    entries_[Slot(number)] = std::make_unique<Entry>(
        Entry{std::move(canonicalName), OutputFile(fileSystem_, output.Handle)});
  }
}

void FileTable::CloseFile(FileNumber number) {
  if (!IsOpen(number)) return;
  Entry& entry = *entries_[Slot(number)];
  FileOperation operation = FileOperation::Read;
  if (auto* output = std::get_if<OutputFile>(&entry.File)) {
    AbandonOnDiskFull(*this, number, [&] { output->Flush(); });
    operation = FileOperation::Write;
  }
  // The handle is released even when its close fails, so the number is freed first.
  const DosHandle handle = HandleOf(entry);
  entries_[Slot(number)].reset();
  CallFileSystem(operation, fileSystem_, handle, [&] { fileSystem_.Close(handle); });
}

bool FileTable::AtEndOfFile(FileNumber number) {
  InputFile& file = FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode);
  return Atomically(file, [&] { return file.Peek() == kEndOfFile; });
}

void FileTable::ReadLine(FileNumber number, std::string& line) {
  InputFile& file = FileIn<InputFile>(EntryFor(number), ErrorNumber::InputPastEndOfFile);
  const bool ownLineCopy = ReadAtomically(fileSystem_, file, ReadKind::Line,
                                          [&] { return ReadInputLine(file, lineScratch_); });
  if (!ownLineCopy) file.LoseOwnLineCopy();
  line.swap(lineScratch_);
}

InputFile& FileTable::InputOf(FileNumber number) {
  return FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode);
}

const InputFile& FileTable::InputOf(FileNumber number) const {
  return FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode);
}

std::string FileTable::ReadTextField(FileNumber number) {
  InputFile& file = FileIn<InputFile>(EntryFor(number), ErrorNumber::InputPastEndOfFile);
  std::string field =
      ReadAtomically(fileSystem_, file, ReadKind::Field, [&] { return ReadInputTextField(file); });
  file.LoseOwnLineCopy();
  return field;
}

std::int16_t FileTable::ReadIntegerField(FileNumber number) {
  InputFile& file = FileIn<InputFile>(EntryFor(number), ErrorNumber::InputPastEndOfFile);
  const std::int16_t field = ReadAtomically(fileSystem_, file, ReadKind::Field,
                                            [&] { return ReadInputIntegerField(file); });
  file.LoseOwnLineCopy();
  return field;
}

void FileTable::DeleteFiles(std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Allowed, fileSystem_);
  const std::string directory(DirectoryPart(fullName));
  const std::string_view pattern = LastComponent(fullName);
  const std::vector<std::string> names =
      CallFileSystem(FileOperation::Delete, fileSystem_, directory,
                     [&] { return fileSystem_.ListNormalFiles(directory); });
  bool matched = false;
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

void FileTable::CommitDirectoryOf(std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  const std::string directory(DirectoryPart(fullName));
  CallFileSystem(FileOperation::Write, fileSystem_, directory,
                 [&] { fileSystem_.CommitDirectory(directory); });
}

FileTable::OpenedReplacement FileTable::OpenReplacement(std::string_view name, FileNumber number,
                                                        bool mayWriteInPlace) {
  if (name.empty()) Raise(ErrorNumber::BadFileNameOrNumber);
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  if (!InRange(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  if (entries_[Slot(number)]) Raise(ErrorNumber::FileAlreadyOpen);
  std::string canonicalName = CanonicalDosName(fullName);
  if (IsOpenUnder(canonicalName)) Raise(ErrorNumber::FileAlreadyOpen);
  // A missing directory is refused here, so that the sysop is told the name of the file itself.
  const std::optional<DosFileFacts> replaced = FactsOfFullName(
      fileSystem_, fullName, FileOperation::OpenOutput, MissingDirectory::IsRefused);
  if (replaced && replaced->Kind == DosEntryKind::Directory) {
    RefuseOutput(fileSystem_.HostPathOf(fullName), "it is a directory");
  }
  if (replaced && replaced->Kind == DosEntryKind::NotAFile) {
    RefuseOutput(fileSystem_.HostPathOf(fullName), "not a regular file");
  }
  if (replaced && replaced->ReadOnly) {
    RefuseOutput(fileSystem_.HostPathOf(fullName), "the file has no write permission (read-only)");
  }
  const DosFilePlace place = CallFileSystem(FileOperation::Create, fileSystem_, fullName,
                                            [&] { return fileSystem_.PlaceOf(fullName); });
  if (place.File) RefuseOutputOverReadFile(*place.File, fileSystem_.HostPathOf(fullName));
  const DosReplacement started =
      CallFileSystem(FileOperation::Create, fileSystem_, fullName,
                     [&] { return fileSystem_.BeginReplacement(fullName, mayWriteInPlace); });
  try {
    entries_[Slot(number)] = std::make_unique<Entry>(
        Entry{std::move(canonicalName), OutputFile(fileSystem_, started.Handle)});
  } catch (...) {
    fileSystem_.AbandonReplacement(started.Handle);
    throw;
  }
  return {started.Handle, started.Way, started.LeftoversRemoved};
}

std::string FileTable::FinishReplacement(DosHandle ticket, std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  return CallFileSystem(FileOperation::Rename, fileSystem_, fullName,
                        [&] { return fileSystem_.FinishReplacement(ticket); });
}

void FileTable::AbandonReplacement(DosHandle ticket) {
  fileSystem_.AbandonReplacement(ticket);
}

DosFilePlace FileTable::PlaceOf(std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  return CallFileSystem(FileOperation::OpenInput, fileSystem_, fullName,
                        [&] { return fileSystem_.PlaceOf(fullName); });
}

void FileTable::ProtectFromOutput(std::string_view name) {
  try {
    protectedName_ = CheckFileName(name, Wildcards::Refused, fileSystem_);
  } catch (const ErrorCondition&) {
    protectedName_.reset();
  }
}

DosFileFacts FileTable::FactsOfOpenFile(FileNumber number) {
  const DosHandle handle = HandleOf(EntryFor(number));
  return CallFileSystem(FileOperation::Read, fileSystem_, handle,
                        [&] { return fileSystem_.FactsOf(handle); });
}

std::optional<DosFileFacts> FileTable::FactsOfFile(std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
  return FactsOfFullName(fileSystem_, fullName, FileOperation::OpenInput,
                         MissingDirectory::MeansNoFile);
}

void FileTable::CloseAll() {
  std::optional<ErrorCondition> firstFailure;
  for (FileNumber number = 1; number <= kHighestFileNumber; ++number) {
    try {
      CloseFile(number);
    } catch (const ErrorCondition& failure) {
      if (!firstFailure) firstFailure = failure;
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
  file.SetPrintColumn(columnAfter);
}

bool FileTable::SkipByteOrderMark(FileNumber number) {
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  InputFile& file = FileIn<InputFile>(EntryFor(number), ErrorNumber::BadFileMode);
  if (file.Mark().Offset != 0) return false;
  return Atomically(file, [&] {
    file.Peek();
    if (!file.InBuffer().starts_with(kByteOrderMark)) return false;
    file.Advance(kByteOrderMark.size());
    file.LoseOwnLineCopy();
    return true;
  });
}

std::string FileTable::HostPathOf(FileNumber number) const {
  return fileSystem_.HostPathOfOpenFile(HandleOf(EntryFor(number)));
}

std::string FileTable::HostPathOfName(std::string_view name) const {
  try {
    return fileSystem_.HostPathOf(CheckFileName(name, Wildcards::Refused, fileSystem_));
  } catch (const ErrorCondition&) {
    return Cp437ToUtf8(name);
  }
}

bool FileTable::IsOpen(FileNumber number) const {
  return InRange(number) && entries_[Slot(number)] != nullptr;
}

FileTable::Entry& FileTable::EntryFor(FileNumber number) {
  if (!IsOpen(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  return *entries_[Slot(number)];
}

const FileTable::Entry& FileTable::EntryFor(FileNumber number) const {
  if (!IsOpen(number)) Raise(ErrorNumber::BadFileNameOrNumber);
  return *entries_[Slot(number)];
}

void FileTable::RefuseOutputOverReadFile(const DosFileIdentity& written,
                                         const std::string& outputPath) {
  for (const auto& entry : entries_) {
    if (!entry || !std::holds_alternative<InputFile>(entry->File)) continue;
    const DosHandle input = HandleOf(*entry);
    const DosFileIdentity read =
        CallFileSystem(FileOperation::OpenOutput, fileSystem_, input,
                       [&] { return fileSystem_.FactsOf(input).Identity; });
    if (read == written) {
      RefuseOutput(outputPath, "the file is " + fileSystem_.HostPathOfOpenFile(input) +
                                   " under another name, which is being read");
    }
  }
  if (!protectedName_) return;
  const std::optional<DosFileFacts> guarded = FactsOfFullName(
      fileSystem_, *protectedName_, FileOperation::OpenOutput, MissingDirectory::MeansNoFile);
  if (guarded && guarded->Identity == written) {
    RefuseOutput(outputPath, "the file is the caller log " +
                                 fileSystem_.HostPathOf(*protectedName_) + " under another name");
  }
}

bool FileTable::IsOpenUnder(std::string_view canonicalName) const {
  for (const auto& entry : entries_) {
    if (entry && entry->CanonicalName == canonicalName) return true;
  }
  return false;
}

}  // namespace tolvarek
