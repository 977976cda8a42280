#pragma once
// The group close: "合并" of one consolidated report for several of its consolidating units
// and periods in one go, sub-groups before their parents, each unit and period audited,
// balance-checked and (when asked) saved in a transaction of its own. One run keeps the
// connection, the report's row and the member lists for every unit; a unit that fails is
// reported and the others go on.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

#include "calc/period_kind.h"
#include "env/result.h"
#include "operate/amount.h"
#include "operate/report_definition.h"
#include "operate/report_units.h"
#include "operate/unit_directory.h"

namespace kq {

enum class BalanceVerdict { None, Balanced, Unbalanced };

// One unit and period of a close.
struct CloseLine {
  QString unit;
  QString unitName;
  QString period;  // as the period is written (2025-12)
  int checksPassed = 0;
  int checksFailed = 0;
  BalanceVerdict balance = BalanceVerdict::None;
  qint64 milliseconds = 0;
  QString error;  // why the unit did not run; empty when it did
};

// Steps of a close, for a progress bar; Cancelled is asked between units.
class CloseProgress {
 public:
  virtual ~CloseProgress() = default;
  virtual void Starting(int done, int total, const QString& unit, const QString& period) = 0;
  virtual bool Cancelled() = 0;
};

class GroupClose {
 public:
  // The report's row, its units (`units`, or every consolidating unit when empty) in the order
  // they run, and its mark. Refused for an unknown or damaged report, a unit that is not one of
  // the report's, or membership in a circle.
  static Result<GroupClose> Prepare(QSqlDatabase db, const QString& report, const QStringList& units);

  const ReportDefinition& definition() const { return definition_; }
  const QStringList& order() const { return order_; }
  SubgroupFigures subgroupFigures() const { return mark_; }
  void setRunsFetches(bool runs) { runsFetches_ = runs; }

  // Every period, every unit in order; without `save` each transaction is rolled back after
  // the audit, so nothing is written. Stops early (the lines so far) when cancelled.
  std::vector<CloseLine> Run(const std::vector<CurrentPeriod>& periods, bool save, CloseProgress* progress = nullptr);

 private:
  CloseLine RunUnit(const QString& unit, const CurrentPeriod& period, bool save);

  QSqlDatabase db_;
  ReportDefinition definition_;
  QStringList reportUnits_;
  QStringList order_;
  UnitDirectory directory_;
  SubgroupFigures mark_ = SubgroupFigures::Members;
  bool runsFetches_ = true;
  // Consolidated figures (by CellIdKey) made in this run for the current period, by unit;
  // a parent takes its sub-groups' from here, and the stored ones of units that did not run.
  QHash<QString, QHash<QString, Amount>> madeFigures_;
  QStringList failedUnits_;  // of the current period
};

// "平衡" / "不平衡" / "无平衡公式".
QString BalanceVerdictText(BalanceVerdict verdict);

}  // namespace kq
