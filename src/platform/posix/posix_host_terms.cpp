/*
 * Supplies the Linux wording and a shell command that writes the date, quoted.
 */
#include "platform/host_terms.h"

namespace tolvarek {

const HostTerms& TheHostTerms() {
  static constexpr HostTerms kTerms{
      "Linux", "the shell", R"cmd(printf '"%s"\r\n' "$(date +%m-%d-%Y)" > tolvarek.dte)cmd"};
  return kTerms;
}

}  // namespace tolvarek
