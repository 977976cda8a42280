/*
 * Declares the --period option and turns its value into a DateRange. A missing option gives the
 * current month, one date gives a one-day range, and any other text gives a Failure naming the
 * text.
 */
#include "commands/date_range_option.h"

#include <QRegularExpression>
#include <QStringList>

namespace kq::commands {

namespace {

const QString kOption = QStringLiteral("--period");

}  // namespace

cli::OptionSpec DateRangeOption() {
  return {kOption, QStringLiteral("YYYY-MM-DD[:YYYY-MM-DD]"), cli::Presence::Optional,
          QStringLiteral("the dates in force (FROM:TO or FROM..TO); the current month by default")};
}

Result<DateRange> DateRangeOf(const cli::Arguments& arguments) {
  // Without the option the range runs from day 1 to daysInMonth() of today's month, so a 30-day
  // month gives day 1 to day 30.
  if (!arguments.has(kOption)) {
    const QDate today = QDate::currentDate();
    return DateRange{QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
  }
  const QString text = arguments.value(kOption);
  // Static, so the pattern is built once; it splits on either ":" or "..", the two separators the
  // help allows.
  static const QRegularExpression separator(QStringLiteral(":|\\.\\."));
  const QStringList dates = text.split(separator);
  // For a single date, front() and back() are the same element, so from equals to. A text with
  // three parts is built here too but then refused by the size check below.
  const DateRange range{QDate::fromString(dates.front(), Qt::ISODate), QDate::fromString(dates.back(), Qt::ISODate)};
  if (dates.size() > 2 || !range.from.isValid() || !range.to.isValid())
    return Failure(
        QStringLiteral("not a date or a range of dates: %1 (use YYYY-MM-DD or YYYY-MM-DD:YYYY-MM-DD)").arg(text));
  // Both ends are valid by now; only a reversed range is left to refuse, while equal ends are
  // allowed.
  if (range.from > range.to) return Failure(QStringLiteral("the range of dates %1 starts after it ends").arg(text));
  return range;
}

}  // namespace kq::commands
