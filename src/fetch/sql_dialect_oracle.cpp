// Oracle.

#include "fetch/sql_dialects.h"

namespace kq {

namespace {

// Reads one date part as a number by formatting x with an Oracle date mask and converting that
// text back. With format "DD" this gives TO_NUMBER(TO_CHAR(x,'DD')), so the fifth of a month
// yields 5 rather than '05'. It sits in an unnamed namespace, so its name has internal linkage.
QString ToNumberOfChar(const QString& x, const char* format) {
  return QStringLiteral("TO_NUMBER(TO_CHAR(") + x + QStringLiteral(",'") + QLatin1String(format) +
         QStringLiteral("'))");
}

}  // namespace

QString TSQL_Oracle::TrueLiteral() const { return QStringLiteral("'T'"); }
QString TSQL_Oracle::FalseLiteral() const { return QStringLiteral("'F'"); }
// Each operand passes through ConcatLeft or ConcatRight before the SQL concatenation operator "||"
// joins them.
QString TSQL_Oracle::ConcatStrings(const QString& a, const QString& b) const {
  return ConcatLeft(a) + QStringLiteral("||") + ConcatRight(b);
}
// Oracle date arithmetic: subtracting one date from another gives days, with a fraction when the
// times of day differ.
QString TSQL_Oracle::DateDiffDays(const QString& a, const QString& b) const { return a + QLatin1Char('-') + b; }
// Adding a number to a date moves the date forward by that many days.
QString TSQL_Oracle::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b; }
QString TSQL_Oracle::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubStr(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString TSQL_Oracle::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString TSQL_Oracle::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString TSQL_Oracle::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
// DateToStr and StrToDate share the mm/dd/yyyy mask, so text from DateToStr reads back through
// StrToDate.
QString TSQL_Oracle::DateToStr(const QString& x) const { return QStringLiteral("TO_CHAR(") + x + QStringLiteral(",'mm/dd/yyyy')"); }
QString TSQL_Oracle::StrToDate(const QString& x) const { return QStringLiteral("TO_DATE(") + x + QStringLiteral(",'mm/dd/yyyy')"); }
QString TSQL_Oracle::NumToStr(const QString& x) const { return QStringLiteral("TO_CHAR(") + x + QLatin1Char(')'); }
QString TSQL_Oracle::StrToNum(const QString& x) const { return QStringLiteral("TO_NUMBER(") + x + QLatin1Char(')'); }
QString TSQL_Oracle::YearOf(const QString& x) const { return ToNumberOfChar(x, "YYYY"); }
QString TSQL_Oracle::MonthOf(const QString& x) const { return ToNumberOfChar(x, "MM"); }
QString TSQL_Oracle::DayOf(const QString& x) const { return ToNumberOfChar(x, "DD"); }
// HH24 gives the hour on a 24-hour clock, from 0 to 23.
QString TSQL_Oracle::HourOf(const QString& x) const { return ToNumberOfChar(x, "HH24"); }
QString TSQL_Oracle::MinuteOf(const QString& x) const { return ToNumberOfChar(x, "MI"); }
QString TSQL_Oracle::SecondOf(const QString& x) const { return ToNumberOfChar(x, "SS"); }
// DUAL is Oracle's one-row table; SYSDATE carries the time of day as well as the date.
QString TSQL_Oracle::ServerDateSql() const { return QStringLiteral("SELECT SYSDATE FROM DUAL"); }

void TSQL_Oracle::BuildJoins(const QStringList& lines, const QString& mainTable, QString& where,
                             QString& from) const {
  // Passes true as the last argument of BuildJoinChain; the other four arguments are forwarded
  // unchanged.
  BuildJoinChain(lines, mainTable, where, from, true);
}

}  // namespace kq
