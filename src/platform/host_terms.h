#pragma once

#include <string_view>

namespace tolvarek {

// How the sysop's host is named and spoken to, for the cures that the program names in the host's
// own terms. Each host family defines TheHostTerms in its folder.
struct HostTerms {
  // The system whose paths a sysop may write where the settings take DOS paths ("Linux").
  std::string_view SystemName;
  // Where the sysop types commands ("the shell").
  std::string_view CommandLine;
  // One line typed there, in the board's folder, that makes tolvarek.dte with today's date as a
  // completed run stores it: the date as MM-DD-YYYY in double quotes, and CR LF.
  std::string_view DateFileCommand;
};

const HostTerms& TheHostTerms();

}  // namespace tolvarek
