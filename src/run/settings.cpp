/*
 * Loads the five settings into the run's configuration as a chain of statements, each handed to
 * the run's Runner under its own site. One file number ties the steps together, and their order
 * matters: the byte-order mark comes off before the fields, and the notes on line ends and
 * encoding are made while the file is still open.
 */
#include "run/settings.h"

#include "base/unicode.h"
#include "platform/cp437.h"
#include "run/text_file_notes.h"
#include "textio/error_number.h"

namespace tolvarek {

namespace {
constexpr StatementSite kOpenSettings{"ReadSettings.Open", kEndOfRunLine};
constexpr StatementSite kTakeByteOrderMark{"ReadSettings.ByteOrderMark", kEndOfRunLine};
constexpr StatementSite kReadFields{"ReadSettings.Fields", kEndOfRunLine};
constexpr StatementSite kCloseSettings{"ReadSettings.Close", kEndOfRunLine};

// The settings that the callers read in the bulletins, taken as code page 437 from a file that
// declares no encoding: one written in UTF-8 shows to them as other characters.
void WarnOfUtf8ForTheCallers(const Settings& settings, const std::string& path,
                             std::vector<std::string>& errorLines) {
  const struct {
    std::string_view name;
    const std::string& value;
  } shown[] = {{"board name", settings.BoardName}, {"node", settings.NodeNumber}};
  for (const auto& setting : shown) {
    // Plain ASCII reads the same in both encodings. An é in UTF-8 is the bytes C3 A9, which code
    // page 437 shows as ├⌐.
    if (!IsUtf8BeyondAscii(setting.value)) continue;
    errorLines.push_back(path + ": warning: the " + std::string(setting.name) + " \"" +
                         setting.value +
                         "\" is written in UTF-8, which the file does not declare, so callers see "
                         "\"" +
                         Cp437ToUtf8(setting.value) +
                         "\"; save the file as UTF-8 with BOM, or convert it to code page 437");
  }
}

}  // namespace

void ReadSettings(const RunContext& run) {
  FileTable& files = run.Files;
  const FileNumber file = files.NextFreeFileNumber();
  run.Runner.Run(kOpenSettings, [&] {
    try {
      files.OpenFile(kSettingsFileName, file, FileMode::Input);
    } catch (const ErrorCondition& failure) {
      // The hint is only added to a cause that exists, so a failure of another kind, or one
      // without a detail, goes on unchanged.
      if (failure.Number() != ErrorNumber::FileNotFound || !failure.Detail()) throw;
      HostDetail detail = *failure.Detail();
      detail.Cause += " (run tolvarek in the board's folder, the one that holds tolvarek.def)";
      Raise(ErrorNumber::FileNotFound, std::move(detail));
    }
  });
  // Left in place, the mark would be read as the start of the board name.
  const TextEncoding encoding = TakeByteOrderMark(run, kTakeByteOrderMark, file);
  run.Runner.Run(kReadFields, [&] {
    InputRollback rollback(files, file);
    // The fields gather in a local, so a failure at the third leaves run.Config as it was.
    Settings read;
    read.BoardName = files.ReadTextField(file);
    read.NodeNumber = files.ReadTextField(file);
    read.BulletinBase = files.ReadTextField(file);
    read.WorkDir = files.ReadTextField(file);
    read.LogHandling = files.ReadIntegerField(file);
    rollback.Keep();
    run.Config = std::move(read);
  });
  TellOfLineEnds(run, file, "the settings");
  if (encoding == TextEncoding::Cp437)
    WarnOfUtf8ForTheCallers(run.Config, files.HostPathOfFile(file), run.ErrorLines);
  run.Runner.Run(kCloseSettings, [&] { files.CloseFile(file); });
}

}  // namespace tolvarek
