#include "run/web_page.h"

#include <algorithm>
#include <optional>

#include "files/bulletins.h"
#include "files/html_page.h"
#include "platform/cp437.h"
#include "run/command_line.h"
#include "run/error_trap.h"
#include "run/stored_date.h"
#include "textio/error_number.h"
#include "textio/host_detail.h"
#include "textio/outside_file.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

// The names the run gives the caller log and its archive in the work directory.
constexpr std::string_view kLogName = "\\CALLERS.LOG";
constexpr std::string_view kArchiveName = "\\CALLBACK.LOG";

// The same file by host identity where both are there, else the same path. Paths are compared
// without regard to the case of a to z, as the board finds its names: a page written as
// work/callers.log would be the caller log of the next run.
bool SameFile(const std::optional<DosFileIdentity>& page, std::string_view pagePath,
              const std::optional<DosFileFacts>& boardFile, std::string_view boardPath) {
  if (page && boardFile && boardFile->Kind != DosEntryKind::Nothing)
    return *page == boardFile->Identity;
  return std::ranges::equal(pagePath, boardPath,
                            [](char a, char b) { return UpperCaseByte(a) == UpperCaseByte(b); });
}

}  // namespace

void WebPage::RefuseFilesBeforeTheSettings(FileTable& files, std::vector<std::string>& messages) {
  const std::string names[] = {std::string(kSettingsFileName), std::string(kDateFileName)};
  RefuseBoardFiles(files, names, messages);
}

void WebPage::RefuseFilesOfTheSettings(FileTable& files, const Settings& settings,
                                       std::vector<std::string>& messages) {
  const std::string workDir = UpperCase(settings.WorkDir);
  std::vector<std::string> names{workDir + std::string(kLogName),
                                 workDir + std::string(kArchiveName)};
  for (const Bulletin& bulletin : kBulletins)
    names.push_back(UpperCase(settings.BulletinBase) + std::string(bulletin.Extension));
  RefuseBoardFiles(files, names, messages);
}

// A name the check refuses is no file of the board: the run ends on it later.
void WebPage::RefuseBoardFiles(FileTable& files, std::span<const std::string> names,
                               std::vector<std::string>& messages) {
  const std::optional<DosFileIdentity> page = outside_.IdentityOf(hostPath_);
  const std::string pagePath = outside_.AbsolutePath(hostPath_);
  for (const std::string& name : names) {
    std::optional<DosFileFacts> facts;
    try {
      facts = files.FactsOfFile(name);
    } catch (const ErrorCondition&) {
      continue;
    }
    if (!SameFile(page, pagePath, facts, files.HostPathOfName(name))) continue;
    messages.push_back("--html " + pagePath + ": that is the board's own " + Cp437ToUtf8(name) +
                       "; the web page needs a file of its own, outside the board");
    EndProgram(kBadCommandLine);
  }
}

int WebPage::Publish(std::string_view colourBulletin, const Settings& settings,
                     std::vector<std::string>& messages) {
  const std::string title =
      "Caller Information for " + settings.BoardName + " Node " + settings.NodeNumber;
  try {
    ReplaceOutsideFile(outside_, hostPath_, HtmlPageOf(colourBulletin, title), messages);
    return 0;
  } catch (const ErrorCondition& failure) {
    const std::string what =
        failure.Detail() ? HostDetailText(*failure.Detail()) : outside_.AbsolutePath(hostPath_);
    messages.push_back(what + "; the board's own files are all done");
    return failure.Code();
  }
}

}  // namespace tolvarek
