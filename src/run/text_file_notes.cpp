/*
 * Turns what was noticed while reading a text file into sentences for the run. A byte-order mark
 * and a file with LF line ends go to the observations, while stray LF ends in a DOS file go to the
 * error lines as a warning. The mark is taken before the text is read, the line ends are told of
 * afterwards.
 */
#include "run/text_file_notes.h"

#include "textio/input_file.h"

namespace tolvarek {

TextEncoding TakeByteOrderMark(const RunContext& run, const StatementSite& site, FileNumber file) {
  // Stands for a file without a mark, for which nothing is told.
  TextEncoding encoding = TextEncoding::Cp437;
  run.Runner.Run(site, [&] { encoding = run.Files.TakeByteOrderMark(file); });
  if (encoding != TextEncoding::Cp437) {
    const std::string name(EncodingName(encoding));
    run.Observations.push_back(run.Files.HostPathOfFile(file) + ": its byte-order mark declares " +
                               name + "; it was read as " + name + ", in code page 437");
  }
  return encoding;
}

void TellOfLineEnds(const RunContext& run, FileNumber file, std::string_view whatMayBeOff) {
  TellOfLineEnds(run, run.Files.LineEndsOf(file), run.Files.HostPathOfFile(file), whatMayBeOff);
}

void TellOfLineEnds(const RunContext& run, const FileLineEnds& lineEnds, const std::string& path,
                    std::string_view whatMayBeOff) {
  if (lineEnds.LineFeedEnds) {
    run.Observations.push_back(path +
                               ": most of its lines end in LF without CR, as Unix tools write "
                               "text; it was read with LF as the line end");
    // With LF as the line end no lines were joined, so the warning below would be wrong.
    return;
  }
  const LineFeedsInLines& lineFeeds = lineEnds.LineFeeds;
  if (lineFeeds.Count == 0) return;
  // Count includes the line named first: 3 gives "and so do 2 more", and 1 adds nothing.
  const std::string more =
      lineFeeds.Count == 1 ? "" : ", and so do " + std::to_string(lineFeeds.Count - 1) + " more";
  run.ErrorLines.push_back(path + ": warning: line " + std::to_string(lineFeeds.FirstLine) +
                           ", at byte offset " + std::to_string(lineFeeds.FirstOffset) +
                           ", ends in LF without CR" + more +
                           "; such a line is read together with the line after it, so " +
                           std::string(whatMayBeOff) + " may be off");
}

}  // namespace tolvarek
