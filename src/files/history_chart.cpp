/*
 * Builds a figure of three parts from the latest runs: a caption, an SVG bar chart and a table of
 * counts. HistoryChartOf picks the runs and finds the tallest bar once, then passes both on, so
 * the caption, the axis and the bars share one scale. Chart splits the plot's width into equal
 * slots, one a run, and Bars and DateLabels place their output by that slot. The builders return
 * markup as strings; dates and wording pass through Escaped on the way in. They count on at least
 * one run, which HistoryChartOf makes sure of.
 */
#include "files/history_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/html_text.h"
#include "files/run_results.h"

namespace tolvarek {

namespace {

// A record's Counts follow the order of kCounters, so this index serves both. The assertion stops
// the build if the calls are moved from the front of that table.
constexpr std::size_t kCalls = 0;
static_assert(kCounters[kCalls].Count == &CallTally::Calls);

// The chart's drawing in SVG user units: 10 to a column of the screen above it.
constexpr double kWidth = 800;
constexpr double kHeight = 250;
// The plot is 690 units wide and 200 high (220 - 20). The margin on its left holds the axis
// figures, which end at 54.
constexpr double kPlotLeft = 60;
constexpr double kPlotRight = 750;
constexpr double kPlotTop = 20;
constexpr double kBaseline = 220;
constexpr double kDateLine = 242;
// Without this limit a lone run would get a bar 552 units wide, 0.8 of the whole plot.
constexpr double kWidestBar = 40;
// A date label, ten characters of 14 units, with room beside it.
constexpr double kLabelWidth = 100;

// The VGA colours of the page (its classes): the caption in the bulletin's yellow, the calls in
// the red of its "Number of Calls", the runs that kept the log in the magenta of its rules.
constexpr std::string_view kCaptionInk = "f14";
constexpr std::string_view kBarInk = "f12";
constexpr std::string_view kKeptBarInk = "f13";
constexpr std::string_view kTextInk = "f7";
constexpr std::string_view kHeadingInk = "f15";

// The drawing's shapes and texts are filled with currentColor, so the ink classes, which set a
// text colour, colour the bars too.
constexpr std::string_view kStyle =
    ".history{width:80ch;margin:1em auto 0;padding:0 0 .5em}\n"
    ".history figcaption{padding:.5em 1ch}\n"
    ".history svg{display:block;width:100%;height:auto}\n"
    ".history svg *{fill:currentColor}\n"
    ".counts{overflow-x:auto}\n"
    ".counts table{margin:0 auto;border-collapse:collapse;font-size:87.5%}\n"
    ".counts caption{padding:.5em 1ch}\n"
    ".counts th,.counts td{padding:0 .5ch;text-align:right;font-weight:normal}\n"
    ".counts tbody th{text-align:left}\n";

std::string Escaped(std::string_view utf8) {
  std::string html;
  AppendEscaped(html, utf8);
  return html;
}

// A length in the drawing, to a hundredth.
std::string Units(double value) {
  char text[32];
  // to_chars ignores the locale, so the decimal sign is a point as SVG needs, and it writes no
  // needless zeros: 66.666... becomes 66.67 and 200 stays 200.
  const auto result = std::to_chars(text, text + sizeof text, std::round(value * 100) / 100);
  return std::string(text, result.ptr);
}

bool KeptTheLog(const HistoryRecord& record) {
  return record.LogHandling == kLeaveLogInPlace;
}

// SVG allows no negative height, so a count below zero is drawn as zero. The tallest bar is found
// through here as well, which keeps it at zero or more.
std::int64_t BarCalls(const HistoryRecord& record) {
  return std::max<std::int64_t>(record.Counts[kCalls], 0);
}

std::string RunsText(std::size_t runs) {
  return runs == 1 ? "the last run" : "the last " + std::to_string(runs) + " runs";
}

// Needs at least one run, for front and back. A single run gives one date, without "to".
std::string Caption(std::span<const HistoryRecord> runs, std::int64_t tallest) {
  std::string caption = "Calls of " + RunsText(runs.size()) + ", " + runs.front().DateStored;
  if (runs.size() > 1) caption += " to " + runs.back().DateStored;
  caption += " (the tallest bar: " + std::to_string(tallest) + ").";
  if (std::ranges::any_of(runs, KeptTheLog))
    caption +=
        " Runs marked * kept the caller log (log handling 2): their counts are the kept log's "
        "totals so far, and their bars are magenta.";
  return Escaped(caption);
}

// Takes plain text and escapes it here; text escaped beforehand would show its entities.
std::string Text(double x, double y, std::string_view anchor, std::string_view text) {
  return "<text x=\"" + Units(x) + "\" y=\"" + Units(y) + "\" text-anchor=\"" +
         std::string(anchor) + "\">" + Escaped(text) + "</text>\n";
}

// The baseline, and the calls of the tallest bar and of none beside the bars.
std::string Axis(std::int64_t tallest) {
  // The figures sit 5 units below the level they name, because y is the foot of the text and this
  // brings its middle near the level.
  return "<rect x=\"" + Units(kPlotLeft) + "\" y=\"" + Units(kBaseline) + "\" width=\"" +
         Units(kPlotRight - kPlotLeft) + "\" height=\"1\"/>\n" +
         Text(kPlotLeft - 6, kPlotTop + 5, "end", std::to_string(tallest)) +
         Text(kPlotLeft - 6, kBaseline + 5, "end", "0");
}

// Under the bars, the dates of as many as there is room for, counted from the last.
std::string DateLabels(std::span<const HistoryRecord> runs, double slot) {
  // The number of slots a label needs, rounded up so that neighbours never touch. With 365 runs a
  // slot is about 1.89 units, so every 53rd run is labelled, about 100.2 units apart; with 3 runs
  // a slot is 230 units and each run has its label.
  const auto labelEvery = static_cast<std::size_t>(std::ceil(kLabelWidth / slot));
  std::string labels;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Counting back from the end gives 0 for the latest run, so it is always labelled, whatever
    // the spacing.
    if ((runs.size() - 1 - i) % labelEvery != 0) continue;
    labels += Text(kPlotLeft + slot * (static_cast<double>(i) + 0.5), kDateLine, "middle",
                   runs[i].DateStored);
  }
  return labels;
}

std::string Bar(const HistoryRecord& record, double x, double width, double height) {
  // The title gives the stored count, even one below zero that has no visible bar.
  std::string title = record.DateStored + ": " + std::to_string(record.Counts[kCalls]) + " calls";
  if (KeptTheLog(record)) title += ", the kept log's totals so far";
  // SVG's y grows downwards, so a bar begins at the baseline less its height: a height of 50
  // begins at 170.
  return "<rect class=\"" + std::string(KeptTheLog(record) ? kKeptBarInk : kBarInk) + "\" x=\"" +
         Units(x) + "\" y=\"" + Units(kBaseline - height) + "\" width=\"" + Units(width) +
         "\" height=\"" + Units(height) + "\"><title>" + Escaped(title) + "</title></rect>\n";
}

std::string Bars(std::span<const HistoryRecord> runs, double slot, std::int64_t tallest) {
  // A fifth of the slot or more stays free, which keeps neighbouring bars apart.
  const double width = std::min(slot * 0.8, kWidestBar);
  std::string bars;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // When no run has calls the tallest is 0, and dividing by it would put a NaN into the markup.
    // Otherwise 5 calls against a tallest of 20 give a share of 0.25, a bar 50 units high.
    const double share =
        tallest == 0 ? 0 : static_cast<double>(BarCalls(runs[i])) / static_cast<double>(tallest);
    bars += Bar(runs[i], kPlotLeft + slot * static_cast<double>(i) + (slot - width) / 2, width,
                (kBaseline - kPlotTop) * share);
  }
  return bars;
}

std::string Chart(std::span<const HistoryRecord> runs, std::int64_t tallest) {
  const double slot = (kPlotRight - kPlotLeft) / static_cast<double>(runs.size());
  // The two aria attributes refer to ids set on the caption in HistoryChartOf and on the table in
  // Table; they must change together. The bars stand outside the text group, as each has its own
  // ink.
  return "<svg viewBox=\"0 0 " + Units(kWidth) + " " + Units(kHeight) +
         "\" role=\"img\" aria-labelledby=\"history-caption\" "
         "aria-describedby=\"history-counts\">\n<g class=\"" +
         std::string(kTextInk) + "\" font-size=\"14\">\n" + Axis(tallest) + DateLabels(runs, slot) +
         "</g>\n" + Bars(runs, slot, tallest) + "</svg>\n";
}

// A date as a column heading, free to break after its hyphens on a narrow screen.
std::string Heading(const HistoryRecord& record) {
  std::string heading;
  // The date is escaped before the break marks go in; the other way round, the marks themselves
  // would be escaped and shown.
  for (const char c : Escaped(record.DateStored)) {
    heading += c;
    if (c == '-') heading += "<wbr>";
  }
  return KeptTheLog(record) ? heading + "*" : heading;
}

// The counts, a row a counter and a column a run, as the bars stand.
std::string Table(std::span<const HistoryRecord> runs) {
  std::string table = "<div class=\"counts\">\n<table id=\"history-counts\">\n<caption class=\"" +
                      std::string(kCaptionInk) + "\">The counts of " + RunsText(runs.size()) +
                      "</caption>\n<thead class=\"" + std::string(kHeadingInk) + "\"><tr><td></td>";
  for (const HistoryRecord& run : runs) table += "<th scope=\"col\">" + Heading(run) + "</th>";
  table += "</tr></thead>\n<tbody>\n";
  // One index serves the label and the count, since both follow the order of kCounters.
  for (std::size_t counter = 0; counter < kCounters.size(); ++counter) {
    table += "<tr><th scope=\"row\" class=\"" + std::string(kHeadingInk) + "\">" +
             Escaped(kCounters[counter].SummaryLabel) + "</th>";
    for (const HistoryRecord& run : runs)
      table += "<td>" + std::to_string(run.Counts[counter]) + "</td>";
    table += "</tr>\n";
  }
  return table + "</tbody>\n</table>\n</div>\n";
}

}  // namespace

PageSection HistoryChartOf(std::span<const HistoryRecord> records) {
  // Returning here keeps the builders from taking the front of an empty span and from dividing the
  // plot by zero runs.
  if (records.empty()) return {};
  // A span's last must not ask for more than it holds, hence the min for short histories.
  const std::span<const HistoryRecord> runs = records.last(std::min(records.size(), kChartedRuns));
  std::int64_t tallest = 0;
  for (const HistoryRecord& run : runs) tallest = std::max(tallest, BarCalls(run));
  // The table takes the end of the charted runs, so its columns match the rightmost bars.
  return {std::string(kStyle),
          "<figure class=\"history " + std::string(kTextInk) +
              " b0\">\n<figcaption id=\"history-caption\" class=\"" + std::string(kCaptionInk) +
              "\">" + Caption(runs, tallest) + "</figcaption>\n" + Chart(runs, tallest) +
              Table(runs.last(std::min(runs.size(), kTabledRuns))) + "</figure>\n"};
}

}  // namespace tolvarek
