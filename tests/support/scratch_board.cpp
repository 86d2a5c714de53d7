/*
 * Gives a test a disposable copy of the sample board and reads directory trees into maps that can
 * be compared. The copy lasts as long as its ScratchBoard. File contents all come through
 * ReadFile, and StateUnder adds the times of change to what FilesUnder found.
 */
#include "support/scratch_board.h"

#include <fstream>
#include <sstream>

#include "support/scratch_directory.h"

namespace tolvarek {

namespace {

const std::filesystem::path kSampleBoard =
    std::filesystem::path(TOLVAREK_SOURCE_DIR) / "examples" / "board";

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF and every other byte as stored. A file that cannot be opened reads as
  // "<missing>" too.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

ScratchBoard::ScratchBoard(const std::filesystem::path& folder)
    : path_(MakeScratchDirectory("tolvarek-board", folder)) {
  std::filesystem::copy(kSampleBoard, path_, std::filesystem::copy_options::recursive);
}

ScratchBoard::~ScratchBoard() {
  std::filesystem::remove_all(path_);
}

std::string ScratchBoard::Read(const std::string& relative) const {
  return ReadFile(path_ / relative);
}

void ScratchBoard::Write(const std::string& relative, const std::string& bytes) const {
  std::ofstream(path_ / relative, std::ios::binary | std::ios::trunc) << bytes;
}

bool ScratchBoard::Exists(const std::string& relative) const {
  return std::filesystem::exists(path_ / relative);
}

std::string ScratchBoard::Marked(std::string text) const {
  const std::string path = path_.string();
  // The search goes on from the start of the marker just put in. It still ends, because the path
  // holds the directory's longer name and so cannot occur in "<board>".
  for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
    text.replace(at, path.size(), "<board>");
  return text;
}

std::string SampleBoardFile(const std::string& relative) {
  return ReadFile(kSampleBoard / relative);
}

DirectoryFiles FilesUnder(const std::filesystem::path& directory) {
  DirectoryFiles entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    // Worked out from the path text alone, so a link keeps its own name instead of that of its
    // target.
    const std::string name = entry.path().lexically_relative(directory).string();
    entries[name] = entry.is_directory() ? "<directory>" : ReadFile(entry.path());
  }
  return entries;
}

DirectoryState StateUnder(const std::filesystem::path& directory) {
  DirectoryState state;
  for (auto& [name, bytes] : FilesUnder(directory)) {
    std::error_code unknown;
    // The error code keeps a link without a target from throwing; its time is then the library's
    // fixed minimum, which compares equal from one call to the next.
    state[name] = {std::move(bytes), std::filesystem::last_write_time(directory / name, unknown)};
  }
  return state;
}

}  // namespace tolvarek
