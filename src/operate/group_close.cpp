/*
 * Consolidates a report for units over periods. Prepare reads the definition, report units, unit
 * directory, close order and subgroup mark once, failing before any unit runs. Run goes period by
 * period through order_, calling RunUnit for each unit. RunUnit consolidates, saves, audits and
 * checks balance inside one transaction, committing only when saving. The unit's figures are then
 * recorded in madeFigures_, and its failure in failedUnits_, for parent units later in the same
 * period.
 */
#include "operate/group_close.h"

#include <QElapsedTimer>

#include "calc/audit/audit_run.h"
#include "calc/period_text.h"
#include "env/database.h"
#include "operate/balance_check.h"
#include "operate/consolidation_queries.h"
#include "operate/report_checks.h"
#include "operate/report_operation.h"
#include "operate/subgroup_plan.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// Runs inside RunUnit's transaction after the save, so the item values read are the figures just
// written. Any side that cannot be valued, or any unequal pair, makes the verdict Unbalanced.
BalanceVerdict CheckBalance(QSqlDatabase db, const ReportOperation& operation) {
  const std::vector<BalanceFormula> formulas = ReadBalanceFormulas(operation.book());
  if (formulas.empty()) return BalanceVerdict::None;
  const BalanceItemValues values =
      BalanceItemValues::Read(db, operation.definition().number, operation.kind(), operation.periodKey());
  for (const BalanceFormula& formula : formulas) {
    const std::optional<Amount> left = BalanceSideValue(formula.left, values);
    const std::optional<Amount> right = BalanceSideValue(formula.right, values);
    if (!left || !right || *left != *right) return BalanceVerdict::Unbalanced;
  }
  return BalanceVerdict::Balanced;
}

// The numeric figures of the report as the run left them, by cell.
QHash<QString, Amount> BookFigures(const ReportOperation& operation) {
  // Only cells with an id and a numeric kind are kept, keyed by CellIdKey, so they sit in a
  // subgroup plan beside stored figures.
  QHash<QString, Amount> figures;
  for (const DataCell& cell : operation.dataCells()) {
    if (cell.id.isEmpty() || !IsNumericKind(cell.kind)) continue;
    figures.insert(CellIdKey(cell.id), AmountFromDouble(operation.book().number(kFaceSheet, cell.row, cell.col)));
  }
  return figures;
}

}  // namespace

QString BalanceVerdictText(BalanceVerdict verdict) {
  switch (verdict) {
    case BalanceVerdict::Balanced: return QStringLiteral("平衡");
    case BalanceVerdict::Unbalanced: return QStringLiteral("不平衡");
    case BalanceVerdict::None: break;
  }
  return QStringLiteral("无平衡公式");
}

// Each requested unit must exist in the directory and be defined for the report, and MatchingUnit
// maps it to the report's code. An empty list closes all report units.
Result<GroupClose> GroupClose::Prepare(QSqlDatabase db, const QString& report, const QStringList& units) {
  GroupClose close;
  close.db_ = db;
  Result<ReportDefinition> definition = ReadWorkableReport(db, report);
  if (!definition) return Failure(definition.error());
  if (!HasUsableArea(*definition)) return Failure(DamagedReportMessage(definition->number));
  close.definition_ = *std::move(definition);
  Result<QStringList> reportUnits = ReportUnits(db, close.definition_);
  if (!reportUnits) return Failure(reportUnits.error());
  close.reportUnits_ = *std::move(reportUnits);
  Result<UnitDirectory> directory = UnitDirectory::Read(db);
  if (!directory) return Failure(directory.error());
  close.directory_ = *std::move(directory);
  QStringList chosen;
  for (const QString& unit : units) {
    const QString code = MatchingUnit(close.reportUnits_, unit);
    // Existence is checked first, so an unknown unit gets the "does not exist" message.
    if (!close.directory_.contains(unit)) return Failure(QStringLiteral("单位[ %1 ]不存在.").arg(unit.trimmed()));
    if (code.isEmpty())
      return Failure(QStringLiteral("单位“%1”没有定义合并报表“%2”").arg(unit.trimmed(), close.definition_.number));
    chosen << code;
  }
  Result<QStringList> order = CloseOrder(close.directory_, close.reportUnits_, units.isEmpty() ? close.reportUnits_ : chosen);
  if (!order) return Failure(order.error());
  close.order_ = *std::move(order);
  Result<SubgroupFigures> mark = ReadSubgroupMark(db, close.definition_.number);
  if (!mark) return Failure(mark.error());
  close.mark_ = *mark;
  return close;
}

std::vector<CloseLine> GroupClose::Run(const std::vector<CurrentPeriod>& periods, bool save, CloseProgress* progress) {
  std::vector<CloseLine> lines;
  // The total counts every unit in every period and is used only for progress.
  const int total = int(periods.size() * order_.size());
  for (const CurrentPeriod& period : periods) {
    // Both are cleared each period, so subgroup figures and failures only carry over within one
    // period.
    madeFigures_.clear();
    failedUnits_.clear();
    for (const QString& unit : order_) {
      if (progress) {
        // Cancelling stops before the next unit and returns the lines made so far.
        if (progress->Cancelled()) return lines;
        progress->Starting(int(lines.size()), total, unit, FormatPeriodText(definition_.kind, period));
      }
      lines.push_back(RunUnit(unit, period, save));
      if (!lines.back().error.isEmpty()) failedUnits_ << unit;
    }
  }
  return lines;
}

CloseLine GroupClose::RunUnit(const QString& unit, const CurrentPeriod& period, bool save) {
  QElapsedTimer timer;
  timer.start();
  CloseLine line;
  line.unit = unit;
  line.unitName = directory_.name(unit);
  line.period = FormatPeriodText(definition_.kind, period);
  // Every exit path goes through this, so each line records its error and elapsed milliseconds.
  const auto finish = [&](const QString& error) {
    line.error = error;
    line.milliseconds = timer.elapsed();
    return line;
  };
  if (!directory_.contains(unit)) return finish(QStringLiteral("单位[ %1 ]不存在.").arg(unit));
  ReportOperation operation(db_);
  operation.setWritesBeforeSave(false);
  operation.setRunsFetches(runsFetches_);
  if (const QString error = operation.Open(definition_, reportUnits_, unit, period); !error.isEmpty())
    return finish(error);
  std::optional<SubgroupPlan> plan;
  // Subgroup figures are gathered only when the mark says consolidated and SubgroupMembers finds
  // explicit members.
  if (mark_ == SubgroupFigures::Consolidated) {
    if (std::optional<ExplicitMembers> members = SubgroupMembers(directory_, reportUnits_, unit)) {
      plan = SubgroupPlan{*std::move(members), {}};
      for (const QString& subgroup : plan->members.subgroups) {
        // A parent refuses to run when one of its subgroups failed earlier in this period.
        if (failedUnits_.contains(subgroup))
          return finish(QStringLiteral("下级合并单位[ %1 ]未能合并, 本单位未合并.").arg(subgroup));
        // Figures made in this run come first. Without `save`, the subgroup's transaction was not
        // committed, so only madeFigures_ holds its result.
        Result<QHash<QString, Amount>> figures = madeFigures_.contains(subgroup)
                                                     ? Result<QHash<QString, Amount>>(madeFigures_.value(subgroup))
                                                     : ReadStoredSubgroupFigures(db_, definition_.number, subgroup,
                                                                                 operation.periodKey());
        if (!figures) return finish(figures.error());
        plan->figures.insert(subgroup, *figures);
      }
    }
  }
  operation.setSubgroupPlan(std::move(plan));

  // Saved or not, the figures are written inside the transaction so that the audit reads them;
  // without `save` the transaction is rolled back.
  Transaction transaction(db_);
  if (!transaction.begun()) return finish(transaction.error().text());
  // Consolidation, save, audit and balance check must run in this order, because the audit and
  // CheckBalance read the figures from the database.
  if (!operation.RunConsolidation()) return finish(operation.lastError());
  if (const QString error = operation.SaveReportData(); !error.isEmpty()) return finish(error);
  AuditRun audit(db_);
  audit.SetMode(AuditMode::Consolidated);
  audit.SetPeriod(operation.periodKey());
  if (const Result<bool> audited = audit.Run({definition_.number}, {}, {operation.unit()}); !audited)
    return finish(audited.error());
  line.checksPassed = audit.passedCount();
  line.checksFailed = audit.failedCount();
  line.balance = CheckBalance(db_, operation);
  if (save && !transaction.commit()) return finish(transaction.error().text());
  // Recorded even when not saved, so later parents in the order can use them.
  madeFigures_.insert(unit, BookFigures(operation));
  return finish({});
}

}  // namespace kq
