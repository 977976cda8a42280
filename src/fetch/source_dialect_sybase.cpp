// Sybase Adaptive Server.

#include "fetch/source_dialects.h"

namespace kq {

// Truth values are the numbers 1 and 0.
QString SybaseSourceDialect::TrueLiteral() const { return QStringLiteral("1"); }
QString SybaseSourceDialect::FalseLiteral() const { return QStringLiteral("0"); }
// No operator is written between the operands here. Two quoted operands merge into one literal:
// 'ab' and 'cd' become 'abcd'.
QString SybaseSourceDialect::ConcatStrings(const QString& a, const QString& b) const { return ConcatLeft(a) + ConcatRight(b); }
QString SybaseSourceDialect::DateDiffDays(const QString& a, const QString& b) const {
  return QStringLiteral("DATEPART(DAY,") + a + QStringLiteral(")-DATEPART(DAY,") + b + QLatin1Char(')');
}
// DATEADD takes the count before the date, so the operands swap places: a="d", b="7" gives
// DATEADD(DAY,7,d). Because each operand sits in its own argument slot, a compound b needs no
// extra parentheses.
QString SybaseSourceDialect::DateAddDays(const QString& a, const QString& b) const {
  return QStringLiteral("DATEADD(DAY,") + b + QLatin1Char(',') + a + QLatin1Char(')');
}
QString SybaseSourceDialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubString(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString SybaseSourceDialect::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString SybaseSourceDialect::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString SybaseSourceDialect::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
// Style 101 writes the date as mm/dd/yyyy.
QString SybaseSourceDialect::DateToStr(const QString& x) const { return QStringLiteral("CONVERT(char,") + x + QStringLiteral(",101)"); }
// Reads text with the same style 101 that DateToStr writes, so mm/dd/yyyy text round-trips through
// both.
QString SybaseSourceDialect::StrToDate(const QString& x) const { return QStringLiteral("CONVERT(Datetime,") + x + QStringLiteral(",101)"); }
QString SybaseSourceDialect::NumToStr(const QString& x) const { return QStringLiteral("CONVERT(char,") + x + QLatin1Char(')'); }
// Converts to float, so decimal text comes back as a binary floating value rather than an exact
// decimal.
QString SybaseSourceDialect::StrToNum(const QString& x) const { return QStringLiteral("CONVERT(float,") + x + QLatin1Char(')'); }
QString SybaseSourceDialect::YearOf(const QString& x) const { return QStringLiteral("DATEPART(YEAR,") + x + QLatin1Char(')'); }
QString SybaseSourceDialect::MonthOf(const QString& x) const { return QStringLiteral("DATEPART(MONTH,") + x + QLatin1Char(')'); }
QString SybaseSourceDialect::DayOf(const QString& x) const { return QStringLiteral("DATEPART(DAY,") + x + QLatin1Char(')'); }
QString SybaseSourceDialect::HourOf(const QString& x) const { return QStringLiteral("DATEPART(HOUR,") + x + QLatin1Char(')'); }
QString SybaseSourceDialect::MinuteOf(const QString& x) const { return QStringLiteral("DATEPART(MINUTE,") + x + QLatin1Char(')'); }
QString SybaseSourceDialect::SecondOf(const QString& x) const { return QStringLiteral("DATEPART(SECOND,") + x + QLatin1Char(')'); }
// GetDate() returns the date together with the time of day, and is queried without a FROM clause.
QString SybaseSourceDialect::ServerDateSql() const { return QStringLiteral("Select GetDate()"); }

}  // namespace kq
