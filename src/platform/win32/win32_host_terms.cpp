#include "platform/host_terms.h"

namespace tolvarek {

// The Command Prompt's own date is written as the system's language and calendar write dates, so
// PowerShell gives the date in the invariant culture's, and the Command Prompt's echo writes it
// with its CR LF.
const HostTerms& TheHostTerms() {
  static constexpr HostTerms kTerms{
      "Windows", "the Command Prompt",
      R"cmd(for /f %d in ('powershell -NoProfile -Command "(Get-Date).ToString('MM-dd-yyyy', [Globalization.CultureInfo]::InvariantCulture)"') do @echo "%d">tolvarek.dte)cmd"};
  return kTerms;
}

}  // namespace tolvarek
