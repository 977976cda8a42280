// Microsoft SQL Server.

#include "fetch/source_dialects.h"

namespace kq {

// Truth values are the numbers 1 and 0.
QString MsSqlSourceDialect::TrueLiteral() const { return QStringLiteral("1"); }
QString MsSqlSourceDialect::FalseLiteral() const { return QStringLiteral("0"); }
// No operator is written between the operands here. Two quoted operands merge into one literal:
// 'ab' and 'cd' become 'abcd'.
QString MsSqlSourceDialect::ConcatStrings(const QString& a, const QString& b) const { return ConcatLeft(a) + ConcatRight(b); }
QString MsSqlSourceDialect::DateDiffDays(const QString& a, const QString& b) const {
  return QStringLiteral("DATEPART(DAY,") + a + QStringLiteral(")-DATEPART(DAY,") + b + QLatin1Char(')');
}
// Adds b days by plain addition to a; neither operand is wrapped in a function or parentheses.
QString MsSqlSourceDialect::DateAddDays(const QString& a, const QString& b) const { return a + QLatin1Char('+') + b; }
QString MsSqlSourceDialect::SubStr(const QString& a, const QString& b, const QString& c) const {
  return QStringLiteral("SubString(") + a + QLatin1Char(',') + b + QLatin1Char(',') + c + QLatin1Char(')');
}
QString MsSqlSourceDialect::TrimStr(const QString& x) const { return QStringLiteral("LTrim(rtrim(") + x + QStringLiteral("))"); }
QString MsSqlSourceDialect::UpperStr(const QString& x) const { return QStringLiteral("UPPER(") + x + QLatin1Char(')'); }
QString MsSqlSourceDialect::LowerStr(const QString& x) const { return QStringLiteral("LOWER(") + x + QLatin1Char(')'); }
// Style 101 writes the date as mm/dd/yyyy.
QString MsSqlSourceDialect::DateToStr(const QString& x) const { return QStringLiteral("CONVERT(char,") + x + QStringLiteral(",101)"); }
QString MsSqlSourceDialect::StrToDate(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS DATETIME)"); }
// CAST to CHAR without a length takes SQL Server's default length of 30.
QString MsSqlSourceDialect::NumToStr(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS CHAR)"); }
QString MsSqlSourceDialect::StrToNum(const QString& x) const { return QStringLiteral("CAST(") + x + QStringLiteral(" AS float)"); }
QString MsSqlSourceDialect::YearOf(const QString& x) const { return QStringLiteral("DATEPART(YEAR,") + x + QLatin1Char(')'); }
QString MsSqlSourceDialect::MonthOf(const QString& x) const { return QStringLiteral("DATEPART(MONTH,") + x + QLatin1Char(')'); }
QString MsSqlSourceDialect::DayOf(const QString& x) const { return QStringLiteral("DATEPART(DAY,") + x + QLatin1Char(')'); }
QString MsSqlSourceDialect::HourOf(const QString& x) const { return QStringLiteral("DATEPART(HOUR,") + x + QLatin1Char(')'); }
QString MsSqlSourceDialect::MinuteOf(const QString& x) const { return QStringLiteral("DATEPART(MINUTE,") + x + QLatin1Char(')'); }
QString MsSqlSourceDialect::SecondOf(const QString& x) const { return QStringLiteral("DATEPART(SECOND,") + x + QLatin1Char(')'); }
// GetDate() returns the date together with the time of day, and is queried without a FROM clause.
QString MsSqlSourceDialect::ServerDateSql() const { return QStringLiteral("Select GetDate()"); }

QString MsSqlSourceDialect::ValueSelect(QChar kind, const QString& x) const {
  // Upper-cases everything in x, string literals inside it included, before the text is searched
  // or written out.
  const QString upper = x.toUpper();
  // A plain substring test: SUM( anywhere in the text counts, even nested inside a larger
  // expression, but "SUM (" with a space does not.
  const bool alreadySummed = upper.contains(QLatin1String("SUM("));
  if (kind == QLatin1Char('I') && alreadySummed) {
    return QStringLiteral("Select ") + upper + QStringLiteral(" As IntValue,0,'0',12/31/1899,0");
  }
  if (kind == QLatin1Char('R') && alreadySummed) {
    return QStringLiteral("Select 0,") + upper + QStringLiteral(" As RealValue,'0',12/31/1899,0");
  }
  // The fallback receives the upper-cased text, not the original x.
  return SourceDialect::ValueSelect(kind, upper);
}

}  // namespace kq
