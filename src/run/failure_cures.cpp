/*
 * Looks for the cause of a failure that ended the run by reading the board's files again. Until
 * SettingsRead has been called, the settings file itself is examined; after that, the date file,
 * the order of the values and the configured paths are.
 */
#include "run/failure_cures.h"

#include "run/settings_layout.h"
#include "run/settings_mistakes.h"
#include "run/stored_date.h"
#include "textio/named_files.h"

namespace tolvarek {

std::vector<std::string> FailureCures::For(const ErrorCondition& failure) {
  switch (failure.Number()) {
    case ErrorNumber::FileNotFound:
    case ErrorNumber::PathNotFound:
    case ErrorNumber::BadFileName:
    case ErrorNumber::InputPastEndOfFile:
      break;
    default:
      return {};
  }
  // What cannot be looked at now has no cure to tell.
  try {
    // No settings means the run failed while reading them, so only a missing file or a missing
    // value is considered.
    if (!settings_) {
      const std::optional<SettingsLayout> layout = ReadSettingsLayout(files_);
      if (!layout) return {MissingSettingsCure()};
      if (std::optional<std::string> missing = MissingValueMistake(*layout)) return {*missing};
      return {};
    }
    // An error thrown in there also drops the cures already gathered.
    return ForTheSettings();
  } catch (const ErrorCondition&) {
    return {};
  }
}

std::vector<std::string> FailureCures::ForTheSettings() {
  std::vector<std::string> cures;
  if (!FactsOfFile(files_.FileSystem(), kDateFileName))
    cures.push_back(MissingDateFileCure(terms_));
  const std::optional<SettingsLayout> layout = ReadSettingsLayout(files_);
  // With shifted values the paths sit in the wrong fields, so checking them would only mislead.
  if (std::optional<std::string> shifted = layout ? ShiftedValuesMistake(*layout) : std::nullopt) {
    cures.push_back(*shifted);
    return cures;
  }
  const BoardDrive drive{files_, HostPathOfName(files_.FileSystem(), "C:\\"), terms_};
  for (const auto& [field, value] : {std::pair{SettingField::BulletinBase, settings_->BulletinBase},
                                     std::pair{SettingField::WorkDir, settings_->WorkDir}}) {
    const std::optional<SettingMistake> mistake = PathMistake(field, value, drive);
    if (mistake && mistake->StopsTheRun) cures.push_back(mistake->Text);
  }
  return cures;
}

}  // namespace tolvarek
