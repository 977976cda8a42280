/*
 * Turns a source's period kind and bounds, plus the period argument text, into a range on the
 * parser. Each bound is either fixed by the source, the current value taken from the parser's
 * range start, or left to the argument. ArgumentValues hands out argument values to the
 * argument-bound slots in slot order. Numbers and relative tokens are resolved against the range
 * start, and the resolved list goes to the parser setter for the kind. The date kind reads dates
 * instead of numbers. YearPieces cuts a date range at year ends.
 */
#include "fetch/fetch_period.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "fetch/fetch_expression.h"

namespace kq {

namespace {

enum class Unit { Year, Quarter, Month, Tenday, Week, Day };

int CurrentValue(Unit unit, QDate start) {
  switch (unit) {
    case Unit::Year: return start.year();
    // Example: month 5 gives (5 + 2) / 3 = 2.
    case Unit::Quarter: return (start.month() + 2) / 3;
    case Unit::Month: return start.month();
    // Example: day 20 gives 29 / 10 = 2, and day 21 gives 3.
    case Unit::Tenday: return (start.day() + 9) / 10;
    // Weeks are counted in 7-day blocks from 1 January, so 8 January is week 2.
    case Unit::Week: return static_cast<int>(QDate(start.year(), 1, 1).daysTo(start) / 7 + 1);
    case Unit::Day: return start.day();
  }
  return 0;
}

// A number, or a token relative to start; "B" is the current value of the slot's own unit.
std::optional<int> NumberOrToken(const QString& text, Unit unit, QDate start) {
  const QString token = text.trimmed().toUpper();
  const int quarter = CurrentValue(Unit::Quarter, start);
  // "Previous" tokens stop at 1 instead of stepping into the year before. For example, SJ in the
  // first quarter gives 1.
  const auto atLeastOne = [](int value) { return std::max(1, value); };
  if (token == QLatin1String("B")) return CurrentValue(unit, start);
  if (token == QLatin1String("BN")) return start.year();
  if (token == QLatin1String("QN")) return start.year() - 1;
  if (token == QLatin1String("BJ")) return quarter;
  if (token == QLatin1String("SJ")) return atLeastOne(quarter - 1);
  if (token == QLatin1String("BY")) return start.month();
  if (token == QLatin1String("SY")) return atLeastOne(start.month() - 1);
  if (token == QLatin1String("XY")) return start.month() + 1;
  // The first and last month of the current quarter: the second quarter gives 4 and 6.
  if (token == QLatin1String("JSY")) return 3 * quarter - 2;
  if (token == QLatin1String("JEY")) return 3 * quarter;
  if (token == QLatin1String("BX")) return CurrentValue(Unit::Tenday, start);
  if (token == QLatin1String("SX")) return atLeastOne(CurrentValue(Unit::Tenday, start) - 1);
  if (token == QLatin1String("BZ")) return CurrentValue(Unit::Week, start);
  if (token == QLatin1String("SZ")) return atLeastOne(CurrentValue(Unit::Week, start) - 1);
  if (token == QLatin1String("BR")) return start.day();
  if (token == QLatin1String("SR")) return atLeastOne(start.day() - 1);
  bool ok = false;
  // Any other text must be a whole number. An empty text fails, so a missing argument value makes
  // ParsePeriodArgs return false.
  const int number = token.toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

// Hands out the argument's values to the bounds left to it, in order. The last such bound
// takes the rest; a rest holding more values than one stands for the current value.
class ArgumentValues {
 public:
  ArgumentValues(const QString& argument, int wanted) : parts_(argument.split(QLatin1Char(','))), wanted_(wanted) {}

  // The text for the next bound left to the argument; none when it is the current value.
  std::optional<QString> Next() {
    const int index = taken_++;
    // Example: with two bounds wanted and argument "3,5,7", the first bound gets "3". The second
    // gets no value, standing for the current value. With argument "3", the second gets an empty
    // text instead.
    if (index == wanted_ - 1 && parts_.size() > wanted_) return std::nullopt;
    return index < parts_.size() ? parts_[index] : QString();
  }

 private:
  QStringList parts_;
  int wanted_;
  int taken_ = 0;
};

struct Slot {
  SourceBound bound;
  Unit unit;
};

}  // namespace

std::vector<std::pair<QDate, QDate>> YearPieces(QDate start, QDate end) {
  // A start in a later year than the end also gives one piece. Example: 2023-11-01 to 2025-02-10
  // gives 2023-11-01..2023-12-31, all of 2024, and 2025-01-01..2025-02-10.
  if (start.year() >= end.year()) return {{start, end}};
  std::vector<std::pair<QDate, QDate>> pieces{{start, QDate(start.year(), 12, 31)}};
  for (int year = start.year() + 1; year < end.year(); ++year) pieces.emplace_back(QDate(year, 1, 1), QDate(year, 12, 31));
  pieces.emplace_back(QDate(end.year(), 1, 1), end);
  return pieces;
}

bool ParsePeriodArgs(DictParser& parser, const DictSource& source, const QString& argument) {
  const QDate start = parser.RangeStart();
  const QDate end = parser.RangeEnd();
  const QChar kind = source.periodKind.toUpper();

  if (kind == QLatin1Char('D')) {
    const SourceBound dateBounds[] = {SourceBound::DSta, SourceBound::DEnd};
    // wanted is how many of the two date bounds read the argument. It decides which value takes
    // the rest.
    const int wanted = static_cast<int>(std::count_if(std::begin(dateBounds), std::end(dateBounds), [&](SourceBound b) {
      return source.Bound(b) == kBoundFromArgument;
    }));
    ArgumentValues values(argument, wanted);
    QDate dates[2];
    for (int i = 0; i < 2; ++i) {
      const int bound = source.Bound(dateBounds[i]);
      const QDate current = i == 0 ? start : end;
      // The current value for a date bound is the old range's start or end. Any other fixed bound
      // is a day serial.
      if (bound == kBoundCurrent) {
        dates[i] = current;
      } else if (bound != kBoundFromArgument) {
        dates[i] = DateFromSerial(bound);
      } else if (const std::optional<QString> text = values.Next()) {
        dates[i] = QDate::fromString(text->trimmed(), QStringLiteral("yyyy.M.d"));
      } else {
        dates[i] = current;
      }
    }
    // The range is set only when both dates are valid, so a failure leaves the old range in place.
    return dates[0].isValid() && dates[1].isValid() && parser.SetDateRange(dates[0], dates[1]);
  }

  std::vector<Slot> periodSlots;
  switch (kind.unicode()) {
    // Slots follow the argument order year, month, start, end. Only the year kind takes its end
    // bound from NEnd.
    case 'N': periodSlots = {{SourceBound::NSta, Unit::Year}, {SourceBound::NEnd, Unit::Year}}; break;
    case 'J': periodSlots = {{SourceBound::NSta, Unit::Year}, {SourceBound::JSta, Unit::Quarter}, {SourceBound::JEnd, Unit::Quarter}}; break;
    case 'Y': periodSlots = {{SourceBound::NSta, Unit::Year}, {SourceBound::YSta, Unit::Month}, {SourceBound::YEnd, Unit::Month}}; break;
    case 'Z': periodSlots = {{SourceBound::NSta, Unit::Year}, {SourceBound::ZSta, Unit::Week}, {SourceBound::ZEnd, Unit::Week}}; break;
    case 'X':
      periodSlots = {{SourceBound::NSta, Unit::Year}, {SourceBound::YSta, Unit::Month}, {SourceBound::XSta, Unit::Tenday},
               {SourceBound::XEnd, Unit::Tenday}};
      break;
    case 'R':
      periodSlots = {{SourceBound::NSta, Unit::Year}, {SourceBound::YSta, Unit::Month}, {SourceBound::RSta, Unit::Day},
               {SourceBound::REnd, Unit::Day}};
      break;
    default: return false;
  }
  const int wanted = static_cast<int>(std::count_if(periodSlots.begin(), periodSlots.end(), [&](const Slot& slot) {
    return source.Bound(slot.bound) == kBoundFromArgument;
  }));
  ArgumentValues values(argument, wanted);
  std::vector<int> resolved;
  for (const Slot& slot : periodSlots) {
    const int bound = source.Bound(slot.bound);
    if (bound != kBoundFromArgument) {
      // A fixed bound is used as the number itself. The current value is taken at the old range
      // start for the slot's unit.
      resolved.push_back(bound == kBoundCurrent ? CurrentValue(slot.unit, start) : bound);
      continue;
    }
    const std::optional<QString> text = values.Next();
    if (!text) {
      resolved.push_back(CurrentValue(slot.unit, start));
      continue;
    }
    const std::optional<int> value = NumberOrToken(*text, slot.unit, start);
    if (!value) return false;
    resolved.push_back(*value);
  }
  switch (kind.unicode()) {
    // Resolved values reach each setter in slot order.
    case 'N': return parser.SetYearRange(resolved[0], resolved[1]);
    case 'J': return parser.SetQuarterRange(resolved[0], resolved[1], resolved[2]);
    case 'Y': return parser.SetMonthRange(resolved[0], resolved[1], resolved[2]);
    case 'Z': return parser.SetWeekRange(resolved[0], resolved[1], resolved[2]);
    case 'X': return parser.SetTendayRange(resolved[0], resolved[1], resolved[2], resolved[3]);
    // Only the day kind reaches this branch, because every other kind returned earlier.
    default: return parser.SetDayRange(resolved[0], resolved[1], resolved[2], resolved[3]);
  }
}

}  // namespace kq
