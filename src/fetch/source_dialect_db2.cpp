// IBM DB2.

#include "fetch/source_dialects.h"

namespace kq {

QString Db2Dialect::TrueLiteral() const { return QStringLiteral("'T'"); }
QString Db2Dialect::FalseLiteral() const { return QStringLiteral("'F'"); }
QString Db2Dialect::ConcatStrings(const QString& a, const QString& b) const {
  return ConcatLeft(a) + QStringLiteral("||") + ConcatRight(b);
}
QString Db2Dialect::DateDiffDays(const QString& a, const QString& b) const {
  return QStringLiteral("DAYS(") + a + QStringLiteral(")-DAYS(") + b + QLatin1Char(')');
}
QString Db2Dialect::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b + QStringLiteral(" DAYS"); }
QString Db2Dialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubStr(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString Db2Dialect::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString Db2Dialect::UpperStr(const QString& x) const { return QStringLiteral("UCASE(") + x + QLatin1Char(')'); }
QString Db2Dialect::LowerStr(const QString& x) const { return QStringLiteral("LCASE(") + x + QLatin1Char(')'); }
QString Db2Dialect::DateToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(10))"); }
QString Db2Dialect::StrToDate(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS DATE)"); }
QString Db2Dialect::NumToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(20))"); }
QString Db2Dialect::StrToNum(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS numeric)"); }
QString Db2Dialect::YearOf(const QString& x) const { return QStringLiteral("YEAR(") + x + QLatin1Char(')'); }
QString Db2Dialect::MonthOf(const QString& x) const { return QStringLiteral("MONTH(") + x + QLatin1Char(')'); }
QString Db2Dialect::DayOf(const QString& x) const { return QStringLiteral("DAY(") + x + QLatin1Char(')'); }
QString Db2Dialect::HourOf(const QString& x) const { return QStringLiteral("HOUR(") + x + QLatin1Char(')'); }
QString Db2Dialect::MinuteOf(const QString& x) const { return QStringLiteral("MINUTE(") + x + QLatin1Char(')'); }
QString Db2Dialect::SecondOf(const QString& x) const { return QStringLiteral("SECOND(") + x + QLatin1Char(')'); }
QString Db2Dialect::ServerDateSql() const { return QStringLiteral("SELECT CURRENT DATE FROM (VALUES(1)) AS DUAL"); }

}  // namespace kq
