// IBM DB2.

#include "fetch/sql_dialects.h"

namespace kq {

// DB2 gets its truth values as the one-character string literals 'T' and 'F', not as a number or a
// predicate.
QString TSQL_DB2::TrueLiteral() const { return QStringLiteral("'T'"); }
QString TSQL_DB2::FalseLiteral() const { return QStringLiteral("'F'"); }
// Each operand passes through ConcatLeft or ConcatRight before the SQL concatenation operator "||"
// joins them.
QString TSQL_DB2::ConcatStrings(const QString& a, const QString& b) const {
  return ConcatLeft(a) + QStringLiteral("||") + ConcatRight(b);
}
// DAYS() turns each date into a whole day count, so the difference is in days; a later than b
// gives a positive number.
QString TSQL_DB2::DateDiffDays(const QString& a, const QString& b) const {
  return QStringLiteral("DAYS(") + a + QStringLiteral(")-DAYS(") + b + QLatin1Char(')');
}
// Adds b as a labelled DAYS duration: a="D", b="7" gives "D+7 DAYS". b is not parenthesised, so
// for b="n+1" the DAYS label attaches to 1 alone.
QString TSQL_DB2::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b + QStringLiteral(" DAYS"); }
QString TSQL_DB2::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubStr(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString TSQL_DB2::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
// DB2 spells the case functions UCASE and LCASE.
QString TSQL_DB2::UpperStr(const QString& x) const { return QStringLiteral("UCASE(") + x + QLatin1Char(')'); }
QString TSQL_DB2::LowerStr(const QString& x) const { return QStringLiteral("LCASE(") + x + QLatin1Char(')'); }
QString TSQL_DB2::DateToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(10))"); }
QString TSQL_DB2::StrToDate(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS DATE)"); }
QString TSQL_DB2::NumToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(20))"); }
QString TSQL_DB2::StrToNum(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS numeric)"); }
// YEAR through SECOND each take the value and return that part as a number.
QString TSQL_DB2::YearOf(const QString& x) const { return QStringLiteral("YEAR(") + x + QLatin1Char(')'); }
QString TSQL_DB2::MonthOf(const QString& x) const { return QStringLiteral("MONTH(") + x + QLatin1Char(')'); }
QString TSQL_DB2::DayOf(const QString& x) const { return QStringLiteral("DAY(") + x + QLatin1Char(')'); }
QString TSQL_DB2::HourOf(const QString& x) const { return QStringLiteral("HOUR(") + x + QLatin1Char(')'); }
QString TSQL_DB2::MinuteOf(const QString& x) const { return QStringLiteral("MINUTE(") + x + QLatin1Char(')'); }
QString TSQL_DB2::SecondOf(const QString& x) const { return QStringLiteral("SECOND(") + x + QLatin1Char(')'); }
// VALUES(1) makes a one-row table named DUAL, so the query returns exactly one row holding the
// server's current date.
QString TSQL_DB2::ServerDateSql() const { return QStringLiteral("SELECT CURRENT DATE FROM (VALUES(1)) AS DUAL"); }

}  // namespace kq
