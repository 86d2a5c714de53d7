#include "run/text_file_notes.h"

#include "textio/input_file.h"

namespace tolvarek {

TextEncoding TakeByteOrderMark(FileTable& files, StatementRunner& runner, const StatementSite& site,
                               FileNumber file, std::vector<std::string>& observations) {
  TextEncoding encoding = TextEncoding::Cp437;
  runner.Run(site, [&] { encoding = files.TakeByteOrderMark(file); });
  if (encoding != TextEncoding::Cp437) {
    const std::string name(EncodingName(encoding));
    observations.push_back(files.HostPathOf(file) + ": its byte-order mark declares " + name +
                           "; it was read as " + name + ", in code page 437");
  }
  return encoding;
}

void TellOfLineEnds(const FileTable& files, FileNumber file, std::string_view whatMayBeOff,
                    std::vector<std::string>& messages, std::vector<std::string>& observations) {
  const InputFile& input = files.InputOf(file);
  const std::string path = files.HostPathOf(file);
  if (input.LineFeedEnds()) {
    observations.push_back(path +
                           ": most of its lines end in LF without CR, as Unix tools write text; it "
                           "was read with LF as the line end");
    return;
  }
  const LineFeedsInLines& lineFeeds = input.LineFeedsNoted();
  if (lineFeeds.Count == 0) return;
  const std::string more =
      lineFeeds.Count == 1 ? "" : ", and so do " + std::to_string(lineFeeds.Count - 1) + " more";
  messages.push_back(path + ": warning: line " + std::to_string(lineFeeds.FirstLine) +
                     ", at byte offset " + std::to_string(lineFeeds.FirstOffset) +
                     ", ends in LF without CR" + more +
                     "; such a line is read together with the line after it, so " +
                     std::string(whatMayBeOff) + " may be off");
}

}  // namespace tolvarek
