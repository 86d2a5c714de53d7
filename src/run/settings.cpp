#include "run/settings.h"

#include "run/text_file_notes.h"
#include "textio/error_number.h"

namespace tolvarek {

namespace {
constexpr StatementSite kOpenSettings{"ReadSettings.Open", kEndOfRunLine};
constexpr StatementSite kSkipByteOrderMark{"ReadSettings.ByteOrderMark", kEndOfRunLine};
constexpr StatementSite kReadFields{"ReadSettings.Fields", kEndOfRunLine};
constexpr StatementSite kCloseSettings{"ReadSettings.Close", kEndOfRunLine};
}  // namespace

void ReadSettings(FileTable& files, StatementRunner& runner, Settings& settings,
                  std::vector<std::string>& messages) {
  const FileNumber file = files.NextFreeFileNumber();
  runner.Run(kOpenSettings, [&] {
    try {
      files.OpenFile(kSettingsFileName, file, FileMode::Input);
    } catch (const ErrorCondition& failure) {
      if (failure.Number() != ErrorNumber::FileNotFound || !failure.Detail()) throw;
      HostDetail detail = *failure.Detail();
      detail.Cause += " (run tolvarek in the board's folder, the one that holds tolvarek.def)";
      Raise(ErrorNumber::FileNotFound, std::move(detail));
    }
  });
  SkipByteOrderMark(files, runner, kSkipByteOrderMark, file, messages);
  runner.Run(kReadFields, [&] {
    InputRollback rollback(files, file);
    Settings read;
    read.BoardName = files.ReadTextField(file);
    read.NodeNumber = files.ReadTextField(file);
    read.BulletinBase = files.ReadTextField(file);
    read.WorkDir = files.ReadTextField(file);
    read.LogHandling = files.ReadIntegerField(file);
    rollback.Keep();
    settings = std::move(read);
  });
  TellOfLineEnds(files, file, messages);
  runner.Run(kCloseSettings, [&] { files.CloseFile(file); });
}

}  // namespace tolvarek
