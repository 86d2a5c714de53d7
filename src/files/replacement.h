#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/file_table.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// The statements that write a file which replaces another whole.
struct ReplacementSites {
  StatementSite Open, Commit, Close, Rename;
};

// Whether a file may be written where it stands when it cannot be replaced whole: a bulletin may
// (one with further names, whose other names must show it too; one whose folder takes no new
// file; one that a node holds open on Windows); the date file and the archive never are.
enum class WritingInPlace { Refused, Allowed };

// Writes a file anew without ever leaving it half written, in two steps, so that everything that
// can fail is done before whatever must come between them (the move of the caller log comes
// between the steps of the date file):
// - Prepare writes the new file under the scratch name beside the file it replaces (beside a
//   symbolic link's target, so that the link stays), commits and closes it; Finish renames it
//   over the old one. The scratch name is the program's own: whatever was left there is removed
//   first, and the sysop told.
// - A file written in place instead (WritingInPlace) is opened by Prepare and written, committed
//   and closed by Finish.
// A failure, a power cut or a run that ends before Finish leaves the old file as it was; the
// scratch file is removed when the replacement is given up (also by a signal that ends the run).
class Replacement {
 public:
  using Writer = std::function<void(FileNumber)>;

  Replacement(FileTable& files, StatementRunner& runner, std::string_view name,
              const ReplacementSites& sites, std::vector<std::string>& messages,
              WritingInPlace inPlace);
  // Gives up what is not finished: the scratch file is removed, a file opened in place released
  // untouched.
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void Prepare(const Writer& write);
  void Finish(const Writer& write);

 private:
  // Runs a statement that opens or closes the file, keeping track of whether it is open.
  void Track(const StatementSite& site, const std::function<void()>& openOrClose);
  void WriteFile(const Writer& write);
  // Whether the new file went in place; false when the old file stayed held open by another
  // program (where writing in place is allowed).
  bool PutInPlace();
  void GiveUp();

  FileTable& files_;
  StatementRunner& runner_;
  std::string name_;
  const ReplacementSites& sites_;
  std::vector<std::string>& messages_;
  WritingInPlace inPlace_;
  FileNumber file_ = 0;
  bool fileOpen_ = false;
  std::optional<FileTable::OpenedReplacement> opened_;
};

// Replace, both steps at once.
void WriteReplacement(FileTable& files, StatementRunner& runner, std::string_view name,
                      const ReplacementSites& sites, std::vector<std::string>& messages,
                      WritingInPlace inPlace, const Replacement::Writer& write);

}  // namespace tolvarek
