// Sybase Adaptive Server.

#include "fetch/sql_dialects.h"

namespace kq {

// Sybase has no boolean literal, so true and false are written as the integers 1 and 0.
QString TSQL_Sybase::TrueLiteral() const { return QStringLiteral("1"); }
QString TSQL_Sybase::FalseLiteral() const { return QStringLiteral("0"); }
QString TSQL_Sybase::ConcatStrings(const QString& a, const QString& b) const { return ConcatLeft(a) + ConcatRight(b); }
QString TSQL_Sybase::DateDiffDays(const QString& a, const QString& b) const {
  return QStringLiteral("DATEPART(DAY,") + a + QStringLiteral(")-DATEPART(DAY,") + b + QLatin1Char(')');
}
QString TSQL_Sybase::DateAddDays(const QString& a, const QString& b) const {
  // The arguments go in reverse order: b is the day count and a the date, so DateAddDays("d", "7")
  // gives DATEADD(DAY,7,d).
  return QStringLiteral("DATEADD(DAY,") + b + QLatin1Char(',') + a + QLatin1Char(')');
}
// The start position b and the length c are passed through unchanged, so callers must already use
// the server's counting for the start position.
QString TSQL_Sybase::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubString(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
// Trims both ends by nesting the two one-sided trims, because the expression built here uses no
// single function that trims both sides.
QString TSQL_Sybase::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString TSQL_Sybase::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString TSQL_Sybase::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
// Style 101 in CONVERT is the mm/dd/yyyy form, so a date becomes text such as 12/31/2024.
QString TSQL_Sybase::DateToStr(const QString& x) const { return QStringLiteral("CONVERT(char,") + x + QStringLiteral(",101)"); }
// Reads text with the same style 101 that DateToStr writes, so a value converted there and back
// keeps its date.
QString TSQL_Sybase::StrToDate(const QString& x) const { return QStringLiteral("CONVERT(Datetime,") + x + QStringLiteral(",101)"); }
QString TSQL_Sybase::NumToStr(const QString& x) const { return QStringLiteral("CONVERT(char,") + x + QLatin1Char(')'); }
// Converts to float, so both integer and decimal text are accepted.
QString TSQL_Sybase::StrToNum(const QString& x) const { return QStringLiteral("CONVERT(float,") + x + QLatin1Char(')'); }
QString TSQL_Sybase::YearOf(const QString& x) const { return QStringLiteral("DATEPART(YEAR,") + x + QLatin1Char(')'); }
QString TSQL_Sybase::MonthOf(const QString& x) const { return QStringLiteral("DATEPART(MONTH,") + x + QLatin1Char(')'); }
QString TSQL_Sybase::DayOf(const QString& x) const { return QStringLiteral("DATEPART(DAY,") + x + QLatin1Char(')'); }
QString TSQL_Sybase::HourOf(const QString& x) const { return QStringLiteral("DATEPART(HOUR,") + x + QLatin1Char(')'); }
QString TSQL_Sybase::MinuteOf(const QString& x) const { return QStringLiteral("DATEPART(MINUTE,") + x + QLatin1Char(')'); }
QString TSQL_Sybase::SecondOf(const QString& x) const { return QStringLiteral("DATEPART(SECOND,") + x + QLatin1Char(')'); }
// Unlike the other members, this returns a whole statement rather than an expression to embed in
// one.
QString TSQL_Sybase::ServerDateSql() const { return QStringLiteral("Select GetDate()"); }

}  // namespace kq
