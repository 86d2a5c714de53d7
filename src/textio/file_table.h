#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"
#include "textio/declared_encoding.h"
#include "textio/input_file.h"
#include "textio/output_channels.h"

namespace tolvarek {

inline constexpr FileNumber kHighestFileNumber = 255;

enum class FileMode { Input = 1, Output = 2 };

class OutputFile;

// The open-file table: what a BASIC program's files are, sequential text files reached through
// numbers 1 to 255, their opening and closing, and the reads and writes of its statements. Every
// failure is thrown as an ErrorCondition, and every operation that fails has no effect: a read
// that fails leaves the file where it stood, a print statement that fails leaves nothing in the
// file's buffer, so a retry neither loses nor doubles a byte.
class FileTable : public OutputChannels {
 public:
  explicit FileTable(DosFileSystem& fileSystem);
  // Releases what is still open without writing it: the run closes its files with CloseAll.
  ~FileTable() override;
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The file system the files are on, for what is asked of files by their names.
  DosFileSystem& FileSystem() const { return fileSystem_; }

  // The smallest number that no open file holds; it reserves nothing.
  FileNumber NextFreeFileNumber() const;
  // Opens a file for output that is, under another name, a file open for input: refused with 75.
  void OpenFile(std::string_view name, FileNumber number, FileMode mode);
  // Takes a file that the file system opened for writing (a replacement's) under a number, as
  // OpenFile for output would have it; error 55 when the number is taken.
  void AdoptOutputFile(std::string_view fullName, FileNumber number, DosHandle handle);
  // Writes what waits in an output buffer and frees the number; a number not open is ignored.
  void CloseFile(FileNumber number);
  bool AtEndOfFile(FileNumber number);
  // One whole line, without its line end, into line (whose storage is reused).
  void ReadLine(FileNumber number, std::string& line);
  // Takes the byte-order mark that an editor may put at the start of a text file, which no DOS
  // file begins with: from then on the file's text is read in the encoding it declares, as code
  // page 437 (see InputFile). The encoding; Cp437 when there is no mark. Only before the first
  // read of the file.
  TextEncoding TakeByteOrderMark(FileNumber number);
  std::string ReadTextField(FileNumber number);
  std::int16_t ReadIntegerField(FileNumber number);
  // How the lines of an input file ended, as far as it has been read.
  FileLineEnds LineEndsOf(FileNumber number) const;
  // Deletes every normal file that matches the name (wildcards allowed in its last component).
  void DeleteFiles(std::string_view name);

  // Writes what waits in an output buffer and brings the file to stable storage.
  void CommitFile(FileNumber number);
  // Renames a closed file; the name check applies to both names. A file renamed over another takes
  // its mode, owner and group: what of them could not be kept, for the sysop (empty when all was).
  std::string RenameFile(std::string_view from, std::string_view to);
  // Makes a directory in one that exists, and commits the directory that holds it.
  void MakeDirectory(std::string_view name);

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
  // Whether a file of that name is open under any number (the name check applies).
  bool IsOpenUnderName(std::string_view name) const;
  // Where an open file lies on the host, for messages to the sysop.
  std::string HostPathOfFile(FileNumber number) const;

 private:
  struct Entry;
  // The entry of an open number; error 52 for a number that is not open.
  Entry& EntryFor(FileNumber number);
  const Entry& EntryFor(FileNumber number) const;
  bool IsOpenUnder(std::string_view canonicalName) const;
  // Error 75 when a file opened for output is, under another name, a file open for input.
  void RefuseOutputOverReadFile(DosHandle output);

  DosFileSystem& fileSystem_;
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
