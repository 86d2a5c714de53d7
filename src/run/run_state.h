#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/counters.h"
#include "platform/host_terms.h"
#include "platform/platform.h"
#include "run/failure_cures.h"
#include "run/settings.h"
#include "run/web_page.h"
#include "textio/console.h"
#include "textio/file_table.h"
#include "textio/printer.h"

namespace tolvarek {

// Everything a run holds from start to end: the machine, the open files, the console, the
// settings and what was derived from them, the tally.
struct RunState {
  explicit RunState(const Platform& platform)
      : Machine(platform),
        Files(platform.FileSystem),
        TheConsole(platform.Output),
        ThePrinter(TheConsole, Files),
        Cures(Files, TheHostTerms()) {}

  Platform Machine;
  FileTable Files;
  Console TheConsole;
  Printer ThePrinter;

  Settings Config;
  CallTally Tally;
  std::string RuleLine;
  std::string LogPath;
  std::string ArchivePath;
  // The page that --html asks for, and the colour bulletin's bytes as they were written for it.
  std::optional<WebPage> Page;
  std::string ColourBulletin;
  // Lines for the sysop beside the console, in the host's terms, written when the run ends: what
  // failed and what mends it, and warnings about the files.
  std::vector<std::string> Messages;
  // How files that are as the board writes them were read (LF line ends, a byte-order mark):
  // nothing the sysop must act on, so not on standard error; a check of the board prints them.
  std::vector<std::string> Observations;
  FailureCures Cures;
};

}  // namespace tolvarek
