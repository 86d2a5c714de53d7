#pragma once

#include <cstddef>
#include <span>

#include "files/history_record.h"
#include "files/html_page.h"

namespace tolvarek {

// How many of the latest runs the chart draws, and how many of them its table gives.
inline constexpr std::size_t kChartedRuns = 365;
inline constexpr std::size_t kTabledRuns = 10;

// The calls of the latest runs of a history (its records oldest first, of which the last
// kChartedRuns count), for the web page below its screen: an inline SVG bar chart, one bar a run
// in the history's order, labelled by the date each run stored, the tallest bar at full height
// and the others in proportion; then a table of the ten counts of the last kTabledRuns runs,
// which is also the chart's text for screen readers. A count below zero draws no bar, as zero
// does; the table gives it as it stands. Runs that kept the caller log are told apart, in the
// caption, in their bars' colour and by an asterisk in the table. Nothing for no records.
PageSection HistoryChartOf(std::span<const HistoryRecord> records);

}  // namespace tolvarek
