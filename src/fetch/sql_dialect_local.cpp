// Local files (dBase, FoxPro, Paradox, Access) through the local SQL engine.

#include "fetch/sql_dialects.h"

namespace kq {

// Truth values are written as an always-true and an always-false comparison, so they can stand
// wherever a condition is expected; the parentheses keep each one whole inside AND or OR text.
QString TSQL_Local::TrueLiteral() const { return QStringLiteral("(1=1)"); }
QString TSQL_Local::FalseLiteral() const { return QStringLiteral("(1=0)"); }
// No operator is written between the operands here; any joining text comes from ConcatLeft and
// ConcatRight.
QString TSQL_Local::ConcatStrings(const QString& a, const QString& b) const { return ConcatLeft(a) + ConcatRight(b); }
// Plain subtraction with no date function. b goes in unparenthesised, so b="n+1" gives "a-n+1",
// and a compound b must come wrapped.
QString TSQL_Local::DateDiffDays(const QString& a, const QString& b) const { return a + QLatin1Char('-') + b; }
// Plain addition with no date function; the operands are used exactly as passed.
QString TSQL_Local::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b; }
QString TSQL_Local::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubString(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
// A single Trim call strips both ends.
QString TSQL_Local::TrimStr(const QString& x) const { return QStringLiteral("Trim(") + x + QLatin1Char(')'); }
QString TSQL_Local::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString TSQL_Local::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
QString TSQL_Local::DateToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(10))"); }
QString TSQL_Local::StrToDate(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS DATE)"); }
QString TSQL_Local::NumToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(20))"); }
QString TSQL_Local::StrToNum(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS numeric)"); }
// Each date part uses the standard EXTRACT(field FROM x) form, the same for all six fields.
QString TSQL_Local::YearOf(const QString& x) const { return QStringLiteral("EXTRACT(YEAR FROM ") + x + QLatin1Char(')'); }
QString TSQL_Local::MonthOf(const QString& x) const { return QStringLiteral("EXTRACT(MONTH FROM ") + x + QLatin1Char(')'); }
QString TSQL_Local::DayOf(const QString& x) const { return QStringLiteral("EXTRACT(DAY FROM ") + x + QLatin1Char(')'); }
QString TSQL_Local::HourOf(const QString& x) const { return QStringLiteral("EXTRACT(HOUR FROM ") + x + QLatin1Char(')'); }
QString TSQL_Local::MinuteOf(const QString& x) const { return QStringLiteral("EXTRACT(MINUTE FROM ") + x + QLatin1Char(')'); }
QString TSQL_Local::SecondOf(const QString& x) const { return QStringLiteral("EXTRACT(SECOND FROM ") + x + QLatin1Char(')'); }
// Returns an empty string: this dialect produces no query asking a server for its date.
QString TSQL_Local::ServerDateSql() const { return {}; }

}  // namespace kq
