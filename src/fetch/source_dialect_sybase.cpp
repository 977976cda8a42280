// Sybase Adaptive Server.

#include "fetch/source_dialects.h"

namespace kq {

QString SybaseDialect::TrueLiteral() const { return QStringLiteral("1"); }
QString SybaseDialect::FalseLiteral() const { return QStringLiteral("0"); }
QString SybaseDialect::ConcatStrings(const QString& a, const QString& b) const { return ConcatLeft(a) + ConcatRight(b); }
QString SybaseDialect::DateDiffDays(const QString& a, const QString& b) const {
  return QStringLiteral("DATEPART(DAY,") + a + QStringLiteral(")-DATEPART(DAY,") + b + QLatin1Char(')');
}
QString SybaseDialect::DateAddDays(const QString& a, const QString& b) const {
  return QStringLiteral("DATEADD(DAY,") + b + QLatin1Char(',') + a + QLatin1Char(')');
}
QString SybaseDialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubString(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString SybaseDialect::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString SybaseDialect::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString SybaseDialect::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
QString SybaseDialect::DateToStr(const QString& x) const { return QStringLiteral("CONVERT(char,") + x + QStringLiteral(",101)"); }
QString SybaseDialect::StrToDate(const QString& x) const { return QStringLiteral("CONVERT(Datetime,") + x + QStringLiteral(",101)"); }
QString SybaseDialect::NumToStr(const QString& x) const { return QStringLiteral("CONVERT(char,") + x + QLatin1Char(')'); }
QString SybaseDialect::StrToNum(const QString& x) const { return QStringLiteral("CONVERT(float,") + x + QLatin1Char(')'); }
QString SybaseDialect::YearOf(const QString& x) const { return QStringLiteral("DATEPART(YEAR,") + x + QLatin1Char(')'); }
QString SybaseDialect::MonthOf(const QString& x) const { return QStringLiteral("DATEPART(MONTH,") + x + QLatin1Char(')'); }
QString SybaseDialect::DayOf(const QString& x) const { return QStringLiteral("DATEPART(DAY,") + x + QLatin1Char(')'); }
QString SybaseDialect::HourOf(const QString& x) const { return QStringLiteral("DATEPART(HOUR,") + x + QLatin1Char(')'); }
QString SybaseDialect::MinuteOf(const QString& x) const { return QStringLiteral("DATEPART(MINUTE,") + x + QLatin1Char(')'); }
QString SybaseDialect::SecondOf(const QString& x) const { return QStringLiteral("DATEPART(SECOND,") + x + QLatin1Char(')'); }
QString SybaseDialect::ServerDateSql() const { return QStringLiteral("Select GetDate()"); }

}  // namespace kq
