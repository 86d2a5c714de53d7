/*
 * Wraps a disk it does not own and forwards each call to it, narrowing only the span that ReadAt
 * is given. Handles are those of the disk underneath, so nothing is translated between the two.
 * The place in the cycle belongs to the object and not to a handle: reads of two files in turn
 * draw their lengths from one sequence, and the same order of reads gives the same pieces again.
 */
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_file_place.h"
#include "platform/dos_file_system.h"

namespace tolvarek {

// A disk whose reads come back in pieces: every ReadAt gives at most the next length of a cycle,
// so the reads of a file meet the end of a block at any byte, not only every 64 KiB. Everything
// else goes to the disk underneath unchanged.
class ChoppedFileSystem : public DosFileSystem {
 public:
  // Lengths of 1 or more; with none, reads stay whole.
  ChoppedFileSystem(DosFileSystem& disk, std::vector<std::size_t> pieces)
      : disk_(disk), pieces_(std::move(pieces)) {}

  char CurrentDrive() const override { return disk_.CurrentDrive(); }
  bool DriveExists(char drive) const override { return disk_.DriveExists(drive); }
  std::string CurrentDirectory(char drive) const override { return disk_.CurrentDirectory(drive); }
  DosHandle OpenExisting(const std::string& fullName, DosAccess access) override {
    return disk_.OpenExisting(fullName, access);
  }
  DosHandle Create(const std::string& fullName) override { return disk_.Create(fullName); }
  // With lengths 1 and 3, four reads into 10-byte spans ask the disk for 1, 3, 1 and 3 bytes. A
  // span shorter than its piece keeps its own size but still uses the piece up. A caller must
  // therefore not take a short count for the end of the file.
  std::size_t ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) override;
  std::size_t WriteAt(DosHandle handle, std::uint64_t offset,
                      std::span<const char> bytes) override {
    return disk_.WriteAt(handle, offset, bytes);
  }
  void Truncate(DosHandle handle) override { disk_.Truncate(handle); }
  void Commit(DosHandle handle) override { disk_.Commit(handle); }
  DosFileFacts FactsOf(DosHandle handle) override { return disk_.FactsOf(handle); }
  void Close(DosHandle handle) override { disk_.Close(handle); }
  std::vector<std::string> ListNormalFiles(const std::string& directoryFullName) override {
    return disk_.ListNormalFiles(directoryFullName);
  }
  DosFileFacts FactsOf(const std::string& fullName) override { return disk_.FactsOf(fullName); }
  void Remove(const std::string& fullName) override { disk_.Remove(fullName); }
  std::string Rename(const std::string& fromFullName, const std::string& toFullName) override {
    return disk_.Rename(fromFullName, toFullName);
  }
  void CommitDirectory(const std::string& directoryFullName) override {
    disk_.CommitDirectory(directoryFullName);
  }
  DosFilePlace PlaceOf(const std::string& fullName) override { return disk_.PlaceOf(fullName); }
  DosReplacement BeginReplacement(const std::string& fullName, bool mayWriteInPlace) override {
    return disk_.BeginReplacement(fullName, mayWriteInPlace);
  }
  std::string FinishReplacement(DosHandle handle) override {
    return disk_.FinishReplacement(handle);
  }
  void AbandonReplacement(DosHandle handle) override { disk_.AbandonReplacement(handle); }
  std::string HostPathOf(const std::string& fullName) const override {
    return disk_.HostPathOf(fullName);
  }
  std::string HostPathOfOpenFile(DosHandle handle) const override {
    return disk_.HostPathOfOpenFile(handle);
  }
  std::string ShortWriteCause(DosHandle handle) const override {
    return disk_.ShortWriteCause(handle);
  }
  bool TakeLock(const std::string& fullName) override { return disk_.TakeLock(fullName); }
  bool LockHeld(const std::string& fullName) override { return disk_.LockHeld(fullName); }

 private:
  // Held by reference, so the disk must outlive this object.
  DosFileSystem& disk_;
  std::vector<std::size_t> pieces_;
  // Index of the length the next read takes, below the number of lengths whenever there are some.
  // It moves on before the disk is asked, so a read that throws has used its length too.
  std::size_t next_ = 0;
};

}  // namespace tolvarek
