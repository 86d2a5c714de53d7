/*
 * Checks the chart by reading its markup back. RunOf, DateOf and DailyRuns make histories with
 * predictable counts and dates; BarsOf and DateLabelsOf pull the bars and the date labels out with
 * regular expressions, so the tests can compare numbers and not whole drawings. Captions, headings
 * and table rows are looked for as exact text instead. A change to the order or the form of the
 * attributes in the chart's markup therefore has to be made in these patterns as well.
 */
#include "files/history_chart.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tolvarek {
namespace {

HistoryRecord RunOf(std::int64_t calls, std::string dateStored = "03-08-1992",
                    std::int16_t logHandling = 0) {
  HistoryRecord record{"03-01-1992", std::move(dateStored), "03-01-92"};
  // The counts differ by run and by counter, so a cell found in the table tells where it came
  // from: with 2 calls the second counter is 201 and the tenth 209. The first is then set to the
  // calls themselves.
  for (std::size_t i = 0; i < record.Counts.size(); ++i)
    record.Counts[i] = calls * 100 + static_cast<std::int64_t>(i);
  record.Counts[0] = calls;
  record.LogHandling = logHandling;
  return record;
}

std::string DateOf(int day) {
  // Adding 100 and dropping the first digit pads the day to two digits: day 0 gives 101 and so
  // "01". Days run to 28 and then the year goes up, so day 28 is 03-01-1993 and no two days share
  // a date.
  const std::string text = std::to_string(100 + day % 28 + 1);
  return "03-" + text.substr(1) + "-" + std::to_string(1992 + day / 28);
}

std::vector<HistoryRecord> DailyRuns(int days) {
  std::vector<HistoryRecord> runs;
  // The calls rise from 0 to 49 and start over, so a history of more than 50 days repeats its
  // counts but not its dates.
  for (int day = 0; day < days; ++day) runs.push_back(RunOf(day % 50, DateOf(day)));
  return runs;
}

// A bar as the markup gives it, its lengths already rounded to hundredths.
struct Bar {
  std::string Ink;
  double X, Y, Width, Height;
  std::string Title;
};

std::vector<Bar> BarsOf(const std::string& markup) {
  // The class and the title are part of the pattern, which leaves out the rectangle of the
  // baseline. Width and height admit no minus sign, so a bar of negative height would be missing
  // from the result and fail the comparison.
  static const std::regex bar(
      "<rect class=\"(f\\d+)\" x=\"([-\\d.]+)\" y=\"([-\\d.]+)\" width=\"([\\d.]+)\" "
      "height=\"([\\d.]+)\"><title>([^<]*)</title></rect>");
  std::vector<Bar> bars;
  // The matches point into the markup, so it has to outlive the loop; what goes into the bars is
  // copied.
  for (std::sregex_iterator it(markup.begin(), markup.end(), bar), end; it != end; ++it) {
    const std::smatch& m = *it;
    bars.push_back(
        {m[1], std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), m[6]});
  }
  return bars;
}

struct Label {
  double X;
  std::string Text;
};

std::vector<Label> DateLabelsOf(const std::string& markup) {
  // Only the dates are anchored in the middle; the axis figures are anchored at their end and do
  // not match.
  static const std::regex label(
      "<text x=\"([\\d.]+)\" y=\"[\\d.]+\" text-anchor=\"middle\">([^<]*)");
  std::vector<Label> labels;
  for (std::sregex_iterator it(markup.begin(), markup.end(), label), end; it != end; ++it)
    labels.push_back({std::stod((*it)[1]), (*it)[2]});
  return labels;
}

std::vector<double> HeightsOf(const std::vector<Bar>& bars) {
  std::vector<double> heights;
  for (const Bar& bar : bars) heights.push_back(bar.Height);
  return heights;
}

TEST(HistoryChartOf, BarsInProportionTheTallestAtFullHeight) {
  struct Case {
    std::vector<std::int64_t> calls;
    std::vector<double> heights;
  };
  // The plot is 200 units high, so 10 calls against a tallest of 20 give 100. One against 3 gives
  // 66.666..., which the markup rounds to 66.67, and the exact comparison relies on that rounding.
  const Case cases[] = {
      {{7}, {200}},  // one run, one bar
      {{10, 5, 0, 20}, {100, 50, 0, 200}},
      {{3, -4, 6}, {100, 0, 200}},  // a count below zero draws no bar
      {{0, 0}, {0, 0}},
      {{1, 3}, {66.67, 200}},
  };
  for (const Case& c : cases) {
    std::vector<HistoryRecord> runs;
    for (const std::int64_t calls : c.calls) runs.push_back(RunOf(calls));
    const std::vector<Bar> bars = BarsOf(HistoryChartOf(runs).Markup);
    EXPECT_EQ(HeightsOf(bars), c.heights);
    for (const Bar& bar : bars) EXPECT_DOUBLE_EQ(bar.Y + bar.Height, 220);  // on one baseline
  }
}

TEST(HistoryChartOf, OneBarARunInTheHistorysOrderDatedAsItStored) {
  // More runs than the chart draws: the first 35 of the 400 must drop out.
  const std::vector<HistoryRecord> runs = DailyRuns(400);
  const std::string markup = HistoryChartOf(runs).Markup;
  const std::vector<Bar> bars = BarsOf(markup);
  ASSERT_EQ(bars.size(), kChartedRuns);  // the latest of them
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // Bar 0 belongs to run 35, the first one kept.
    const HistoryRecord& run = runs[runs.size() - kChartedRuns + i];
    EXPECT_EQ(bars[i].Title, run.DateStored + ": " + std::to_string(run.Counts[0]) + " calls");
    if (i > 0) {
      // Strictly greater, so that a gap is left even where a slot is less than 2 units wide.
      EXPECT_GT(bars[i].X, bars[i - 1].X + bars[i - 1].Width);
    }
  }
  EXPECT_LE(bars.back().X + bars.back().Width, 800);
  // As many dates as fit without touching, the latest run's among them, each under its bar.
  const std::vector<Label> labels = DateLabelsOf(markup);
  ASSERT_GE(labels.size(), 4u);
  EXPECT_EQ(labels.back().Text, runs.back().DateStored);
  // The label's place and the bar's are rounded separately, so their middles may differ slightly.
  EXPECT_NEAR(labels.back().X, bars.back().X + bars.back().Width / 2, 0.01);
  for (std::size_t i = 1; i < labels.size(); ++i)
    EXPECT_GE(labels[i].X - labels[i - 1].X, 100) << labels[i].Text;
  EXPECT_GE(labels.front().X, 45);
  EXPECT_LE(labels.back().X, 755);
  for (const Label& label : labels)
    EXPECT_TRUE(std::regex_match(label.Text, std::regex(R"(\d\d-\d\d-\d{4})")));
  // A few runs: each labelled.
  EXPECT_EQ(DateLabelsOf(HistoryChartOf(DailyRuns(3)).Markup).size(), 3u);
}

TEST(HistoryChartOf, ATableOfTheLastTenRunsCountsIsTheChartsText) {
  // Twelve runs are more than the table holds and fewer than the chart does: the caption begins on
  // 03-01 and the table on 03-03.
  const std::vector<HistoryRecord> runs = DailyRuns(12);
  const std::string markup = HistoryChartOf(runs).Markup;
  EXPECT_NE(markup.find("<svg viewBox=\"0 0 800 250\" role=\"img\" "
                        "aria-labelledby=\"history-caption\" aria-describedby=\"history-counts\">"),
            std::string::npos);
  EXPECT_NE(markup.find("<figcaption id=\"history-caption\" class=\"f14\">Calls of the last 12 "
                        "runs, 03-01-1992 to 03-12-1992 (the tallest bar: 11).</figcaption>"),
            std::string::npos);
  EXPECT_NE(markup.find("<table id=\"history-counts\">\n<caption class=\"f14\">The counts of the "
                        "last 10 runs</caption>\n<thead class=\"f15\"><tr><td></td><th "
                        "scope=\"col\">03-<wbr>03-<wbr>1992</th>"),
            std::string::npos);
  EXPECT_NE(markup.find("<th scope=\"col\">03-<wbr>12-<wbr>1992</th></tr></thead>"),
            std::string::npos);
  // A row a counter, by its label on the summary screen, its counts in the runs' order.
  std::string uploads = "<tr><th scope=\"row\" class=\"f15\">Uploads</th>";
  // The table begins with day 2, so the uploads run from 201 to 1101.
  for (int day = 2; day < 12; ++day) uploads += "<td>" + std::to_string(day * 100 + 1) + "</td>";
  EXPECT_NE(markup.find(uploads + "</tr>"), std::string::npos);
  // The last counter has index 9, and the first run in the table has 2 calls: 2 * 100 + 9.
  EXPECT_NE(markup.find("<tr><th scope=\"row\" class=\"f15\">Sysop Logged On</th><td>209</td>"),
            std::string::npos);
  // Day 0 has no calls, so this also covers a chart whose tallest bar is zero.
  EXPECT_NE(
      HistoryChartOf(DailyRuns(1))
          .Markup.find("Calls of the last run, 03-01-1992 (the tallest bar: 0).</figcaption>"),
      std::string::npos);
}

TEST(HistoryChartOf, RunsThatKeptTheLogAreToldApart) {
  // One run of each kind, so that the note must appear while the first bar keeps the ordinary ink.
  const std::vector<HistoryRecord> runs{RunOf(4, "03-07-1992"), RunOf(9, "03-08-1992", 2)};
  const std::string markup = HistoryChartOf(runs).Markup;
  EXPECT_NE(markup.find("(the tallest bar: 9). Runs marked * kept the caller log (log handling "
                        "2): their counts are the kept log's totals so far, and their bars are "
                        "magenta.</figcaption>"),
            std::string::npos);
  const std::vector<Bar> bars = BarsOf(markup);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].Ink, "f12");
  EXPECT_EQ(bars[1].Ink, "f13");
  EXPECT_EQ(bars[1].Title, "03-08-1992: 9 calls, the kept log's totals so far");
  EXPECT_NE(markup.find("<th scope=\"col\">03-<wbr>08-<wbr>1992*</th>"), std::string::npos);
  // The word appears only in the caption's note and the bars' titles, so finding none shows that
  // neither was added.
  EXPECT_EQ(HistoryChartOf(std::vector{RunOf(4)}).Markup.find("kept"), std::string::npos);
}

TEST(HistoryChartOf, SelfContainedAndEscaped) {
  // The date is the one text here that comes from the record, and it goes into the caption, a
  // label, a title and a heading. One raw <b> from any of them fails the test.
  std::vector<HistoryRecord> runs{RunOf(4, "<b>&\"")};
  const PageSection chart = HistoryChartOf(runs);
  EXPECT_NE(chart.Markup.find("&lt;b&gt;&amp;&quot;"), std::string::npos);
  EXPECT_EQ(chart.Markup.find("<b>"), std::string::npos);
  for (const std::string& text : {chart.Markup, chart.Style}) {
    EXPECT_EQ(text.find("<script"), std::string::npos);
    EXPECT_EQ(text.find("href"), std::string::npos);
    EXPECT_EQ(text.find("src="), std::string::npos);
    EXPECT_EQ(text.find("url("), std::string::npos);
    EXPECT_EQ(text.find("#"), std::string::npos);  // only the page's own VGA colours
  }
  // With no records the style is empty too, so the page gets no rules for a figure it does not
  // have.
  EXPECT_EQ(HistoryChartOf({}).Markup, "");
  EXPECT_EQ(HistoryChartOf({}).Style, "");
}

}  // namespace
}  // namespace tolvarek
