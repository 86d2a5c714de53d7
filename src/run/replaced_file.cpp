#include "run/replaced_file.h"

#include <optional>
#include <string>

#include "textio/error_number.h"

namespace tolvarek {

namespace {

// The run is ending before the rename: the new file goes, the old one stays.
void RemoveReplacement(FileTable& files, FileNumber file, const std::string& replacement) {
  files.AbandonFile(file);
  try {
    files.DeleteFiles(replacement);
  } catch (const ErrorCondition&) {
    // Nothing more can be done on the way out; a leftover file is replaced by the next run.
  }
}

}  // namespace

void WriteReplacement(FileTable& files, StatementRunner& runner, std::string_view name,
                      const ReplacementSites& sites, const std::function<void(FileNumber)>& write) {
  const FileNumber file = files.NextFreeFileNumber();
  std::optional<std::string> replacement;
  try {
    runner.Run(sites.Open, [&] { replacement = files.OpenReplacement(name, file); });
    write(file);
    runner.Run(sites.Commit, [&] { files.CommitFile(file); });
    runner.Run(sites.Close, [&] { files.CloseFile(file); });
    if (replacement) runner.Run(sites.Rename, [&] { files.RenameFile(*replacement, name); });
  } catch (...) {
    // A file written in place (one that links reach) is closed with the rest at the end.
    if (replacement) RemoveReplacement(files, file, *replacement);
    throw;
  }
}

}  // namespace tolvarek
