// IBM DB2.

#include "fetch/source_dialects.h"

namespace kq {

// DB2 gets its truth values as the one-character string literals 'T' and 'F', not as a number or a
// predicate.
QString Db2SourceDialect::TrueLiteral() const { return QStringLiteral("'T'"); }
QString Db2SourceDialect::FalseLiteral() const { return QStringLiteral("'F'"); }
// Joins with the SQL "||" operator and keeps both operands whole, so two quoted operands stay
// separate literals: 'ab' and 'cd' give 'ab'||'cd'.
QString Db2SourceDialect::ConcatStrings(const QString& a, const QString& b) const {
  return a + QStringLiteral("||") + b;
}
// DAYS() turns each date into a whole day count, so the difference is in days; a later than b
// gives a positive number.
QString Db2SourceDialect::DateDiffDays(const QString& a, const QString& b) const {
  return QStringLiteral("DAYS(") + a + QStringLiteral(")-DAYS(") + b + QLatin1Char(')');
}
// Adds b as a labelled DAYS duration: a="D", b="7" gives "D+7 DAYS". b is not parenthesised, so
// for b="n+1" the DAYS label attaches to 1 alone, and such an expression must come in wrapped.
QString Db2SourceDialect::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b + QStringLiteral(" DAYS"); }
QString Db2SourceDialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubStr(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString Db2SourceDialect::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString Db2SourceDialect::UpperStr(const QString& x) const { return QStringLiteral("UCASE(") + x + QLatin1Char(')'); }
QString Db2SourceDialect::LowerStr(const QString& x) const { return QStringLiteral("LCASE(") + x + QLatin1Char(')'); }
// CHAR(10) gives the date text a fixed length of ten characters.
QString Db2SourceDialect::DateToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(10))"); }
QString Db2SourceDialect::StrToDate(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS DATE)"); }
QString Db2SourceDialect::NumToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(20))"); }
QString Db2SourceDialect::StrToNum(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS numeric)"); }
QString Db2SourceDialect::YearOf(const QString& x) const { return QStringLiteral("YEAR(") + x + QLatin1Char(')'); }
QString Db2SourceDialect::MonthOf(const QString& x) const { return QStringLiteral("MONTH(") + x + QLatin1Char(')'); }
QString Db2SourceDialect::DayOf(const QString& x) const { return QStringLiteral("DAY(") + x + QLatin1Char(')'); }
QString Db2SourceDialect::HourOf(const QString& x) const { return QStringLiteral("HOUR(") + x + QLatin1Char(')'); }
QString Db2SourceDialect::MinuteOf(const QString& x) const { return QStringLiteral("MINUTE(") + x + QLatin1Char(')'); }
QString Db2SourceDialect::SecondOf(const QString& x) const { return QStringLiteral("SECOND(") + x + QLatin1Char(')'); }
// VALUES(1) makes a one-row table named DUAL, so the query returns exactly one row holding the
// server's current date.
QString Db2SourceDialect::ServerDateSql() const { return QStringLiteral("SELECT CURRENT DATE FROM (VALUES(1)) AS DUAL"); }

}  // namespace kq
