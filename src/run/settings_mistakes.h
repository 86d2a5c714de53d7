#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_terms.h"
#include "run/settings.h"
#include "run/settings_layout.h"
#include "textio/file_table.h"

namespace tolvarek {

// The mistakes a sysop makes in tolvarek.def, told apart so that each is named with its cure in
// the host's terms: checks of the settings' texts (code page 437, as the sysop wrote them) against
// what drive C: holds. Each asks the file system only what is there; none changes anything.

// Drive C: as the checks see it: its names through the file table, the host path of its root
// ("/srv/bbs"), and the host's terms.
struct BoardDrive {
  FileTable& Files;
  std::string Folder;
  const HostTerms& Terms;
};

// What is wrong with a value, and its cure, in one line for the sysop (UTF-8).
struct SettingMistake {
  std::string Text;
  // Whether a run fails on it, rather than writing where the sysop did not mean it to.
  bool StopsTheRun = true;
};

// The first mistake in a path of the settings: WorkDir, a folder; BulletinBase, a folder and the
// base name of the bulletins. A path of the host (a Linux or Windows path) or on another drive, a
// part that is no DOS name (so that DOS does not see the folder), a name the run cannot form from
// it, a file where a folder should be, a layout of the board's days as a whole DOS drive
// (C:\BBS\WORK for a board whose C: was all of it), a bulletin base that names a folder. A folder
// that is simply missing is no mistake.
std::optional<SettingMistake> PathMistake(SettingField field, std::string_view value,
                                          const BoardDrive& drive);

// The folders of a path of the settings that are not there yet, as full DOS names, outermost
// first: what a board set up with that path needs made. The path has no mistake.
std::vector<std::string> MissingFolders(SettingField field, std::string_view value,
                                        const BoardDrive& drive);

// More than five values where the board name is not quoted and holds a comma: the comma ended the
// name, and every value after it was read one place on.
std::optional<std::string> ShiftedValuesMistake(const SettingsLayout& layout);
// Fewer than five values: the first that is missing, by name.
std::optional<std::string> MissingValueMistake(const SettingsLayout& layout);

// The cures of a board folder without its tolvarek.def, or without its tolvarek.dte.
std::string MissingSettingsCure();
std::string MissingDateFileCure(const HostTerms& terms);

}  // namespace tolvarek
