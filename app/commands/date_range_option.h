#pragma once
// The --period option of the data-fetch commands: the dates in force, one date or a range.

#include <QDate>

#include "cli/options.h"

namespace kq::commands {

struct DateRange {
  QDate from;
  QDate to;
};

cli::OptionSpec DateRangeOption();

// The option's value: "2002-03-01" (that day), "2002-03-01:2002-03-31" or
// "2002-03-01..2002-03-31"; without the option the current month.
Result<DateRange> DateRangeOf(const cli::Arguments& arguments);

}  // namespace kq::commands
