#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos_file_place.h"
#include "platform/outside_files.h"
#include "run/settings.h"
#include "textio/file_table.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// A file a run reads or writes: what it is for, its name, whether the run replaces it whole (so
// that its scratch names are the program's own), and what the name leads to on the host (nothing
// where the name cannot be followed: the run meets that at the file's own step, as it always did).
struct RunFile {
  enum class Kind { Settings, Date, Log, Archive, Bulletin, Lock, Page };
  Kind What = Kind::Settings;
  std::string Role;  // "the date file"
  std::string Name;  // a DOS name of the board, or a host path outside it
  bool Replaced = false;
  std::optional<DosFilePlace> Place;
  // The host path of the name itself, for messages.
  std::string Shown;
};

// What the checks found that keeps a run from starting: the status it ends with and the line that
// says why, for standard error.
struct PreflightRefusal {
  int Status = 0;
  std::string Line;
};

// The checks a run makes once its settings are read and before anything changes, so that no file
// is ever written over another and nothing foreseeable fails after the caller log is moved:
// - every file the run reads or writes is followed to what it is on the host, and two that are one
//   file (through a symbolic link, a second name, the same name in another case) are refused: two
//   of the board's with 75, a page (a file outside the board) with 2, as a bad command line, also
//   where it is a scratch name of the board's or its lock file;
// - when the log is to be moved: the log can be deleted (not read-only, in a folder that takes a
//   change), and the folders of the date file and the archive take a new file (neither is ever
//   written in place).
class Preflight {
 public:
  // pages: the host paths of the files outside the board that the run writes, by their options
  // ("--html").
  struct Page {
    std::string Option;
    std::string HostPath;
  };

  // A drive that is not ready while the files are followed goes to the runner, for the sysop
  // to retry.
  Preflight(FileTable& files, StatementRunner& runner, OutsideFiles& outside,
            const Settings& settings, const std::vector<Page>& pages);

  const std::vector<RunFile>& Files() const { return files_; }
  // Every problem found, the first of them the one a run ends with.
  std::vector<PreflightRefusal> Refusals() const;

 private:
  void Add(RunFile::Kind kind, std::string role, std::string name);
  std::optional<PreflightRefusal> RefusalOfPair(const RunFile& a, const RunFile& b) const;
  std::vector<PreflightRefusal> RefusalsOfTheMove() const;

  FileTable& table_;
  StatementRunner& runner_;
  const Settings& settings_;
  std::vector<RunFile> files_;
};

}  // namespace tolvarek
