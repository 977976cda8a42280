// Oracle.

#include "fetch/source_dialects.h"

namespace kq {

namespace {

// Reads one date part as a number by formatting x with an Oracle date mask and converting that
// text back. With format "MM" this gives TO_NUMBER(TO_CHAR(x,'MM')), so March yields 3 rather than
// '03'. It sits in an unnamed namespace, so its name has internal linkage and cannot clash at link
// time.
QString ToNumberOfChar(const QString& x, const char* format) {
  return QStringLiteral("TO_NUMBER(TO_CHAR(") + x + QStringLiteral(",'") + QLatin1String(format) +
         QStringLiteral("'))");
}

}  // namespace

QString OracleSourceDialect::TrueLiteral() const { return QStringLiteral("'T'"); }
QString OracleSourceDialect::FalseLiteral() const { return QStringLiteral("'F'"); }
// Joins with "||" and keeps both operands whole: 'ab' and 'cd' give 'ab'||'cd'.
QString OracleSourceDialect::ConcatStrings(const QString& a, const QString& b) const {
  return a + QStringLiteral("||") + b;
}
// Oracle date arithmetic: subtracting one date from another gives days, with a fraction when the
// times of day differ.
QString OracleSourceDialect::DateDiffDays(const QString& a, const QString& b) const { return a + QLatin1Char('-') + b; }
// Adding a number to a date moves the date forward by that many days.
QString OracleSourceDialect::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b; }
QString OracleSourceDialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubStr(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString OracleSourceDialect::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString OracleSourceDialect::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString OracleSourceDialect::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
// DateToStr and StrToDate share the mm/dd/yyyy mask, so text from DateToStr reads back through
// StrToDate.
QString OracleSourceDialect::DateToStr(const QString& x) const { return QStringLiteral("TO_CHAR(") + x + QStringLiteral(",'mm/dd/yyyy')"); }
QString OracleSourceDialect::StrToDate(const QString& x) const { return QStringLiteral("TO_DATE(") + x + QStringLiteral(",'mm/dd/yyyy')"); }
QString OracleSourceDialect::NumToStr(const QString& x) const { return QStringLiteral("TO_CHAR(") + x + QLatin1Char(')'); }
QString OracleSourceDialect::StrToNum(const QString& x) const { return QStringLiteral("TO_NUMBER(") + x + QLatin1Char(')'); }
QString OracleSourceDialect::YearOf(const QString& x) const { return ToNumberOfChar(x, "YYYY"); }
QString OracleSourceDialect::MonthOf(const QString& x) const { return ToNumberOfChar(x, "MM"); }
QString OracleSourceDialect::DayOf(const QString& x) const { return ToNumberOfChar(x, "DD"); }
// HH24 gives the hour on a 24-hour clock, from 0 to 23.
QString OracleSourceDialect::HourOf(const QString& x) const { return ToNumberOfChar(x, "HH24"); }
QString OracleSourceDialect::MinuteOf(const QString& x) const { return ToNumberOfChar(x, "MI"); }
QString OracleSourceDialect::SecondOf(const QString& x) const { return ToNumberOfChar(x, "SS"); }
// DUAL is Oracle's one-row table; SYSDATE carries the time of day as well as the date.
QString OracleSourceDialect::ServerDateSql() const { return QStringLiteral("SELECT SYSDATE FROM DUAL"); }

void OracleSourceDialect::BuildJoins(const QStringList& lines, const QString& mainTable, QString& where,
                             QString& from) const {
  // Passing true makes BuildJoinChain write every link after the first with the (+) outer-join
  // marker in the WHERE text instead of JOIN syntax.
  BuildJoinChain(lines, mainTable, where, from, true);
}

}  // namespace kq
