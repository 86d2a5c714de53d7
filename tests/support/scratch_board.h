#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tolvarek {

// A copy of the sample board in a directory of its own in `folder` (the system's directory for
// temporary files unless told), removed afterwards.
class ScratchBoard {
 public:
  explicit ScratchBoard(
      const std::filesystem::path& folder = std::filesystem::temp_directory_path());
  ~ScratchBoard();
  ScratchBoard(const ScratchBoard&) = delete;
  ScratchBoard& operator=(const ScratchBoard&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Read(const std::string& relative) const;  // "<missing>" when there is none
  void Write(const std::string& relative, const std::string& bytes) const;
  bool Exists(const std::string& relative) const;
  // Text with the board's host path, wherever it stands, written "<board>": the program names
  // host paths from the root of the host, which changes from board to board.
  std::string Marked(std::string text) const;

 private:
  std::filesystem::path path_;
};

// The sample board's own copy of a file.
std::string SampleBoardFile(const std::string& relative);

// Every directory and file under a directory by its relative path (a link by its own), files
// with their bytes.
using DirectoryFiles = std::map<std::string, std::string>;
DirectoryFiles FilesUnder(const std::filesystem::path& directory);
// The same with when each last changed: what a run that changes nothing leaves as it was.
using DirectoryState =
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;
DirectoryState StateUnder(const std::filesystem::path& directory);

}  // namespace tolvarek
