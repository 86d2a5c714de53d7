/*
 * Turns the colour bulletin into an HTML page that replaces the file at the host path, and makes
 * an ErrorCondition a message and a status instead of letting it out.
 */
#include "run/web_page.h"

#include "files/html_page.h"
#include "textio/error_number.h"
#include "textio/host_detail.h"
#include "textio/outside_file.h"

namespace tolvarek {

int WebPage::Publish(std::string_view colourBulletin, const Settings& settings,
                     std::vector<std::string>& messages) {
  const std::string title =
      "Caller Information for " + settings.BoardName + " Node " + settings.NodeNumber;
  try {
    ReplaceOutsideFile(outside_, hostPath_, HtmlPageOf(colourBulletin, title), messages);
    return 0;
  } catch (const ErrorCondition& failure) {
    // Without a host detail the message still names the file, by its absolute path.
    const std::string what =
        failure.Detail() ? HostDetailText(*failure.Detail()) : outside_.AbsolutePath(hostPath_);
    messages.push_back(what + "; the board's own files are all done");
    return failure.Code();
  }
}

}  // namespace tolvarek
