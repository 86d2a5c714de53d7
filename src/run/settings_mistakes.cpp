/*
 * Works out what is wrong with the settings and says it in a sentence that also tells the sysop
 * what to write. PathMistake takes a value apart with PartsOf and puts it through a row of checks,
 * where the first that finds something gives the answer, so their order decides which message is
 * shown. The checks look names up on the board's drive, and the errors of those lookups become
 * answers here. Other functions judge the number of values in the file, list folders still to be
 * made, and word the cures for absent files.
 */
#include "run/settings_mistakes.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/cp437.h"
#include "platform/dos_name.h"
#include "textio/error_number.h"
#include "textio/named_files.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

// Ends in a backslash, which FolderName relies on: it writes separators only between folders.
constexpr std::string_view kRoot = "C:\\";
constexpr std::string_view kCheckCure =
    "tolvarek --check lists the names in the board's folder that DOS cannot see";

// Values are held as code page 437 and messages are UTF-8, so a value passes through here once on
// its way into a message. The board's folder in BoardDrive is compared and printed without it.
std::string Shown(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

// "WorkDir c:\work": a value as the sysop is shown it.
std::string Named(SettingField field, std::string_view value) {
  return std::string(SettingName(field)) + " " + Shown(value);
}

// What a name reaches on drive C:; nothing for a name the check refuses, or one that cannot be
// looked at.
DosEntryKind KindOf(FileTable& files, std::string_view name) {
  try {
    const std::optional<DosFileFacts> facts = FactsOfFile(files.FileSystem(), name);
    return facts ? facts->Kind : DosEntryKind::Nothing;
  } catch (const ErrorCondition&) {
    // A refused name looks the same as an absent one here; RefusalOf tells them apart.
    return DosEntryKind::Nothing;
  }
}

// Why the name check refuses a name, or nothing.
std::optional<std::string> RefusalOf(FileTable& files, std::string_view name) {
  try {
    // Looked up only for the error it may raise; the facts are dropped.
    FactsOfFile(files.FileSystem(), name);
  } catch (const ErrorCondition& failure) {
    // Other errors say nothing about the name itself, so they do not count as a refusal.
    if (failure.Number() != ErrorNumber::BadFileName &&
        failure.Number() != ErrorNumber::DeviceUnavailable) {
      return std::nullopt;
    }
    return failure.Detail() ? failure.Detail()->Cause : std::string(ErrorText(failure.Code()));
  }
  return std::nullopt;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return UpperCase(a) == UpperCase(b);
}

// A path of the settings taken apart: the drive letter written before it, if any, and the
// components of the folder and, for BulletinBase, the base name after them.
struct PathParts {
  // Held in upper case, so a comparison with 'C' is enough; without a letter the path counts as on
  // drive C:.
  std::optional<char> Drive;
  std::vector<std::string> Folders;
  // Empty for WorkDir, and for a BulletinBase that ends in a separator.
  std::string Base;
  // A component ".." makes the folders above it no guide to where the path leads.
  bool Climbs = false;
};

// Splits a value without looking at the disk. As BulletinBase, c:\bbs\.\work\callinfo gives drive
// C, the folders bbs and work, and the base callinfo; as WorkDir, callinfo would be a third
// folder.
PathParts PartsOf(SettingField field, std::string_view value) {
  PathParts parts;
  if (value.size() >= 2 && value[1] == ':') {
    parts.Drive = UpperCaseByte(value[0]);
    value.remove_prefix(2);
  }
  std::string component;
  const auto take = [&] {
    if (component == "..") parts.Climbs = true;
    // Leading or doubled separators give empty components, which are dropped along with "."; ".."
    // stays in the list, so the path can still be looked up as written.
    if (!component.empty() && component != ".") parts.Folders.push_back(component);
    component.clear();
  };
  for (const char c : value) {
    if (IsDosSeparator(c)) {
      take();
    } else {
      component.push_back(c);
    }
  }
  // The text after the last separator has not been taken yet: it is the base name, or for WorkDir
  // the last folder.
  if (field == SettingField::BulletinBase) {
    parts.Base = component;
  } else {
    take();
  }
  return parts;
}

// "C:\BBS\WORK" of the folders from `first` on.
std::string FolderName(const std::vector<std::string>& folders, std::size_t first = 0,
                       std::size_t count = std::string::npos) {
  std::string name(kRoot);
  // The npos case stands apart because npos plus a first of 1 wraps to 0, which would leave no
  // folders. With bbs, work and node1, first 1 gives C:\WORK\NODE1; with no folders the result is
  // the root, C:\.
  const std::size_t end =
      std::min(folders.size(), count == std::string::npos ? folders.size() : first + count);
  for (std::size_t i = first; i < end; ++i) {
    if (i > first) name.push_back('\\');
    name += UpperCase(folders[i]);
  }
  return name;
}

// The value written again with its folders from `first` on, as the board's DOS path.
std::string Rewritten(const PathParts& parts, std::size_t first) {
  std::string path = FolderName(parts.Folders, first);
  if (!parts.Base.empty()) {
    // Only the bare root already ends in a backslash.
    if (!path.ends_with('\\')) path.push_back('\\');
    path += UpperCase(parts.Base);
  }
  return path;
}

// The last component of a host path.
std::string_view LastHostName(std::string_view hostPath) {
  while (!hostPath.empty() && IsDosSeparator(hostPath.back())) hostPath.remove_suffix(1);
  // Separators at the end are gone by now, so a path written with one still gives its last folder
  // and not an empty name.
  const std::size_t last = hostPath.find_last_of(kDosSeparators);
  return last == std::string_view::npos ? hostPath : hostPath.substr(last + 1);
}

// A value that names a place on the host where the settings take a DOS path.
std::optional<std::string> HostPathMistake(SettingField field, std::string_view value,
                                           const PathParts& parts, const BoardDrive& drive) {
  const std::string utf8 = Shown(value);
  const std::string& folder = drive.Folder;
  const std::string named = Named(field, value);
  const std::string onDriveC =
      "the settings take DOS paths on drive C:, which is the board's "
      "folder " +
      folder;
  // The board's folder must be followed by a separator or by nothing, so D:\WEND2 is not taken to
  // lie in D:\WEND.
  const bool inTheBoard = utf8.size() >= folder.size() &&
                          SameLetters(utf8.substr(0, folder.size()), folder) &&
                          (utf8.size() == folder.size() || IsDosSeparator(utf8[folder.size()]));
  // Comes before the drive letter is judged. With the board in D:\WEND, the value d:\wend\work
  // leaves \work and the advice C:\WORK, where the drive check would advise C:\WEND\WORK.
  if (inTheBoard) {
    // PartsOf works on code page 437, so the rest is converted back; if that cannot be done, it is
    // used as it is.
    const std::string rest = utf8.substr(folder.size());
    const PathParts inside = PartsOf(field, Utf8ToCp437(rest).value_or(rest));
    return named + " is a " + std::string(drive.Terms.SystemName) + " path, but " + onDriveC +
           ": write " + Rewritten(inside, 0);
  }
  // A place outside the board's folder has no name on drive C:, so no rewritten path is offered.
  if (value.starts_with('/') && folder.starts_with('/')) {
    return named + " is a " + std::string(drive.Terms.SystemName) + " path, but " + onDriveC +
           "; a folder elsewhere is reached through a symbolic link in it";
  }
  if (parts.Drive && *parts.Drive != 'C') {
    return named + " is on drive " + *parts.Drive + ":, but the only drive is C:, the board's " +
           "folder " + folder + ": write " + Rewritten(parts, 0);
  }
  return std::nullopt;
}

// Gives a verb phrase that callers put right after the name. The fault must be the one
// FaultOfDosName found in this same name, since the refused character is searched for again and
// taken as present.
std::string FaultWords(DosNameFault fault, std::string_view name) {
  switch (fault) {
    case DosNameFault::RefusedCharacter: {
      const auto refused = std::find_if(name.begin(), name.end(), IsRefusedInDosName);
      const auto code = static_cast<unsigned char>(*refused);
      // A control code would not show in the message, so its number is given.
      if (code < 32) return "holds control code " + std::to_string(code);
      return "holds " + std::string(1, *refused) + ", a character DOS refuses in names";
    }
    case DosNameFault::Wildcard:
      return "holds a wildcard, * or ?";
    case DosNameFault::BeginsWithDot:
      return "begins with a dot";
    case DosNameFault::TwoDots:
      return "holds two dots";
    case DosNameFault::LongName:
      return "is longer than a DOS name, which has up to eight characters and three more after "
             "a dot";
    case DosNameFault::EndsWithDot:
      return "ends in a dot";
    case DosNameFault::LongExtension:
      return "has more than three characters after its dot";
    // Empty names and separators do not come from the callers here: PartsOf splits at separators,
    // and neither caller passes an empty name.
    case DosNameFault::None:
    case DosNameFault::Empty:
    case DosNameFault::Separator:
      break;
  }
  return "is no DOS name";
}

// A folder of the path that DOS cannot see, as the sysop wrote it.
std::optional<SettingMistake> FolderNameMistake(SettingField field, std::string_view value,
                                                const PathParts& parts, bool folderThere) {
  for (const std::string& folder : parts.Folders) {
    // A step up is not a name to be judged.
    if (folder == "..") continue;
    const DosNameFault fault = FaultOfDosName(folder);
    if (fault == DosNameFault::None) continue;
    std::string text = Named(field, value) + ": its part " + Shown(folder) + " " +
                       FaultWords(fault, folder) + ", so DOS ";
    // Without a dot, the characters after the eighth become the extension: bulletins2024 is read
    // as BULLETIN.S20. The fault means the name is longer than eight, so both cuts lie inside it.
    if (fault == DosNameFault::LongName && folder.find('.') == std::string::npos) {
      text += "reads it as " + Shown(UpperCase(folder.substr(0, kNamePartLength))) + "." +
              Shown(UpperCase(folder.substr(kNamePartLength, kExtensionLength))) + " and ";
    }
    text += "cannot see a folder " + Shown(folder) + "; give the folder a DOS name (" +
            std::string(kCheckCure) + ")";
    // The flag is false when the lookup found the folder in spite of its name, as it also is for
    // an empty WorkDir.
    return SettingMistake{text, !folderThere};
  }
  return std::nullopt;
}

// The base name of the bulletins, to which each adds its extension.
std::optional<SettingMistake> BaseNameMistake(std::string_view value, const PathParts& parts) {
  const std::string named = Named(SettingField::BulletinBase, value);
  if (parts.Base.empty()) {
    return SettingMistake{named +
                          " has no base name for the bulletins after its folder; write "
                          "one, as in C:\\BULLETIN\\CALLINFO"};
  }
  // Asked before the general name check, which CALLINFO.TXT would pass as a sound DOS name. A base
  // of ".." is left to that check.
  if (parts.Base.find('.') != std::string::npos && parts.Base != "..") {
    return SettingMistake{named + ": its base name " + Shown(parts.Base) +
                          " holds a dot, but each bulletin adds its extension (.CLR, .BBS) to "
                          "the base name; give it one without a dot"};
  }
  const DosNameFault fault = FaultOfDosName(parts.Base);
  if (fault == DosNameFault::None) return std::nullopt;
  return SettingMistake{named + ": its base name " + Shown(parts.Base) + " " +
                        FaultWords(fault, parts.Base) +
                        "; give the bulletins a base name DOS can take, such as CALLINFO"};
}

// What a board laid out on a DOS drive of its own gives: C:\BBS\WORK where the board's folder is
// BBS itself, or a folder of the board written below another.
std::optional<SettingMistake> WholeDriveMistake(SettingField field, std::string_view value,
                                                const PathParts& parts, const BoardDrive& drive) {
  const std::vector<std::string>& folders = parts.Folders;
  std::optional<std::size_t> from;
  // Drops leading folders one at a time and keeps the first remainder that exists: for
  // C:\DOS\BBS\WORK it tries C:\BBS\WORK, then C:\WORK. It starts at 1 because the whole path is
  // already known to be absent.
  for (std::size_t first = 1; first < folders.size() && !from; ++first) {
    if (KindOf(drive.Files, FolderName(folders, first)) == DosEntryKind::Directory) from = first;
  }
  // No remainder exists, but a first folder named like the board's own is clue enough, as when the
  // work folder is still to be made.
  if (!from && !folders.empty() && SameLetters(Shown(folders.front()), LastHostName(drive.Folder)))
    from = 1;
  // With neither clue the folder is merely absent, which is no mistake here; MissingFolders lists
  // such folders.
  if (!from) return std::nullopt;
  std::string text = Named(field, value) + " is " + Rewritten(parts, 0) +
                     ", which is not there: drive C: is the board's folder " + drive.Folder +
                     " itself, not a drive it lies on, so the board's folders come right after "
                     "C:\\";
  const std::string folder = FolderName(folders, *from);
  // The name clue alone does not prove that the folder exists, so it is looked up before the
  // message says so.
  if (KindOf(drive.Files, folder) == DosEntryKind::Directory)
    text += ", and " + folder + " is there";
  return SettingMistake{text + ": write " + Rewritten(parts, *from)};
}

}  // namespace

// Finds the first mistake in a path setting, or nothing. The checks run from the form of the value
// to what the disk holds, because the later ones build on names that the earlier ones let through.
std::optional<SettingMistake> PathMistake(SettingField field, std::string_view value,
                                          const BoardDrive& drive) {
  const bool isBase = field == SettingField::BulletinBase;
  if (value.empty()) {
    if (isBase) {
      return SettingMistake{
          "BulletinBase is empty; write the folder and the base name of the "
          "bulletins, such as C:\\BULLETIN\\CALLINFO"};
    }
    return SettingMistake{"WorkDir is empty, which is the root of drive C:, the board's folder " +
                              drive.Folder +
                              "; write C: for the root, or the work folder, such "
                              "as C:\\WORK",
                          false};
  }
  const PathParts parts = PartsOf(field, value);
  const bool onDriveC = !parts.Drive || *parts.Drive == 'C';
  // For BulletinBase this is the folder without the base name. A path with no folders means the
  // root, which needs no lookup, and one on another drive never counts as there.
  const bool folderThere =
      onDriveC && (parts.Folders.empty() ||
                   KindOf(drive.Files, FolderName(parts.Folders)) == DosEntryKind::Directory);
  // A value whose folder is found on drive C: works as a DOS path, even if it looks like one of
  // the host's.
  if (!folderThere) {
    if (std::optional<std::string> text = HostPathMistake(field, value, parts, drive))
      return SettingMistake{std::move(*text)};
  }
  if (std::optional<SettingMistake> mistake = FolderNameMistake(field, value, parts, folderThere)) {
    return mistake;
  }
  if (isBase) {
    if (std::optional<SettingMistake> mistake = BaseNameMistake(value, parts)) return mistake;
  }
  // Puts a full file name through the drive's own name check, to catch what the checks of single
  // parts let by: C:\WORK is tried as C:\WORK\CALLBACK.LOG.
  const std::string formed = std::string(value) + (isBase ? ".CLR" : "\\CALLBACK.LOG");
  if (const std::optional<std::string> refusal = RefusalOf(drive.Files, formed)) {
    return SettingMistake{Named(field, value) + " makes the name " + Shown(formed) +
                          ", which is not a DOS name: " + *refusal};
  }
  // The checks below go by the folders as listed from the root, which says little once the path
  // climbs, so such a value ends here without a mistake.
  if (parts.Climbs) return std::nullopt;
  // Goes down from the root, so the message names the outermost file that stands in the way of a
  // folder.
  for (std::size_t count = 1; count <= parts.Folders.size(); ++count) {
    const std::string above = FolderName(parts.Folders, 0, count);
    const DosEntryKind kind = KindOf(drive.Files, above);
    if (kind == DosEntryKind::Directory) continue;
    // Nothing can lie below a folder that is not there.
    if (kind == DosEntryKind::Nothing) break;
    return SettingMistake{Named(field, value) + ": " + Shown(above) +
                          " is a file, where a folder should be"};
  }
  if (!folderThere) return WholeDriveMistake(field, value, parts, drive);
  // The folder above exists and the whole value is a folder too, so the base name was probably
  // left out. The flag is false because the bulletins can still be written beside it.
  if (isBase && KindOf(drive.Files, value) == DosEntryKind::Directory) {
    const std::string base = UpperCase(value);
    return SettingMistake{Named(field, value) +
                              " names a folder, but it is the folder and the "
                              "base name of the bulletins, such as " +
                              Shown(value) + "\\callinfo: a run writes " + Shown(base) +
                              ".CLR and " + Shown(base) + ".BBS beside the folder",
                          false};
  }
  return std::nullopt;
}

// Lists the folders of the path that are not there, outermost first, so they can be made in that
// order. The base name of BulletinBase is not among them, and the drive letter is not looked at.
std::vector<std::string> MissingFolders(SettingField field, std::string_view value,
                                        const BoardDrive& drive) {
  const PathParts parts = PartsOf(field, value);
  std::vector<std::string> missing;
  for (std::size_t count = 1; count <= parts.Folders.size(); ++count) {
    std::string folder = FolderName(parts.Folders, 0, count);
    // Once one is missing, those below it are added without a lookup. For
    // C:\BULLETIN\NODE1\CALLINFO with only C:\BULLETIN there, the list is C:\BULLETIN\NODE1.
    if (!missing.empty() || KindOf(drive.Files, folder) == DosEntryKind::Nothing)
      missing.push_back(std::move(folder));
  }
  return missing;
}

std::optional<std::string> ShiftedValuesMistake(const SettingsLayout& layout) {
  // This also makes sure that the values quoted in the message, the second and the fourth, exist.
  if (layout.Values.size() <= kSettingCount) return std::nullopt;
  std::string_view line = layout.FirstLine;
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  // A quoted name keeps its commas, and a line without a comma cannot have shifted the values.
  if (line.starts_with('"') || line.find(',') == std::string_view::npos) return std::nullopt;
  // Each comma in the first line adds one value. Night Owl, North above four more lines makes six
  // values and one comma, and 6 - 1 = 5 shows that the whole line is the name. Were all six on one
  // line, 6 - 5 = 1 and no name is suggested.
  const auto commas = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
  std::string text =
      "tolvarek.def holds " + std::to_string(layout.Values.size()) +
      " values where it takes five, and its first, the board name, holds a comma but is not in "
      "double quotes: the comma ends the name there, so the values after it are read in the "
      "wrong places (" +
      Shown(layout.Values[1]) + " as NodeNumber, " + Shown(layout.Values[3]) +
      " as WorkDir); write the board name in double quotes";
  // Values one a line: the first line is the name the sysop meant.
  if (layout.Values.size() - commas == kSettingCount) text += ": \"" + Shown(line) + "\"";
  return text;
}

std::optional<std::string> MissingValueMistake(const SettingsLayout& layout) {
  static constexpr std::array<std::string_view, kSettingCount> kOrdinals{"first", "second", "third",
                                                                         "fourth", "fifth"};
  static constexpr std::array<std::string_view, kSettingCount> kCounts{
      "no value", "one value", "two values", "three values", "four values"};
  const std::size_t count = layout.Values.size();
  // Below five, the count is a valid index into both tables.
  if (count >= kSettingCount) return std::nullopt;
  // The fields are numbered from 0 in file order, so the count is also the first one lacking:
  // three values give "fourth" and WorkDir.
  const auto missing = static_cast<SettingField>(count);
  std::string text = "tolvarek.def holds " + std::string(kCounts[count]) + ", and lacks its " +
                     std::string(kOrdinals[count]) + ", " + std::string(SettingName(missing));
  if (missing == SettingField::LogHandling)
    text += " (0 moves CALLERS.LOG into CALLBACK.LOG after each run, 2 leaves it in place)";
  return text +
         "; it holds five values, one a line: BoardName, NodeNumber, BulletinBase, WorkDir and "
         "LogHandling (tolvarek --setup writes them)";
}

std::string MissingSettingsCure() {
  return "a new board is set up with tolvarek --setup, which asks for the five settings and "
         "writes tolvarek.def and tolvarek.dte";
}

// The command line's name and the command that writes the date depend on the host, so they come
// from its terms.
std::string MissingDateFileCure(const HostTerms& terms) {
  return "tolvarek.dte holds the day the next report counts from, and every completed run "
         "writes it; make the first with tolvarek --setup, or in " +
         std::string(terms.CommandLine) +
         " with today's date: " + std::string(terms.DateFileCommand);
}

}  // namespace tolvarek
