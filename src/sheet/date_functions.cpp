// DATE, YEAR, MONTH, DAY, TODAY, EDATE, EOMONTH and DATEDIF on serial dates.

#include "sheet/internal/date_serial.h"
#include "sheet/internal/evaluator.h"
#include "sheet/internal/functions.h"

#include <QDate>
#include <cmath>

namespace kq {

namespace {

// A whole number from an argument (truncated toward zero); a text is read as a number or,
// failing that, as a date. Errors pass through; other texts are #VALUE!.
struct WholeOrError {
  long long value = 0;
  bool negative = false;  // below zero before truncation (-0.5 is no date)
  std::optional<EvalItem> error;
};

WholeOrError WholeArg(const EvalItem& item) {
  if (item.isError()) return {0, false, item};
  if (item.kind == EvalItem::Kind::Text) {
    if (TextToNumber(item.text)) return WholeArg(EvalItem::num(*TextToNumber(item.text)));
    if (const auto serial = ParseDateText(item.text)) return {*serial, false, std::nullopt};
    return {0, false, EvalItem::err(ErrorCode::Value)};
  }
  const NumberOrError number = Evaluator::toNumber(item);
  if (!number.ok) return {0, false, EvalItem::err(number.error)};
  if (!std::isfinite(number.value) || std::fabs(number.value) > 1e15) {
    return {0, false, EvalItem::err(ErrorCode::Num)};
  }
  return {static_cast<long long>(std::trunc(number.value)), number.value < 0, std::nullopt};
}

// A date argument: a whole serial within the calendar, else #NUM!.
struct DateOrError {
  int serial = 0;
  CivilDate date;
  std::optional<EvalItem> error;
};

// `outside`: the error of a number that is no date (EDATE says #VALUE!, the others #NUM!).
DateOrError DateArg(const EvalItem& item, ErrorCode outside = ErrorCode::Num) {
  const WholeOrError whole = WholeArg(item);
  if (whole.error) return {0, {}, whole.error};
  if (whole.negative || whole.value > kMaxDateSerial) return {0, {}, EvalItem::err(outside)};
  const int serial = static_cast<int>(whole.value);
  return {serial, SerialDate(serial), std::nullopt};
}

EvalItem SerialResult(std::optional<int> serial) {
  return serial ? EvalItem::num(*serial) : EvalItem::err(ErrorCode::Num);
}

// Days from `from` to `to`, or #NUM! when `from` is no date.
EvalItem DaysSince(std::optional<int> from, int to) {
  return from ? EvalItem::num(to - *from) : EvalItem::err(ErrorCode::Num);
}

// DATEDIF's units; the spreadsheet keeps the quirks of the function it copied: "MD" counts
// from the start's day number in the month before the end's, which can be negative
// (2015-01-31 to 2015-03-01 gives -2).
EvalItem DateDif(const DateOrError& start, const DateOrError& end, const QString& unit) {
  if (start.serial > end.serial) return EvalItem::err(ErrorCode::Num);
  const CivilDate& a = start.date;
  const CivilDate& b = end.date;
  int months = (b.year - a.year) * 12 + (b.month - a.month);
  if (b.day < a.day) --months;
  const QString key = unit.toUpper();
  if (key == u"D") return EvalItem::num(end.serial - start.serial);
  if (key == u"M") return EvalItem::num(months);
  if (key == u"Y") return EvalItem::num(months / 12);
  if (key == u"YM") return EvalItem::num(months % 12);
  if (key == u"MD") {
    if (b.day >= a.day) return EvalItem::num(b.day - a.day);
    return DaysSince(DateSerial(b.year, b.month - 1, a.day), end.serial);
  }
  if (key == u"YD") {
    auto from = DateSerial(b.year, a.month, a.day);
    if (from && *from > end.serial) from = DateSerial(b.year - 1, a.month, a.day);
    return DaysSince(from, end.serial);
  }
  return EvalItem::err(ErrorCode::Num);
}

}  // namespace

EvalItem DateFunction(Evaluator& ev, Fn id, const EvalItem* args, int argc) {
  auto arg = [&](int i) { return ev.scalar(args[i]); };
  switch (id) {
    case Fn::Date: {
      const WholeOrError year = WholeArg(arg(0));
      if (year.error) return *year.error;
      const WholeOrError month = WholeArg(arg(1));
      if (month.error) return *month.error;
      const WholeOrError day = WholeArg(arg(2));
      if (day.error) return *day.error;
      return SerialResult(DateSerial(year.value, month.value, day.value));
    }
    case Fn::Year:
    case Fn::Month:
    case Fn::Day: {
      const DateOrError date = DateArg(arg(0));
      if (date.error) return *date.error;
      return EvalItem::num(id == Fn::Year ? date.date.year : id == Fn::Month ? date.date.month : date.date.day);
    }
    case Fn::Today: {
      const QDate today = QDate::currentDate();
      return SerialResult(DateSerial(today.year(), today.month(), today.day()));
    }
    case Fn::EDate:
    case Fn::EOMonth: {
      const DateOrError start = DateArg(arg(0), id == Fn::EDate ? ErrorCode::Value : ErrorCode::Num);
      if (start.error) return *start.error;
      const WholeOrError months = WholeArg(arg(1));
      if (months.error) return *months.error;
      const CivilDate& from = start.date;
      std::optional<int> result;
      if (id == Fn::EOMonth) {
        result = DateSerial(from.year, from.month + months.value + 1, 0);
      } else if (const auto first = DateSerial(from.year, from.month + months.value, 1)) {
        // The same day of the month, or the month's last day when it is shorter.
        const CivilDate target = SerialDate(*first);
        result = DateSerial(target.year, target.month,
                            std::min(from.day, SerialDaysInMonth(target.year, target.month)));
      }
      // Serial 0 stands for no real day here: a month before 1900 has none.
      if (result && *result < 1) result.reset();
      return SerialResult(result);
    }
    case Fn::DateDif: {
      const DateOrError start = DateArg(arg(0));
      if (start.error) return *start.error;
      const DateOrError end = DateArg(arg(1));
      if (end.error) return *end.error;
      const EvalItem unit = arg(2);
      if (unit.isError()) return unit;
      return DateDif(start, end, Evaluator::toText(unit));
    }
    default: break;
  }
  return EvalItem::err(ErrorCode::Name);
}

}  // namespace kq
