// Local files (dBase, FoxPro, Paradox, Access) through the local SQL engine.

#include "fetch/source_dialects.h"

namespace kq {

QString LocalDialect::TrueLiteral() const { return QStringLiteral("(1=1)"); }
QString LocalDialect::FalseLiteral() const { return QStringLiteral("(1=0)"); }
QString LocalDialect::ConcatStrings(const QString& a, const QString& b) const { return ConcatLeft(a) + ConcatRight(b); }
QString LocalDialect::DateDiffDays(const QString& a, const QString& b) const { return a + QLatin1Char('-') + b; }
QString LocalDialect::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b; }
QString LocalDialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubString(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString LocalDialect::TrimStr(const QString& x) const { return QStringLiteral("Trim(") + x + QLatin1Char(')'); }
QString LocalDialect::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString LocalDialect::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
QString LocalDialect::DateToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(10))"); }
QString LocalDialect::StrToDate(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS DATE)"); }
QString LocalDialect::NumToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR(20))"); }
QString LocalDialect::StrToNum(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS numeric)"); }
QString LocalDialect::YearOf(const QString& x) const { return QStringLiteral("EXTRACT(YEAR FROM ") + x + QLatin1Char(')'); }
QString LocalDialect::MonthOf(const QString& x) const { return QStringLiteral("EXTRACT(MONTH FROM ") + x + QLatin1Char(')'); }
QString LocalDialect::DayOf(const QString& x) const { return QStringLiteral("EXTRACT(DAY FROM ") + x + QLatin1Char(')'); }
QString LocalDialect::HourOf(const QString& x) const { return QStringLiteral("EXTRACT(HOUR FROM ") + x + QLatin1Char(')'); }
QString LocalDialect::MinuteOf(const QString& x) const { return QStringLiteral("EXTRACT(MINUTE FROM ") + x + QLatin1Char(')'); }
QString LocalDialect::SecondOf(const QString& x) const { return QStringLiteral("EXTRACT(SECOND FROM ") + x + QLatin1Char(')'); }
QString LocalDialect::ServerDateSql() const { return {}; }

}  // namespace kq
