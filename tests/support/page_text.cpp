/*
 * Cuts out what stands between the first <pre> and the first </pre>, strips the tags, decodes five
 * entities and splits the rest at line feeds.
 */
#include "support/page_text.h"

#include <regex>
#include <utility>

namespace tolvarek {

std::vector<std::string> PageScreenRows(const std::string& html) {
  const std::size_t start = html.find("<pre>");
  const std::size_t end = html.find("</pre>");
  if (start == std::string::npos || end == std::string::npos) return {};
  std::string text =
      std::regex_replace(html.substr(start + 5, end - start - 5), std::regex("<[^>]*>"), "");
  // The ampersand comes last so that text is decoded only once: "&amp;lt;" ends as "&lt;", where
  // decoding it first would go on to "<".
  for (const auto& [entity, character] : {std::pair{"&lt;", "<"},
                                          {"&gt;", ">"},
                                          {"&quot;", "\""},
                                          {"&nbsp;", "\xc2\xa0"},
                                          {"&amp;", "&"}})
    text = std::regex_replace(text, std::regex(entity), character);
  std::vector<std::string> rows;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    rows.push_back(text.substr(from, at - from));
  // What follows the last line feed is a row too, even when empty.
  rows.push_back(text.substr(from));
  return rows;
}

}  // namespace tolvarek
