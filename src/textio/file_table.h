#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file_place.h"
#include "platform/dos_file_system.h"
#include "textio/output_channels.h"

namespace tolvarek {

inline constexpr FileNumber kHighestFileNumber = 255;

enum class FileMode { Input = 1, Output = 2 };

// Size of the buffer of every open file: one block per read or write request.
inline constexpr std::size_t kFileBlockSize = 64 * 1024;
// An input buffer has this many readable bytes past its block, so that a vector scan of lines
// taken from it may look past their end without leaving the buffer.
inline constexpr std::size_t kReadAhead = 128;

class InputFile;
class OutputFile;

// Where an input file stands, so that a read that failed can be undone exactly.
struct InputMark {
  std::uint64_t Offset = 0;
  bool MoreData = true;
  std::uint64_t LinesTaken = 0;
  bool AfterCarriageReturn = false;
};

// The open-file table: sequential text files reached through numbers 1 to 255. Every failure is
// thrown as an ErrorCondition, and every operation that fails has no effect: a read that fails
// leaves the file where it stood, a print statement that fails leaves nothing in the file's
// buffer, so a retry neither loses nor doubles a byte.
class FileTable : public OutputChannels {
 public:
  explicit FileTable(DosFileSystem& fileSystem);
  // Releases what is still open without writing it: the run closes its files with CloseAll.
  ~FileTable() override;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The smallest number that no open file holds; it reserves nothing.
  FileNumber NextFreeFileNumber() const;
  void OpenFile(std::string_view name, FileNumber number, FileMode mode);
  // Writes what waits in an output buffer and frees the number; a number not open is ignored.
  void CloseFile(FileNumber number);
  bool AtEndOfFile(FileNumber number);
  // One whole line, without its line end, into line (whose storage is reused).
  void ReadLine(FileNumber number, std::string& line);
  // The input file of a number, for a reader that takes lines straight from its buffer (see
  // LogReader); error 54 for a file open for output.
  InputFile& InputOf(FileNumber number);
  const InputFile& InputOf(FileNumber number) const;
  // Skips the UTF-8 byte-order mark (EF BB BF) that an editor may put at the start of a text
  // file, which no DOS file begins with; whether there was one. Only at the start of the file.
  bool SkipByteOrderMark(FileNumber number);
  std::string ReadTextField(FileNumber number);
  std::int16_t ReadIntegerField(FileNumber number);
  // Deletes every normal file that matches the name (wildcards allowed in its last component).
  void DeleteFiles(std::string_view name);

  // Writes what waits in an output buffer and brings the file to stable storage.
  void CommitFile(FileNumber number);
  // Renames a closed file; the name check applies to both names. A file renamed over another takes
  // its mode, owner and group: what of them could not be kept, for the sysop (empty when all was).
  std::string RenameFile(std::string_view from, std::string_view to);
  // Brings the entries of the directory that holds a file to stable storage: a rename or a
  // deletion there is safe from a power failure only once its directory is committed.
  void CommitDirectoryOf(std::string_view name);

  // A replacement opened under a number (see DosFileSystem::BeginReplacement): the ticket that
  // finishes or gives it up once its file is closed, how it writes, and the host paths of what was
  // left at its scratch name and removed.
  struct OpenedReplacement {
    DosHandle Ticket = 0;
    DosReplacementWay Way = DosReplacementWay::Replaced;
    std::vector<std::string> LeftoversRemoved;
  };
  // Opens the replacement of a file under a number, refused as opening the file for output would
  // be: 55 when it is open, 75 when it is read-only, a directory or no file at all (a FIFO, a
  // device), when it is a file being read under another name, or when its name no longer leads
  // where it led when the run first asked; 76 when its directory is missing.
  OpenedReplacement OpenReplacement(std::string_view name, FileNumber number, bool mayWriteInPlace);
  // Puts a replacement whose file is closed in place: what of the old file's mode, owner and group
  // could not be kept, for the sysop (empty when all was).
  std::string FinishReplacement(DosHandle ticket, std::string_view name);
  // Gives a replacement up: its scratch file goes; never fails.
  void AbandonReplacement(DosHandle ticket);
  // What a name leads to on the host once its links are followed.
  DosFilePlace PlaceOf(std::string_view name);

  // No file may be opened for output that is this one under any name: the caller log, which a
  // link could otherwise let a bulletin or the archive cut. Nothing for a name the check refuses.
  void ProtectFromOutput(std::string_view name);

  // What the file system keeps about an open file, and about the file a name reaches (nothing
  // when there is none).
  DosFileFacts FactsOfOpenFile(FileNumber number);
  std::optional<DosFileFacts> FactsOfFile(std::string_view name);
  // Closes every open file, the first failure thrown after all are released.
  void CloseAll();
  // Releases a file without writing what waits in its buffer (a file being given up).
  void AbandonFile(FileNumber number);

  InputMark MarkInput(FileNumber number) const;
  // Puts an input file back where a mark was taken. It runs while a failed statement unwinds, so a
  // number that is no longer an open input file is left alone.
  void RestoreInput(FileNumber number, const InputMark& mark);

  std::uint8_t OutputColumn(FileNumber number) const override;
  // A write that the disk takes short is error 61: the file is then closed and its number freed.
  void WriteStatement(FileNumber number, std::string_view bytes, std::uint8_t columnAfter) override;
  bool IsOpen(FileNumber number) const;
  // Where an open file, or a file by its name, lies on the host, for messages to the sysop; a
  // name the check refuses is given as it stands.
  std::string HostPathOf(FileNumber number) const;
  std::string HostPathOfName(std::string_view name) const;

 private:
  struct Entry;
  // The entry of an open number; error 52 for a number that is not open.
  Entry& EntryFor(FileNumber number);
  const Entry& EntryFor(FileNumber number) const;
  // Whether a file of that canonical name is open under any number.
  bool IsOpenUnder(std::string_view canonicalName) const;
  // Error 75 when a file opened for output is, under another name, a file open for input or the
  // protected one.
  void RefuseOutputOverReadFile(const DosFileIdentity& written, const std::string& outputPath);

  DosFileSystem& fileSystem_;
  std::optional<std::string> protectedName_;
  std::array<std::unique_ptr<Entry>, kHighestFileNumber + 1> entries_;
  // A line is read here and swapped into the caller's string only when the read succeeds.
  std::string lineScratch_;
};

// Undoes the reads of a statement of several reads when one of them fails.
class InputRollback {
 public:
  InputRollback(FileTable& files, FileNumber number)
      : files_(files), number_(number), mark_(files.MarkInput(number)) {}
  ~InputRollback() {
    if (!kept_) files_.RestoreInput(number_, mark_);
  }
  InputRollback(const InputRollback&) = delete;
  InputRollback& operator=(const InputRollback&) = delete;
  void Keep() { kept_ = true; }

 private:
  FileTable& files_;
  FileNumber number_;
  InputMark mark_;
  bool kept_ = false;
};

}  // namespace tolvarek
