// Values of the period and context variables, computed from the period range.

#include "fetch/dict_parser.h"

namespace kq {

namespace {

// Keeps the last two digits, zero-padded: 2024 gives "24", 5 gives "05".
QString TwoDigits(int number) { return QStringLiteral("%1").arg(number % 100, 2, 10, QLatin1Char('0')); }
// Keeps only the units digit: month 12 gives "2".
QString LastDigit(int number) { return QString::number(number % 10); }
// Clamps the previous values to 1, so the month before January is month 1, not December of the
// year before.
int AtLeastOne(int number) { return number < 1 ? 1 : number; }
// Month 7 gives (7 + 2) / 3 = 3.
int Quarter(int month) { return (month + 2) / 3; }
// Day 21 gives (21 + 9) / 10 = 3.
int Tenday(int day) { return (day + 9) / 10; }
int DaysIntoYear(QDate date) { return static_cast<int>(QDate(date.year(), 1, 1).daysTo(date)); }
// Uses seven-day blocks from January 1, matching SetWeekRange: January 8 is day 7, so week 2.
int Week(QDate date) { return DaysIntoYear(date) / 7 + 1; }

}  // namespace

// Cur, Sta and Qsh variables read rangeStart_, End variables read rangeEnd_, and Pre variables
// read the clamped values computed here from the start; context variables come from context_. The
// YY, YYYY, MM, M, J, X, Z and R forms return text, the YEAR, MON and JD forms return integers,
// the DATE forms return a QDate, and any unlisted kind returns an invalid QVariant.
QVariant DictParser::VariableValue(int kind) const {
  using namespace tk;
  const QDate start = rangeStart_;
  const QDate end = rangeEnd_;
  const int previousMonth = AtLeastOne(start.month() - 1);
  // Month 5 gives 4 / 3 = 1; months 1 to 3 give 0, which is clamped to 1.
  const int previousQuarter = AtLeastOne((start.month() - 1) / 3);
  const int previousTenday = AtLeastOne(Tenday(start.day()) - 1);
  // Equals Week(start) - 1 before clamping.
  const int previousWeek = AtLeastOne(DaysIntoYear(start) / 7);
  const int previousDay = AtLeastOne(start.day() - 1);
  switch (kind) {
    case kPCurYY:
    case kPQshYY: return TwoDigits(start.year());
    case kPCurYYYY:
    case kPQshYYYY: return QString::number(start.year());
    case kPPreYY: return TwoDigits(start.year() - 1);
    case kPPreYYYY: return QString::number(start.year() - 1);
    case kPCurYear:
    case kPQshYear: return start.year();
    case kPPreYear: return start.year() - 1;
    case kPCurM:
    case kPStaM: return LastDigit(start.month());
    case kPCurMM:
    case kPStaMM: return TwoDigits(start.month());
    case kPEndM: return LastDigit(end.month());
    case kPEndMM: return TwoDigits(end.month());
    case kPPreM: return LastDigit(previousMonth);
    case kPPreMM: return TwoDigits(previousMonth);
    case kPCurMon:
    case kPStaMon: return start.month();
    case kPEndMon: return end.month();
    case kPPreMon: return previousMonth;
    case kPCurJ:
    case kPStaJ: return QString::number(Quarter(start.month()));
    case kPCurJD:
    case kPStaJD: return Quarter(start.month());
    case kPEndJ: return QString::number(Quarter(end.month()));
    case kPEndJD: return Quarter(end.month());
    case kPPreJ: return QString::number(previousQuarter);
    case kPPreJD: return previousQuarter;
    case kPCurX:
    case kPStaX: return LastDigit(Tenday(start.day()));
    case kPEndX: return LastDigit(Tenday(end.day()));
    case kPPreX: return LastDigit(previousTenday);
    case kPCurZ:
    case kPStaZ: return LastDigit(Week(start));
    case kPCurZZ:
    case kPStaZZ: return TwoDigits(Week(start));
    case kPEndZ: return LastDigit(Week(end));
    case kPEndZZ: return TwoDigits(Week(end));
    case kPPreZ: return LastDigit(previousWeek);
    case kPPreZZ: return TwoDigits(previousWeek);
    case kPCurR:
    case kPStaR: return LastDigit(start.day());
    case kPCurRR:
    case kPStaRR: return TwoDigits(start.day());
    case kPEndR: return LastDigit(end.day());
    case kPEndRR: return TwoDigits(end.day());
    case kPPreR: return LastDigit(previousDay);
    case kPPreRR: return TwoDigits(previousDay);
    case kPCurCode: return context_.currentCode;
    case kPUser: return context_.user;
    case kPBbSet: return context_.reportSet;
    case kPDbCode: return context_.dbCode;
    case kPDbYear: return context_.dbYear;
    case kPCurDate:
    case kPStaDate:
    case kPQshDate: return start;
    case kPEndDate: return end;
    default: return {};
  }
}

}  // namespace kq
