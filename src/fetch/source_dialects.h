/*
 * Declares the five concrete dialects as subclasses of SourceDialect, each overriding the twenty
 * pure-virtual fragment builders, so every one of them can be instantiated. The shared macro
 * writes that list of overrides once for all five classes. Only MsSqlSourceDialect also overrides
 * ValueSelect, and only OracleSourceDialect also overrides BuildJoins; the other three inherit
 * both, along with DateLiteral, the quoting helpers and the null tests. Callers hold the result as
 * a std::unique_ptr<SourceDialect> and reach every class only through the base's virtual calls.
 */
#pragma once
// The five concrete source-database dialects; MakeSourceDialect chooses among them.

#include "fetch/source_dialect.h"

namespace kq {

// Lists exactly the twenty pure virtuals of SourceDialect. A new pure virtual there must be added
// here and defined in each of the five dialect source files: a class missing the override stays
// abstract, and a declared override without a definition fails at link time.
#define KQ_DIALECT_OPERATIONS                                                          \
  QString TrueLiteral() const override;                                                \
  QString FalseLiteral() const override;                                               \
  QString ConcatStrings(const QString& a, const QString& b) const override;            \
  QString DateDiffDays(const QString& a, const QString& b) const override;             \
  QString DateAddDays(const QString& a, const QString& b) const override;              \
  QString SubStr(const QString& a, const QString& b, const QString& c) const override; \
  QString TrimStr(const QString& x) const override;                                    \
  QString UpperStr(const QString& x) const override;                                   \
  QString LowerStr(const QString& x) const override;                                   \
  QString DateToStr(const QString& x) const override;                                  \
  QString StrToDate(const QString& x) const override;                                  \
  QString NumToStr(const QString& x) const override;                                   \
  QString StrToNum(const QString& x) const override;                                   \
  QString YearOf(const QString& x) const override;                                     \
  QString MonthOf(const QString& x) const override;                                    \
  QString DayOf(const QString& x) const override;                                      \
  QString HourOf(const QString& x) const override;                                     \
  QString MinuteOf(const QString& x) const override;                                   \
  QString SecondOf(const QString& x) const override;                                   \
  QString ServerDateSql() const override;

// Local table files (dBase, FoxPro, Paradox, Access) through the local SQL engine.
class LocalSourceDialect : public SourceDialect {
 public:
  // Has only the shared list, so ValueSelect and BuildJoins come from SourceDialect.
  KQ_DIALECT_OPERATIONS
};

class MsSqlSourceDialect : public SourceDialect {
 public:
  // Its one addition to the shared list is ValueSelect.
  KQ_DIALECT_OPERATIONS
  // Upper-cases the whole expression and leaves a SUM( already written unwrapped.
  QString ValueSelect(QChar kind, const QString& x) const override;
};

class SybaseSourceDialect : public SourceDialect {
 public:
  // Has only the shared list, so ValueSelect and BuildJoins come from SourceDialect.
  KQ_DIALECT_OPERATIONS
};

class OracleSourceDialect : public SourceDialect {
 public:
  // Its one addition to the shared list is BuildJoins.
  KQ_DIALECT_OPERATIONS
  void BuildJoins(const QStringList& lines, const QString& mainTable, QString& where,
                  QString& from) const override;
};

class Db2SourceDialect : public SourceDialect {
 public:
  // Has only the shared list, so ValueSelect and BuildJoins come from SourceDialect.
  KQ_DIALECT_OPERATIONS
};

#undef KQ_DIALECT_OPERATIONS

}  // namespace kq
