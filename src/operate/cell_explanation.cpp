/*
 * Builds the explanation of one data cell of a consolidation run: the member units' base figures
 * and subgroup figures with their sum, the elimination voucher lines on its item, the cell's
 * calculation formula and the value on the face sheet. ExplainCell finds the data cell, takes the
 * first consolidation item mapped to it, and lets AddMembers and then AddEliminations append
 * lines. Unit names are filled in only after all statements have run. Units are selected as the
 * run selected them: from a subgroup plan's unit lists if there is a plan, else by membership
 * through the unit's tag.
 */
#include "operate/cell_explanation.h"

#include <QSqlQuery>

#include "calc/calc_formulas.h"
#include "env/database.h"
#include "env/report_db_dialect.h"
#include "operate/consolidation_queries.h"
#include "operate/report_operation.h"
#include "schema/frame_book.h"
#include "schema/units.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

const DataCell* FindCell(const ReportOperation& operation, const QString& cell) {
  // A text that parses as an address is matched by row and column, e.g. "c5" as C5; any other text
  // is compared as an id through CellIdKey.
  const std::optional<CellPos> place = ParseCellAddress(cell.trimmed().toUpper());
  for (const DataCell& data : operation.dataCells()) {
    if (place ? (data.row == place->row && data.col == place->col) : CellIdKey(data.id) == CellIdKey(cell))
      return &data;
  }
  return nullptr;
}

// Unit conditions of the run: the plan's lists, or the unit's membership by its tag.
std::vector<BoundSql> UnitConditions(const ReportOperation& operation, MemberPurpose purpose) {
  QSqlDatabase db = operation.context().database;
  if (const std::optional<SubgroupPlan>& plan = operation.subgroupPlan()) {
    const QStringList& units =
        purpose == MemberPurpose::Summation ? plan->members.summedUnits : plan->members.voucherUnits;
    std::vector<BoundSql> slices;
    // Each slice of at most kUnitListSlice units becomes its own condition, and the callers run
    // one query per slice and add up its rows; 2n+1 units with a slice of n give three conditions.
    for (qsizetype from = 0; from < units.size(); from += kUnitListSlice)
      slices.push_back(UnitListCondition(QStringLiteral("FDW_NO"), units.mid(from, kUnitListSlice)));
    return slices;
  }
  const std::optional<BoundSql> members = MemberUnitCondition(QStringLiteral("FDW_NO"), operation.unit(),
                                                              UnitTag(db, operation.unit()), purpose,
                                                              ReportDbDialect::Of(db));
  // Without a membership condition no member or voucher query runs at all, so the summed line is
  // 0, or the translated value when there are foreign members.
  if (!members) return {};
  return {*members};
}

Result<> AddMembers(const ReportOperation& operation, const ItemMapping& item, CellExplanation& explanation) {
  QSqlDatabase db = operation.context().database;
  const PeriodKey key = operation.periodKey();
  Amount summed = 0;
  for (const BoundSql& members : UnitConditions(operation, MemberPurpose::Summation)) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Base figures come from the base report at the item's base cell for the exact period key, one
    // row per unit.
    if (Result<> read = OpenOrExec(query,
                                   QStringLiteral("SELECT FDW_NO, SUM(FDATA_VALUE) FROM TBB_DATA WHERE FBB_NO = ? AND"
                                                  " FCELL_ID = ? AND FDATA_YEAR = ? AND FDATA_MON = ? AND FDATA_DAY = ?"
                                                  " AND %1 GROUP BY FDW_NO ORDER BY FDW_NO")
                                       .arg(members.sql),
                                   QueryMode::Open,
                                   QVariantList{operation.definition().baseReport, item.baseCell, key.year, key.month,
                                                key.day} +
                                       members.values);
        !read)
      return read;
    while (query.next()) {
      const Amount value = AmountFromVariant(query.value(1)).value_or(0);
      // Units whose figure is zero get no line and add nothing.
      if (value == 0) continue;
      explanation.lines.push_back({ExplanationPart::Member, query.value(0).toString().trimmed(), {}, {}, {}, value, {}});
      summed += value;
    }
  }
  if (const std::optional<SubgroupPlan>& plan = operation.subgroupPlan()) {
    for (const QString& subgroup : plan->members.subgroups) {
      // Subgroup figures come from the plan, keyed by the consolidated cell; a subgroup without a
      // figure still gets a line, with 0.
      const Amount value = plan->figures.value(subgroup).value(CellIdKey(item.cell), 0);
      explanation.lines.push_back({ExplanationPart::Subgroup, subgroup, {}, {}, {}, value, {}});
      summed += value;
    }
  }
  // Foreign members' figures above are in their own currencies: the total is the translated sum
  // the run used.
  if (!operation.foreignMembers().empty()) {
    explanation.lines.push_back(
        {ExplanationPart::Summed, {}, QStringLiteral("折算后"), {}, {}, operation.summedValue(item.cell), {}});
    return {};
  }
  explanation.lines.push_back({ExplanationPart::Summed, {}, {}, {}, {}, summed, {}});
  return {};
}

Result<> AddEliminations(const ReportOperation& operation, const ItemMapping& item, CellExplanation& explanation) {
  QSqlDatabase db = operation.context().database;
  const BoundSql period = PeriodCondition(operation.kind(), operation.periodKey(), QStringLiteral("FPZ_YEAR"),
                                          QStringLiteral("FPZ_MON"), QStringLiteral("FPZ_DAY"));
  for (const BoundSql& members : UnitConditions(operation, MemberPurpose::Elimination)) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Vouchers are selected by the consolidated report's number and cell, within the run's period
    // condition, on debit or credit sides "1" and "2" only.
    if (Result<> read = OpenOrExec(
            query,
            QStringLiteral("SELECT FPZ_NO, FPZ_FLNO, FDW_NO, FPZ_FX, FPZ_AMT FROM TBB_DXPZ WHERE FHBB_NO = ? AND"
                           " FITEM_SID = ? AND %1 AND %2 AND FPZ_FX IN ('1', '2') ORDER BY FPZ_NO, FPZ_FLNO")
                .arg(members.sql, period.sql),
            QueryMode::Open, QVariantList{operation.definition().number, item.cell} + members.values + period.values);
        !read)
      return read;
    while (query.next()) {
      // The voucher shows as its number and line number joined by "-"; the ordering holds within
      // each unit slice.
      explanation.lines.push_back({ExplanationPart::Elimination, query.value(2).toString().trimmed(), {},
                                   query.value(0).toString().trimmed() + u'-' + query.value(1).toString().trimmed(),
                                   query.value(3).toString().trimmed(),
                                   AmountFromVariant(query.value(4)).value_or(0),
                                   {}});
    }
  }
  return {};
}

}  // namespace

Result<CellExplanation> ExplainCell(const ReportOperation& operation, const QString& cell) {
  const DataCell* data = FindCell(operation, cell);
  // Only cells the run holds as data cells can be explained.
  if (!data) return Failure(QStringLiteral("单元[ %1 ]不是报表的数据单元.").arg(cell.trimmed()));
  CellExplanation explanation;
  explanation.cellId = data->id;
  explanation.address = CellAddress(data->row, data->col);
  const Result<std::vector<ItemMapping>> items =
      ReadConsolidationItems(operation.context().database, operation.definition().number);
  // A failed read of the items ends the explanation with that failure.
  if (!items) return Failure(items.error());
  for (const ItemMapping& item : *items) {
    // Only the first matching item is used; with none, the explanation has just the formula and
    // result lines, and baseCell and mode stay empty.
    if (CellIdKey(item.cell) != CellIdKey(data->id)) continue;
    explanation.baseCell = item.baseCell;
    explanation.mode = item.direction;
    if (Result<> members = AddMembers(operation, item, explanation); !members) return Failure(members.error());
    if (Result<> lines = AddEliminations(operation, item, explanation); !lines) return Failure(lines.error());
    break;
  }
  // Names once the statements are done: a query run inside another's loop would cut it short.
  QSqlDatabase db = operation.context().database;
  for (ExplanationLine& line : explanation.lines) {
    // Lines without a unit, such as the summed, formula and result lines, keep an empty name.
    if (!line.unit.isEmpty()) line.unitName = ReadUnitName(db, line.unit);
    if (line.part != ExplanationPart::Member) continue;
    // A member in another currency: its figure as it reported it, and the rates it was translated at.
    for (const ForeignMember& foreign : operation.foreignMembers()) {
      // Only member lines get the currency note; elimination lines of the same unit keep the plain
      // name.
      if (foreign.unit == line.unit)
        line.unitName += QStringLiteral("（原币 %1，期末汇率 %2，平均汇率 %3）")
                             .arg(foreign.currency, foreign.closingRate, foreign.averageRate);
    }
  }
  const Workbook& book = operation.book();
  const int kept = book.findSheet(QString::fromLatin1(kSheetCalculationFormulas));
  // No formula line when the formulas sheet is absent (findSheet gives 0) or holds no formula for
  // the cell.
  if (const QString formula = kept == 0 ? QString() : book.formula(kept, data->row, data->col); !formula.isEmpty())
    explanation.lines.push_back({ExplanationPart::Formula, {}, {}, {}, {}, 0, formula});
  const CellValue value = book.value(kFaceSheet, data->row, data->col);
  ExplanationLine result{ExplanationPart::Result, {}, {}, {}, {}, 0, value.toString()};
  // The result line always has the cell's text; its amount is set only for a number, rounded to
  // ten-thousandths, and stays 0 otherwise.
  if (value.isNumber()) result.amount = AmountFromDouble(value.asNumber());
  explanation.lines.push_back(result);
  return explanation;
}

}  // namespace kq
