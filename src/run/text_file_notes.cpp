#include "run/text_file_notes.h"

#include "textio/input_file.h"

namespace tolvarek {

void SkipByteOrderMark(FileTable& files, StatementRunner& runner, const StatementSite& site,
                       FileNumber file, std::vector<std::string>& messages) {
  bool skipped = false;
  runner.Run(site, [&] { skipped = files.SkipByteOrderMark(file); });
  if (skipped) {
    messages.push_back(files.HostPathOf(file) +
                       ": it starts with a UTF-8 byte-order mark, which was skipped");
  }
}

void TellOfLineEnds(const FileTable& files, FileNumber file, std::vector<std::string>& messages) {
  const InputFile& input = files.InputOf(file);
  const std::string path = files.HostPathOf(file);
  if (input.LineFeedEnds()) {
    messages.push_back(path +
                       ": its lines end in LF without CR, as Unix tools write text; it was read "
                       "with LF as the line end");
    return;
  }
  const LineFeedsInLines& lineFeeds = input.LineFeedsNoted();
  if (lineFeeds.Count == 0) return;
  const std::string more =
      lineFeeds.Count == 1 ? "" : ", and so do " + std::to_string(lineFeeds.Count - 1) + " more";
  messages.push_back(path + ": warning: line " + std::to_string(lineFeeds.FirstLine) +
                     ", at byte offset " + std::to_string(lineFeeds.FirstOffset) +
                     ", ends in LF without CR" + more +
                     "; such a line is read together with the line after it, so the counts may "
                     "be off");
}

}  // namespace tolvarek
