/*
 * Reads the settings file twice from the same place: first its opening line whole, then everything
 * as text fields up to the end. ReadSettingsLayout owns the open file and ReadLayout only moves
 * through it.
 */
#include "run/settings_layout.h"

#include "base/on_scope_end.h"
#include "run/settings.h"
#include "textio/error_number.h"
#include "textio/named_files.h"

namespace tolvarek {

namespace {

SettingsLayout ReadLayout(FileTable& files, FileNumber file) {
  SettingsLayout layout;
  files.TakeByteOrderMark(file);
  // Marked after the byte-order mark is taken, so the second reading starts at the first value.
  const InputMark start = files.MarkInput(file);
  if (!files.AtEndOfFile(file)) files.ReadLine(file, layout.FirstLine);
  files.RestoreInput(file, start);
  while (!files.AtEndOfFile(file)) {
    try {
      layout.Values.push_back(files.ReadTextField(file));
    } catch (const ErrorCondition& failure) {
      // Nothing but spaces after the last value.
      if (failure.Number() != ErrorNumber::InputPastEndOfFile) throw;
      break;
    }
  }
  return layout;
}

}  // namespace

std::optional<SettingsLayout> ReadSettingsLayout(FileTable& files) {
  // Asked before opening, so an absent file is an answer and not an error.
  if (!FactsOfFile(files.FileSystem(), kSettingsFileName)) return std::nullopt;
  const FileNumber file = files.NextFreeFileNumber();
  files.OpenFile(kSettingsFileName, file, FileMode::Input);
  // Gives the file up if a read throws; dismissed before the normal close, so the file is not
  // released twice.
  OnScopeEnd release([&] { files.AbandonFile(file); });
  SettingsLayout layout = ReadLayout(files, file);
  release.Dismiss();
  files.CloseFile(file);
  return layout;
}

}  // namespace tolvarek
