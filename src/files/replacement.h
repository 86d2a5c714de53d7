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

// Writes a file anew without ever leaving it half written, in two steps, so that everything that
// can fail is done before whatever must come between them (the move of the caller log comes
// between the steps of the date file):
// - Prepare writes the new file under the scratch name beside it (FileTable::ScratchNameFor),
//   commits and closes it; Finish renames it over the old one. The scratch name is the program's
//   own: whatever was left there is removed first, and the sysop told.
// - A file that links reach is written in place instead, so that they still reach it: Prepare
//   opens it, Finish writes, commits and closes it.
// A failure, a power cut or a run that ends before Finish leaves the old file as it was; the
// scratch file is removed when the replacement is given up (also by a signal that ends the run).
class Replacement {
 public:
  using Writer = std::function<void(FileNumber)>;
  // What Finish does when the old file is held open by another program (a node that shows a
  // bulletin to a caller, on Windows) so that it cannot be replaced for a few seconds.
  enum class WhenHeld { Fail, WriteInPlace };

  Replacement(FileTable& files, StatementRunner& runner, std::string_view name,
              const ReplacementSites& sites, std::vector<std::string>& messages);
  // Gives up what is not finished: the scratch file is removed, a file opened in place released
  // untouched.
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void Prepare(const Writer& write);
  void Finish(const Writer& write, WhenHeld whenHeld = WhenHeld::Fail);

 private:
  // Runs a statement that opens or closes the file, keeping track of whether it is open.
  void Track(const StatementSite& site, const std::function<void()>& openOrClose);
  void WriteFile(const Writer& write);
  // Whether the rename went through; false when the old file stayed held open.
  bool RenameOver(WhenHeld whenHeld);
  void GiveUpScratch();

  FileTable& files_;
  StatementRunner& runner_;
  std::string name_;
  const ReplacementSites& sites_;
  std::vector<std::string>& messages_;
  FileNumber file_ = 0;
  bool fileOpen_ = false;
  std::optional<std::string> scratch_;
  bool pending_ = false;
};

// Replace, both steps at once.
void WriteReplacement(FileTable& files, StatementRunner& runner, std::string_view name,
                      const ReplacementSites& sites, std::vector<std::string>& messages,
                      const Replacement::Writer& write,
                      Replacement::WhenHeld whenHeld = Replacement::WhenHeld::Fail);

}  // namespace tolvarek
