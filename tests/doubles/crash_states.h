#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolvarek {

// What a power failure could leave of a disk, beside what the programs on it see. The model is
// the conservative one of the crash-consistency explorers (ALICE, OSDI 2014; CrashMonkey, OSDI
// 2018): a file's bytes survive as of its last commit, or as they stand now, or as any state
// between, its writes taken in the order they were made and the last of them perhaps only half
// done; a name created, renamed or removed survives only once its directory has been committed
// after it, and until then may or may not, each change on its own.
class CrashStates {
 public:
  using FileId = std::uint64_t;
  // One state the disk could be found in: every file by its canonical full name.
  using Image = std::map<std::string, std::string>;

  // Setting the disk up: bytes and names that are on it for good.
  void SetDurableBytes(FileId file, std::string_view bytes);
  void SetDurableName(const std::string& name, FileId file);

  void Write(FileId file, std::uint64_t offset, std::string_view bytes);
  void Cut(FileId file);
  void CommitFile(FileId file);

  void AddName(const std::string& name, FileId file);
  void RemoveName(const std::string& name);
  void RenameName(const std::string& from, const std::string& to, FileId file);
  // directory is a canonical name ("C:\WORK", "C:\").
  void CommitDirectory(const std::string& directory);

  // Calls visit with every image the disk could be found in after a power failure now. Throws
  // std::length_error beyond kMostImages of them: a test that meets it commits too little.
  static constexpr std::uint64_t kMostImages = 1 << 16;
  void ForEachImage(const std::function<void(const Image&)>& visit) const;

 private:
  struct ByteChange {
    std::uint64_t Offset = 0;
    std::string Bytes;
    bool Cut = false;
  };
  struct FileRecord {
    std::string Committed;
    std::vector<ByteChange> Changes;
  };
  struct NameChange {
    enum class Kind { Add, Remove, Rename } What = Kind::Add;
    std::string Name;
    std::string NewName;
    FileId File = 0;
  };
  using Names = std::map<std::string, FileId>;
  struct DirectoryRecord {
    Names Committed;
    std::vector<NameChange> Changes;
  };

  static void Apply(Names& names, const NameChange& change);
  static void Apply(std::string& bytes, const ByteChange& change);
  // Each state the bytes of a file could be found in.
  std::vector<std::string> ByteStates(const FileRecord& file) const;
  // The names a power failure could leave, for each choice of the changes that survive.
  std::vector<Names> NameStates() const;

  std::map<FileId, FileRecord> files_;
  std::map<std::string, DirectoryRecord> directories_;
};

}  // namespace tolvarek
