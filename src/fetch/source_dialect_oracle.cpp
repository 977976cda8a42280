// Oracle.

#include "fetch/source_dialects.h"

namespace kq {

namespace {

QString ToNumberOfChar(const QString& x, const char* format) {
  return QStringLiteral("TO_NUMBER(TO_CHAR(") + x + QStringLiteral(",'") + QLatin1String(format) +
         QStringLiteral("'))");
}

}  // namespace

QString OracleDialect::TrueLiteral() const { return QStringLiteral("'T'"); }
QString OracleDialect::FalseLiteral() const { return QStringLiteral("'F'"); }
QString OracleDialect::ConcatStrings(const QString& a, const QString& b) const {
  return ConcatLeft(a) + QStringLiteral("||") + ConcatRight(b);
}
QString OracleDialect::DateDiffDays(const QString& a, const QString& b) const { return a + QLatin1Char('-') + b; }
QString OracleDialect::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b; }
QString OracleDialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubStr(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString OracleDialect::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString OracleDialect::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString OracleDialect::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
QString OracleDialect::DateToStr(const QString& x) const { return QStringLiteral("TO_CHAR(") + x + QStringLiteral(",'mm/dd/yyyy')"); }
QString OracleDialect::StrToDate(const QString& x) const { return QStringLiteral("TO_DATE(") + x + QStringLiteral(",'mm/dd/yyyy')"); }
QString OracleDialect::NumToStr(const QString& x) const { return QStringLiteral("TO_CHAR(") + x + QLatin1Char(')'); }
QString OracleDialect::StrToNum(const QString& x) const { return QStringLiteral("TO_NUMBER(") + x + QLatin1Char(')'); }
QString OracleDialect::YearOf(const QString& x) const { return ToNumberOfChar(x, "YYYY"); }
QString OracleDialect::MonthOf(const QString& x) const { return ToNumberOfChar(x, "MM"); }
QString OracleDialect::DayOf(const QString& x) const { return ToNumberOfChar(x, "DD"); }
QString OracleDialect::HourOf(const QString& x) const { return ToNumberOfChar(x, "HH24"); }
QString OracleDialect::MinuteOf(const QString& x) const { return ToNumberOfChar(x, "MI"); }
QString OracleDialect::SecondOf(const QString& x) const { return ToNumberOfChar(x, "SS"); }
QString OracleDialect::ServerDateSql() const { return QStringLiteral("SELECT SYSDATE FROM DUAL"); }

void OracleDialect::BuildJoins(const QStringList& lines, const QString& mainTable, QString& where,
                             QString& from) const {
  BuildJoinChain(lines, mainTable, where, from, true);
}

}  // namespace kq
