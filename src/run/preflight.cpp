/*
 * Decides, before the run changes its files, whether they can be kept apart and the caller log
 * moved. The constructor follows each name to its place on the host and gathers the results in
 * files_; Refusals then only compares what was gathered, first in pairs and then for the move. A
 * file without a place drops out of both checks. Refusals come back as a list, with those caused
 * by the command line in front, since the caller ends the run with the first.
 */
#include "run/preflight.h"

#include <algorithm>
#include <utility>

#include "files/board_names.h"
#include "platform/cp437.h"
#include "platform/host_replacement.h"
#include "run/command_line.h"
#include "run/stored_date.h"
#include "textio/error_number.h"
#include "textio/named_files.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

// The status for trouble among the board's own files; a clash that involves an output named on the
// command line ends with kBadCommandLine instead.
constexpr int kRefused = static_cast<int>(ErrorNumber::PathFileAccessError);

// What makes two names one file, in words for the sysop.
std::string JoinedBy(const DosFilePlace& a, const DosFilePlace& b) {
  // A link is asked about first because its two names usually differ as well, and the later tests
  // would then give the wrong reason.
  if (a.ThroughLink || b.ThroughLink) return "a symbolic link leads from one to the other";
  if (a.File && b.File && *a.File == *b.File && a.Links > 1 && a.Name != b.Name)
    return "one is a second name (a hard link) of the other";
  // Names that differ although no second hard link was found are put down to case: LOG.TXT and
  // log.txt with a link count of 1 end here.
  if (a.Name != b.Name) return "the same name in another case";
  return "the same file";
}

// The place of a scratch name beside a replaced file: either form the replacement may take there.
bool IsScratchNameOf(const DosFilePlace& page, const DosFilePlace& replaced) {
  // The copy keeps the folder of the replaced file but gives up its identity, so that the
  // comparison goes by the scratch name and not by the file that is there now.
  DosFilePlace scratch = replaced;
  scratch.File.reset();
  for (const std::optional<std::string>& name :
       {BoardScratchName(replaced.Name), std::optional(HiddenScratchName(replaced.Name))}) {
    // The board form may not exist for a name; the hidden form is then the only one compared.
    if (!name) continue;
    scratch.Name = *name;
    if (IsOneFile(page, scratch)) return true;
  }
  return false;
}

}  // namespace

Preflight::Preflight(const RunContext& run, OutsideFiles& outside, const OutputPaths& outputs)
    : run_(run) {
  // The settings are still as they were read here; the run changes them to upper case only later,
  // so the same is done now to check the names it will really use.
  const std::string workDir = UpperCase(run.Config.WorkDir);
  const std::string base = UpperCase(run.Config.BulletinBase);
  using Kind = RunFile::Kind;
  Add(Kind::Settings, "the settings file", std::string(kSettingsFileName));
  Add(Kind::Date, "the date file", std::string(kDateFileName));
  Add(Kind::Log, "the caller log", LogPathOf(workDir));
  // A log left in place is not archived, so the archive then takes no part in the checks.
  if (run.Config.LogHandling != kLeaveLogInPlace)
    Add(Kind::Archive, "the archive", ArchivePathOf(workDir));
  for (const Output& output : kOutputs) {
    if (output.When == OutputTime::WithTheBulletins)
      Add(Kind::BoardOutput, std::string(output.Role), BulletinPathOf(base, output.Extension));
  }
  Add(Kind::Lock, "the lock file", LockPathOf(workDir));
  for (std::size_t i = 0; i < kOutputs.size(); ++i) {
    // outputs runs parallel to kOutputs, and an empty entry is an output that was not asked for.
    if (!outputs[i]) continue;
    const std::string& path = *outputs[i];
    const std::string shown = outside.AbsolutePath(path);
    // These are host paths and not DOS names, so they are placed through outside rather than Add.
    // They count as replaced, though the scratch test looks only at the board's files.
    files_.push_back({Kind::HostOutput, std::string(kOutputs[i].Role),
                      std::string(kOutputs[i].Option), path, true, outside.PlaceOf(path), shown});
  }
}

// A name the check refuses, or one that cannot be followed, is left to the run, which meets it
// where it always did.
void Preflight::Add(RunFile::Kind kind, std::string role, std::string name) {
  using Kind = RunFile::Kind;
  const bool replaced = kind == Kind::Date || kind == Kind::Archive || kind == Kind::BoardOutput;
  RunFile file{kind, std::move(role), {}, std::move(name), replaced, std::nullopt, {}};
  // The number of files gathered so far serves as the index, which gives each file a site of its
  // own.
  const StatementSite site{"Preflight.PlaceOf", kNoLineLabel, static_cast<int>(files_.size())};
  run_.Runner.Run(site, [&] {
    try {
      file.Place = PlaceOfFile(run_.Files.FileSystem(), file.Name);
    } catch (const ErrorCondition& failure) {
      // Only a drive that is not ready is passed on, because the runner can let the sysop retry
      // it. Any other failure leaves Place empty.
      if (failure.Number() == ErrorNumber::DiskNotReady) throw;
    }
  });
  file.Shown = HostPathOfName(run_.Files.FileSystem(), file.Name);
  // Added after the unit has finished, so a retry cannot enter the file twice.
  files_.push_back(std::move(file));
}

std::vector<PreflightRefusal> Preflight::Refusals() const {
  std::vector<PreflightRefusal> refusals;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    // Starting at i + 1 takes each pair once and never a file with itself: three files give 0-1,
    // 0-2 and 1-2.
    for (std::size_t j = i + 1; j < files_.size(); ++j) {
      if (std::optional<PreflightRefusal> refusal = RefusalOfPair(files_[i], files_[j]))
        refusals.push_back(std::move(*refusal));
    }
  }
  for (PreflightRefusal& refusal : RefusalsOfTheMove()) refusals.push_back(std::move(refusal));
  // A bad command line is told first: it is the sysop's to mend before anything else.
  std::stable_partition(refusals.begin(), refusals.end(),
                        [](const PreflightRefusal& r) { return r.Status == kBadCommandLine; });
  return refusals;
}

// The lock file is never written, but an output must not replace it.
std::optional<PreflightRefusal> Preflight::RefusalOfPair(const RunFile& a, const RunFile& b) const {
  using Kind = RunFile::Kind;
  if (!a.Place || !b.Place) return std::nullopt;
  if (a.What == Kind::HostOutput && b.What == Kind::HostOutput) {
    if (!IsOneFile(*a.Place, *b.Place)) return std::nullopt;
    return PreflightRefusal{kBadCommandLine, a.Option + " " + a.Shown + " and " + b.Option + " " +
                                                 b.Shown + " are one file (" +
                                                 JoinedBy(*a.Place, *b.Place) +
                                                 "); each output needs a file of its own"};
  }
  // At most one of the two is a host output from here on. If neither is, output is simply b, and
  // the next test passes over the branch.
  const bool outputFirst = a.What == Kind::HostOutput;
  const RunFile& output = outputFirst ? a : b;
  const RunFile& other = outputFirst ? b : a;
  if (output.What == Kind::HostOutput) {
    // A scratch name counts even if no such file exists yet, since the run would create it while
    // replacing the other file. Files that are not replaced have no scratch names to protect.
    const bool scratch = other.Replaced && IsScratchNameOf(*output.Place, *other.Place);
    if (!IsOneFile(*output.Place, *other.Place) && !scratch) return std::nullopt;
    const std::string what =
        scratch ? "scratch name beside " + Cp437ToUtf8(other.Name) : Cp437ToUtf8(other.Name);
    // For a scratch name the two are not one file, so there is no joining reason to give.
    const std::string joined = scratch ? "" : " (" + JoinedBy(*output.Place, *other.Place) + ")";
    return PreflightRefusal{kBadCommandLine, output.Option + " " + output.Shown +
                                                 ": that is the board's own " + what + joined +
                                                 "; " + output.Role +
                                                 " needs a file of its own, outside the board"};
  }
  // Only pairs of board files get this far; an output that meets the lock file has already been
  // refused above.
  if (a.What == Kind::Lock || b.What == Kind::Lock || !IsOneFile(*a.Place, *b.Place))
    return std::nullopt;
  return PreflightRefusal{kRefused, a.Shown + " (" + a.Role + ") and " + b.Shown + " (" + b.Role +
                                        ") are one file: " + JoinedBy(*a.Place, *b.Place) +
                                        "; each must be a file of its own, so nothing was changed"};
}

// The date file and the archive are never written in place, so their folders must take the
// scratch file; the log's, its deletion.
std::vector<PreflightRefusal> Preflight::RefusalsOfTheMove() const {
  using Kind = RunFile::Kind;
  std::vector<PreflightRefusal> refusals;
  // Without a move, neither the log's permission nor the folders are examined.
  if (run_.Config.LogHandling == kLeaveLogInPlace) return refusals;
  for (const RunFile& file : files_) {
    const bool movedOrReplaced =
        file.What == Kind::Log || file.What == Kind::Archive || file.What == Kind::Date;
    if (!file.Place || !movedOrReplaced) continue;
    // Applies only to a log that exists; a missing one is left for the run to report when it opens
    // it.
    if (file.What == Kind::Log && file.Place->File && file.Place->ReadOnly)
      refusals.push_back({kRefused, file.Shown +
                                        ": the caller log has no write permission (read-only), so "
                                        "it could not be moved away once it is archived; nothing "
                                        "was changed"});
    // Tested apart from the permission, so a read-only log in a closed folder yields two refusals.
    if (!file.Place->FolderTakesNewFiles)
      refusals.push_back({kRefused, file.Place->Shown + ": its folder takes no new file, so " +
                                        file.Role +
                                        " could not be replaced or moved; nothing was changed"});
  }
  return refusals;
}

}  // namespace tolvarek
