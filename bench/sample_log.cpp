/*
 * Reads the sample log in binary, so its CR LF ends survive, repeats it whole up to the wanted
 * size, and cuts such text into lines.
 */
#include "sample_log.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tolvarek {

std::string SampleCallerLog(std::size_t atLeastBytes) {
  std::ifstream file(TOLVAREK_SOURCE_DIR "/examples/board/work/CALLERS.LOG", std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  const std::string sample = contents.str();
  // Without this test an empty sample would keep the loop below from ever reaching atLeastBytes.
  if (sample.empty()) throw std::runtime_error("the sample board's CALLERS.LOG is missing");
  std::string log;
  while (log.size() < atLeastBytes) log += sample;
  return log;
}

std::vector<std::string> SampleLogLines(std::string_view log) {
  std::vector<std::string> lines;
  while (!log.empty()) {
    const std::size_t end = log.find("\r\n");
    lines.emplace_back(log.substr(0, end));
    log.remove_prefix(end == std::string_view::npos ? log.size() : end + 2);
  }
  return lines;
}

}  // namespace tolvarek
