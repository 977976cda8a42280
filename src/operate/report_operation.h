#pragma once
// One consolidated report operated for one unit and period, without any window: loading the
// frame and the stored figures, "汇总", "合并", "抵销", "运算", saving and clearing. The
// operation window shows its book; the command line prints it.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "calc/cell_attribute.h"
#include "calc/operation_context.h"
#include "calc/period_kind.h"
#include "env/database.h"
#include "operate/amount.h"
#include "operate/consolidation_queries.h"
#include "operate/currency_translation.h"
#include "operate/fetch_cells.h"
#include "operate/report_definition.h"
#include "operate/report_storage.h"
#include "operate/subgroup_plan.h"
#include "operate/title_macros.h"
#include "sheet/cell_range.h"

namespace kq {

class Workbook;

// A cell of the report area with an id and a data kind (A to F).
struct DataCell {
  int row = 0;
  int col = 0;
  QString id;
  CellKind kind = CellKind::Unset;
};

inline constexpr const char* kNoItemsCaption = "警告！";
inline constexpr const char* kNoItemsMessage =
    "该表未设置合并项目，无法进行合并操作，请在合并报表定义中设置合并项目";
inline constexpr const char* kUnreadableReportMessage =
    "您所选定的报表不存在或已被损坏,系统不能读取该报表!\n\r请重新选择其它报表!";

class ReportOperation {
 public:
  explicit ReportOperation(QSqlDatabase db = ReportDatabase());
  ~ReportOperation();  // drops the work table
  ReportOperation(const ReportOperation&) = delete;
  ReportOperation& operator=(const ReportOperation&) = delete;

  // Loads the report for the unit and period (the parts the report's kind does not use are
  // ignored). Returns the message of a failure, empty on success.
  QString Open(const QString& report, const QString& unit, const CurrentPeriod& period);
  // The same with the report's row and consolidating units already read (a batch over units).
  QString Open(const ReportDefinition& definition, const QStringList& reportUnits, const QString& unit,
               const CurrentPeriod& period);

  Workbook& book() { return *book_; }
  const Workbook& book() const { return *book_; }
  const ReportDefinition& definition() const { return definition_; }
  const QString& unit() const { return unit_; }
  ReportKind kind() const { return definition_.kind; }
  const CurrentPeriod& period() const { return period_; }
  PeriodKey periodKey() const { return KeyOfPeriod(definition_.kind, period_); }
  ChosenPeriod chosenPeriod() const { return ChosenPeriodOf(definition_.kind, period_); }
  QString caption() const;
  QString statusText() const;
  // The cells of kinds A to F, row by row.
  const std::vector<DataCell>& dataCells() const { return dataCells_; }
  OperationContext context() const;

  bool modified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  bool summed() const { return summed_; }
  bool consolidated() const { return consolidated_; }
  bool eliminationOnly() const { return eliminationOnly_; }
  // Off: nothing is written until the save; TBB_HDATA is left alone and the work rows stay
  // in memory (the command line, which saves only when asked). On by default, as the window
  // works: the period's rows are replaced by the summed rows at once and the work rows of
  // each run go to the work table TBB_HDATA2.
  void setWritesBeforeSave(bool writes) { writesBeforeSave_ = writes; }
  // On by default: opening, "汇总", "合并" and "运算" run the book's fetch calls on the ledgers.
  // Off: they keep 0 or their quoted text, for a run without source databases.
  void setRunsFetches(bool runs) { runsFetches_ = runs; }

  // How a parent takes its sub-groups (subgroup_plan.h). Without a call, a report marked to take
  // them by their consolidated figures (TBB_HBFS) works the plan out at each run from the
  // stored figures; a batch that has just made them hands its own plan (std::nullopt: the
  // unit's whole membership).
  void setSubgroupPlan(std::optional<SubgroupPlan> plan) {
    plan_ = std::move(plan);
    planGiven_ = true;
  }
  // The plan of the last run; std::nullopt when the whole membership was summed.
  const std::optional<SubgroupPlan>& subgroupPlan() const { return plan_; }

  // "汇总": the period's rows are replaced by the member units' sums; references expanded;
  // formula cells left at 0 are cleared. False when the database refused (lastError()).
  bool RunSummation();
  // "合并": summation, elimination by the vouchers, then "运算". False without items (the
  // warning has been shown) or when the database refused.
  bool RunConsolidation();
  // "抵销": "合并" without "运算".
  bool RunElimination();
  // "运算": the calculation formulas written back with their report references expanded,
  // then the book recalculated.
  void RunCalculation();
  // "保存": replaces the period's stored rows by the book's figures. Error text, empty on success.
  QString SaveReportData();
  // Rows the last successful "保存" stored.
  int savedRows() const { return savedRows_; }
  // "清除报表数据(&D)": after a Yes, the contents of every cell of kinds A to F are cleared.
  bool ClearReportData();

  // The last database error of a run; empty when it succeeded.
  const QString& lastError() const { return lastError_; }
  // References that could not be read during the last run (shown as 0 or empty).
  const QStringList& referenceErrors() const { return referenceErrors_; }
  // The fetch calls of the last opening or run, with those that could not run cell by cell.
  const FetchCellsRun& lastFetchRun() const { return fetchRun_; }
  // The members of the last "汇总" or "合并" that report in another currency, with their rates.
  const std::vector<ForeignMember>& foreignMembers() const { return foreignMembers_; }
  // The sum the last "汇总" or "合并" put into an item cell (translated where members report in
  // another currency), before elimination; 0 when there was none.
  Amount summedValue(const QString& itemCell) const { return summedValues_.value(CellIdKey(itemCell), 0); }

 private:
  void PrepareCells();
  void ApplyUnitFormulas();
  void ShowStoredFigures(const std::vector<StoredFigure>& figures);
  // Each run reads the report's items once and hands them on. With the work rows: the run's
  // elimination totals are read and, when writing before the save, stored with the summed rows.
  bool ReplaceSummedRows(const std::vector<ItemMapping>& items, bool withWorkRows);
  bool DecideSubgroupPlan();
  // The member sums, translated when members report in another currency; false on a failure.
  bool ReadTranslatedSums(const std::vector<ItemMapping>& items, std::vector<MemberSum>& sums);
  void SumMemberUnits(const std::vector<MemberSum>& sums, const std::vector<ItemMapping>& items);
  void ExpandReferences();
  void RestoreFetchFormulas();
  void RunFetches();
  void RewriteCalculationFormulas();
  // The work rows of the run (workRows_), in the items' order.
  std::vector<WorkRow> ReadRunWorkRows(const std::vector<ItemMapping>& items);
  // The item cells take their summed values corrected by the vouchers.
  void Eliminate(const std::vector<ItemMapping>& items);
  void ClearZeroFormulaCells();

  QSqlDatabase db_;
  int savedRows_ = 0;
  std::unique_ptr<Workbook> book_;
  ReportDefinition definition_;
  QString unit_;
  QString unitName_;
  CurrentPeriod period_;
  std::vector<DataCell> dataCells_;
  QHash<QString, CellPos> cellPositions_;  // TBB_HCELL, read by each run
  QHash<QString, Amount> summedValues_;    // item cell id -> summed value of the last run
  QHash<QString, WorkRow> workRows_;       // item cell id -> totals of the last consolidation run
  bool modified_ = false;
  bool summed_ = false;
  bool consolidated_ = false;
  bool eliminationOnly_ = false;
  bool workTable_ = false;
  bool writesBeforeSave_ = true;
  bool runsFetches_ = true;
  std::optional<SubgroupPlan> plan_;
  bool planGiven_ = false;
  FetchCellsRun fetchRun_;
  QString lastError_;
  std::vector<ForeignMember> foreignMembers_;
  QStringList referenceErrors_;
};

}  // namespace kq
