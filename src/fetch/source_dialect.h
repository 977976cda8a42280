#pragma once
// The SQL dialects of the source databases a data-fetch query runs on (the report database's
// own dialect is ReportDbDialect). One body of SQL-producing code asks the dialect for every
// fragment that differs by product.

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "env/sql_product.h"

namespace kq {

class SourceDialect {
 public:
  virtual ~SourceDialect() = default;

  // Fragments every product writes alike.
  virtual QString DateLiteral(const QString& x) const;
  virtual QString Unquote(const QString& x) const;      // x without its first and last character
  virtual QString QuoteString(const QString& x) const;  // 'x' with inner quotes doubled
  virtual QString IsNullTest(const QString& x) const;
  virtual QString IsNotNullTest(const QString& x) const;

  virtual QString TrueLiteral() const = 0;
  virtual QString FalseLiteral() const = 0;
  // Two quoted operands merge where the product adds strings with "+": a loses its last character
  // and b its first when they hold a quote. Where it joins them with "||" both stay whole.
  virtual QString ConcatStrings(const QString& a, const QString& b) const = 0;
  virtual QString DateDiffDays(const QString& a, const QString& b) const = 0;
  virtual QString DateAddDays(const QString& a, const QString& b) const = 0;
  virtual QString SubStr(const QString& a, const QString& b, const QString& c) const = 0;
  virtual QString TrimStr(const QString& x) const = 0;
  virtual QString UpperStr(const QString& x) const = 0;
  virtual QString LowerStr(const QString& x) const = 0;
  virtual QString DateToStr(const QString& x) const = 0;
  virtual QString StrToDate(const QString& x) const = 0;
  virtual QString NumToStr(const QString& x) const = 0;
  virtual QString StrToNum(const QString& x) const = 0;
  virtual QString YearOf(const QString& x) const = 0;
  virtual QString MonthOf(const QString& x) const = 0;
  virtual QString DayOf(const QString& x) const = 0;
  virtual QString HourOf(const QString& x) const = 0;
  virtual QString MinuteOf(const QString& x) const = 0;
  virtual QString SecondOf(const QString& x) const = 0;
  virtual QString ServerDateSql() const = 0;
  // The five-column value row (IntValue, RealValue, StrValue, DateTimeValue, LogicValue) around
  // an aggregate, for the kind letters D, I, L, R and S; empty for any other letter.
  virtual QString ValueSelect(QChar kind, const QString& x) const;

  // Relation lines "T1|T2|F1|F2|C1|C2|C3|C4" chained from mainTable into FROM and WHERE text,
  // each extended (or started with " From " / " Where ") by the chain's fragment.
  virtual void BuildJoins(const QStringList& lines, const QString& mainTable, QString& where,
                          QString& from) const;
  // Appends statement to the UNION query being collected in `query`.
  void AppendUnion(const QString& statement, QString& query) const;

 protected:
  // Writes the join chain with the outer-join marker "(+)" instead of JOIN syntax after the first link.
  void BuildJoinChain(const QStringList& lines, const QString& mainTable, QString& where,
                      QString& from, bool outerJoinMarkers) const;
  // The quote-merging operands of ConcatStrings.
  static QString ConcatLeft(const QString& a);
  static QString ConcatRight(const QString& b);
};

// The alias of an object's main table in its statement: the name written backwards, unless that
// is no identifier (a per-year table KMYE2024 gives 4202EYMK): then "T_" and the reversed name
// with every character that may not stand in an identifier as "_".
QString MainTableAlias(const QString& mainTable);

// The server product of a source database's kind letter (FDB_RDB): "B" DB2, "M" MS SQL Server,
// "O" Oracle, "Y" Sybase; nothing for any other letter.
std::optional<SqlProduct> SourceProductOf(QChar kindLetter);

// The dialect of a server product; null for a product no source database is kept on.
std::unique_ptr<SourceDialect> MakeSourceDialect(SqlProduct product);
// The dialect for a kind letter: its product's, or the local files' for blank, "A", "D", "F",
// "P" and any other letter without a product. Informix ("I"), InterBase ("N") and text files
// ("T") have none: null.
std::unique_ptr<SourceDialect> MakeSourceDialect(QChar kindLetter);

}  // namespace kq
