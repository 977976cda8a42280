/*
 * Operates one consolidated report for one unit and one period in a workbook. Open loads the
 * frame, prepares the data cells, keeps the formula sheets and shows the stored figures. The runs
 * then replace the summed rows with the members' sums and add sub-group figures. After that they
 * restore and expand references, run fetch calls and apply eliminations. SaveReportData writes the
 * face's data cells back to storage. The book, the data cells, the cell positions, the summed
 * values and the work rows are shared between these steps, so Open must come first, and Eliminate
 * relies on ReplaceSummedRows having built the work rows.
 */
#include "operate/report_operation.h"

#include <QSet>
#include <QSqlError>
#include <algorithm>

#include "calc/calc_formulas.h"
#include "calc/formula_calls.h"
#include "calc/formula_syntax.h"
#include "calc/reference_expansion.h"
#include "env/messages.h"
#include "operate/report_units.h"
#include "schema/frame_book.h"
#include "schema/work_tables.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq {

namespace {

// Number format given to every numeric data cell when the report is opened.
const QString kAmountFormat = QStringLiteral("#,##0.00");

// Bulk writes without a recalculation per write; one recalculation at the end.
class BulkWrites {
 public:
  // Recalculation stays off while the object lives; the destructor recalculates once and restores
  // the earlier setting. When these nest, the inner one restores "off", and only the outer one
  // turns recalculation back on.
  explicit BulkWrites(Workbook& book) : book_(book), saved_(book.AutoRecalc()) { book_.setAutoRecalc(false); }
  ~BulkWrites() {
    book_.recalc();
    book_.setAutoRecalc(saved_);
  }
  BulkWrites(const BulkWrites&) = delete;
  BulkWrites& operator=(const BulkWrites&) = delete;

 private:
  Workbook& book_;
  bool saved_;
};

// When the book refuses the formula, the cell is left as it was and false is returned;
// ShowStoredFigures and the rewrite passes ignore that result.
bool TryWriteFormula(Workbook& book, int row, int col, const QString& formula) {
  try {
    book.setFormula(kFaceSheet, row, col, formula);
    return true;
  } catch (const FormulaError&) {
    return false;
  }
}

void ClearCell(Workbook& book, int row, int col) { book.clearRange(kFaceSheet, {row, col, row, col}); }

// True when the formula holds at least one call of the pseudo kind.
bool HasPseudoCall(const QString& formula) { return !ScanFormulaCalls(formula, 0, 0, CallScanMode::Pseudo).empty(); }

// The display settings of an opened report: zero values, edit bar and sheet tabs hidden.
void ApplyDisplaySettings(Workbook& book) {
  BookView view = book.view();
  view.ShowZeroValues = false;
  view.ShowEditBar = false;
  view.ShowTabs = false;
  book.setView(view);
  book.setSheet(kFaceSheet);
}

}  // namespace

// The book starts empty; each Open replaces it.
ReportOperation::ReportOperation(QSqlDatabase db) : db_(std::move(db)), book_(std::make_unique<Workbook>()) {}

ReportOperation::~ReportOperation() {
  // The work table is dropped only when this operation made it.
  if (workTable_) DropHData2(db_);
}

QString ReportOperation::caption() const { return OperationCaption(definition_.number, definition_.name); }

QString ReportOperation::statusText() const { return OperationStatusText(kind(), chosenPeriod(), unitName_); }

OperationContext ReportOperation::context() const {
  OperationContext context;
  context.book = book_.get();
  context.report = definition_.number;
  context.unit = unit_;
  context.period = OperatedPeriod{definition_.kind, period_};
  context.rowCount = definition_.rowCount;
  context.colCount = definition_.colCount;
  context.database = db_;
  return context;
}

// Reads the definition and the report's units, then hands over to the second Open. The area is
// checked here so that a damaged report fails before ReportUnits is queried.
QString ReportOperation::Open(const QString& report, const QString& unit, const CurrentPeriod& period) {
  const std::optional<ReportDefinition> definition = ReadReportDefinition(db_, report);
  if (!definition) return QString::fromUtf8(kUnreadableReportMessage);
  if (!HasUsableArea(*definition)) return DamagedReportMessage(definition->number);
  const Result<QStringList> units = ReportUnits(db_, *definition);
  if (!units) return units.error();
  return Open(*definition, *units, unit, period);
}

QString ReportOperation::Open(const ReportDefinition& definition, const QStringList& reportUnits, const QString& unit,
                              const CurrentPeriod& period) {
  // Checked again because this overload can be called with a definition read elsewhere.
  if (!HasUsableArea(definition)) return DamagedReportMessage(definition.number);
  const QString code = MatchingUnit(reportUnits, unit);
  if (code.isEmpty()) return QStringLiteral("单位“%1”没有定义合并报表“%2”").arg(unit.trimmed(), definition.number);
  definition_ = definition;
  unit_ = code;
  unitName_ = ReadUnitName(db_, unit_);
  // The period is rebuilt from its key for the report's kind, so only what that key keeps carries
  // into period_.
  period_ = PeriodOfKey(definition_.kind, KeyOfPeriod(definition_.kind, period));

  // A fresh book for each opening, so nothing from an earlier report or period survives.
  book_ = std::make_unique<Workbook>();
  Workbook& book = *book_;
  try {
    LoadFrameFromBytes(book, definition_.frame);
  } catch (const std::exception&) {
    return QString::fromUtf8(kUnreadableReportMessage);
  }
  {
    // Until this block ends, writes go in without recalculation; leaving it, even by the early
    // return on a read error, recalculates once.
    BulkWrites bulk(book);
    book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
    book.worksheet(kFaceSheet).setMaxRow(definition_.rowCount);
    book.worksheet(kFaceSheet).setMaxCol(definition_.colCount);
    PrepareCells();
    ApplyUnitFormulas();
    const OperationContext operation = context();
    // The calculation and all-formula sheets are taken before the stored figures are shown, so
    // they hold the frame's and the unit's formulas. The loaded sheet is taken after, so it
    // reflects the stored figures. ExpandReferences, RestoreFetchFormulas and
    // RewriteCalculationFormulas read them back later.
    KeepFormulas(operation, QString::fromLatin1(kSheetCalculationFormulas), FormulaSelection::CalculationOnly);
    KeepFormulas(operation, QString::fromLatin1(kSheetAllFormulas), FormulaSelection::All);
    QString error;
    const std::vector<StoredFigure> figures = ReadStoredFigures(db_, definition_.number, unit_, periodKey(), error);
    if (!error.isEmpty()) return error;
    ShowStoredFigures(figures);
    KeepFormulas(operation, QString::fromLatin1(kSheetLoadedFormulas), FormulaSelection::All);
    RunFetches();
  }
  book.setAutoRecalc(true);
  ApplyDisplaySettings(book);
  book.setActiveCell(1, 1);
  book.setModified(false);
  // Every run flag starts false for the new opening.
  modified_ = summed_ = consolidated_ = eliminationOnly_ = false;

  workRows_.clear();
  // The work table is made by the first consolidation run; a reopened report starts without one.
  if (workTable_) DropHData2(db_);
  workTable_ = false;
  return {};
}

// Makes one pass over the report area in row-major order. Each cell that has a recognised kind
// gets the amount format if it is numeric. Fetch cells are cleared unless their fetch call is
// kept, and labels are titled. Every kind except Unset, Label and RowNumber becomes a data cell
// with its trimmed id.
void ReportOperation::PrepareCells() {
  Workbook& book = *book_;
  const ChosenPeriod chosen = chosenPeriod();
  dataCells_.clear();
  for (int row = 1; row <= definition_.rowCount; ++row) {
    for (int col = 1; col <= definition_.colCount; ++col) {
      const QString record = CellAttributeAt(book, row, col);
      const std::optional<CellKind> kind = CellKindOf(record);
      if (!kind) continue;
      if (IsNumericKind(*kind)) {
        book.modifyFormat(kFaceSheet, {row, col, row, col},
                          [](CellFormat& format) { format.numberFormat = kAmountFormat; });
      }
      // A fetch cell keeps the frame's fetch call only when the calls are run.
      if ((*kind == CellKind::TextFetch || *kind == CellKind::NumberFetch) &&
          !(runsFetches_ && ContainsFetchCall(book.formula(kFaceSheet, row, col))))
        ClearCell(book, row, col);
      if ((*kind == CellKind::Label || *kind == CellKind::RowNumber) && !book.hasFormula(kFaceSheet, row, col)) {
        const CellValue value = book.value(kFaceSheet, row, col);
        if (value.isText()) {
          const QString titled = ApplyTitleMacros(value.asText(), chosen, unitName_);
          // The comparison ignores case, so a macro result that differs only in case is not
          // written back.
          if (titled.compare(value.asText(), Qt::CaseInsensitive) != 0) book.setText(kFaceSheet, row, col, titled);
        }
      }
      if (*kind != CellKind::Unset && *kind != CellKind::Label && *kind != CellKind::RowNumber)
        dataCells_.push_back({row, col, CellIdOf(record).trimmed(), *kind});
    }
  }
}

// A sheet named SHEET_ plus the unit code supplies the fetch cells' formulas for that unit;
// findSheet's 0 means no such sheet. A fetch cell with no formula there, or one the book refuses,
// is cleared.
void ReportOperation::ApplyUnitFormulas() {
  Workbook& book = *book_;
  const int unitSheet = book.findSheet(QStringLiteral("SHEET_") + unit_);
  if (unitSheet == 0) return;
  for (const DataCell& cell : dataCells_) {
    if (cell.kind != CellKind::TextFetch && cell.kind != CellKind::NumberFetch) continue;
    const QString formula = book.formula(unitSheet, cell.row, cell.col);
    if (formula.isEmpty() || !TryWriteFormula(book, cell.row, cell.col, formula)) ClearCell(book, cell.row, cell.col);
  }
}

// A formula takes precedence over text, and text over a value. Figures whose row or column is
// below 1 are skipped.
void ReportOperation::ShowStoredFigures(const std::vector<StoredFigure>& figures) {
  Workbook& book = *book_;
  for (const StoredFigure& figure : figures) {
    if (figure.row < 1 || figure.col < 1) continue;
    if (!figure.formula.isEmpty()) {
      TryWriteFormula(book, figure.row, figure.col, figure.formula);
    } else if (!figure.text.isEmpty()) {
      book.setText(kFaceSheet, figure.row, figure.col, figure.text);
    } else if (figure.value) {
      book.setNumber(kFaceSheet, figure.row, figure.col, AmountToDouble(*figure.value));
    }
  }
}

// Recomputes the member sums and puts them on the face; withWorkRows also builds the elimination
// work rows. When writesBeforeSave_ is false only the book changes. Otherwise the stored
// consolidated rows are deleted and replaced, together with the work rows, under one transaction.
// The summed_ flag is set even when a later step fails.
bool ReportOperation::ReplaceSummedRows(const std::vector<ItemMapping>& items, bool withWorkRows) {
  summed_ = true;
  lastError_.clear();
  cellPositions_ = ReadCellPositions(db_, definition_.number);
  // A cell table pointing outside the report area is damaged: refused before anything is deleted.
  for (const CellPos& position : std::as_const(cellPositions_)) {
    // For example, a position at row 0, or past rowCount, fails the whole run.
    if (position.row < 1 || position.row > definition_.rowCount || position.col < 1 ||
        position.col > definition_.colCount) {
      lastError_ = DamagedReportMessage(definition_.number);
      return false;
    }
  }
  if (!DecideSubgroupPlan()) return false;
  std::vector<MemberSum> sums;
  if (!ReadTranslatedSums(items, sums)) return false;

  // Without writes the database is not touched, but the work rows are still computed, because
  // Eliminate reads them.
  if (!writesBeforeSave_) {
    SumMemberUnits(sums, items);
    if (withWorkRows) ReadRunWorkRows(items);
    return true;
  }
  if (withWorkRows) {
    // The work table has to exist before the transaction opens.
    if (Result<> made = EnsureHData2(db_); !made) {
      lastError_ = made.error();
      return false;
    }
    // Recorded so the destructor and the next Open drop the table.
    workTable_ = true;
  }
  // The summed rows and the work rows are written in one transaction, under the rows' lock.
  Transaction transaction(db_);
  if (Result<> locked = LockStoredRows(transaction, definition_.number, unit_, periodKey()); !locked) {
    lastError_ = locked.error();
    return false;
  }
  lastError_ = DeleteConsolidatedRows(db_, definition_.number, unit_, kind(), periodKey());
  // Each step reports through lastError_, and any message returns before commit.
  if (!lastError_.isEmpty()) return false;
  SumMemberUnits(sums, items);
  std::vector<SummedRow> rows;
  rows.reserve(summedValues_.size());
  for (auto it = summedValues_.cbegin(); it != summedValues_.cend(); ++it) rows.push_back({it.key(), it.value()});
  // Sorted by cell id so the inserts go in a fixed order; QHash iteration order is not fixed.
  std::sort(rows.begin(), rows.end(), [](const SummedRow& a, const SummedRow& b) { return a.cellId < b.cellId; });
  lastError_ = InsertSummedRows(db_, definition_.number, unit_, periodKey(), rows);
  if (lastError_.isEmpty() && withWorkRows) {
    const ChosenPeriod chosen = chosenPeriod();
    lastError_ = ReplaceWorkRows(db_, definition_.number, unit_, chosen.year, chosen.month, chosen.day,
                                 ReadRunWorkRows(items));
  }
  // Commit is tried only after every write succeeded, and its error becomes the run's message.
  if (lastError_.isEmpty() && !transaction.commit()) lastError_ = transaction.error().text();
  return lastError_.isEmpty();
}

// A plan given from outside (planGiven_) is kept as it is. Otherwise the plan is read only when
// the report's sub-group mark asks for consolidated figures, and it stays empty for other marks.
bool ReportOperation::DecideSubgroupPlan() {
  if (planGiven_) return true;
  plan_.reset();
  const Result<SubgroupFigures> mark = ReadSubgroupMark(db_, definition_.number);
  if (!mark) {
    lastError_ = mark.error();
    return false;
  }
  if (*mark != SubgroupFigures::Consolidated) return true;
  Result<std::optional<SubgroupPlan>> plan = StoredSubgroupPlan(db_, definition_.number, unit_, periodKey());
  if (!plan) {
    lastError_ = plan.error();
    return false;
  }
  plan_ = *std::move(plan);
  return true;
}

// With a plan, the sums come from the plan's summed units; without one, from the unit's members.
// The unit's foreign members are read for every run, and their sums are translated only when some
// exist and no plan is in use.
bool ReportOperation::ReadTranslatedSums(const std::vector<ItemMapping>& items, std::vector<MemberSum>& sums) {
  sums = plan_ ? ReadMemberSumsOfUnits(db_, definition_.number, definition_.baseReport, plan_->members.summedUnits,
                                       periodKey(), lastError_)
               : ReadMemberSums(db_, definition_.number, definition_.baseReport, unit_, periodKey(), lastError_);
  if (!lastError_.isEmpty()) return false;
  Result<std::vector<ForeignMember>> foreign = ReadForeignMembers(db_, unit_, kind(), periodKey());
  if (!foreign) {
    lastError_ = foreign.error();
    return false;
  }
  foreignMembers_ = std::move(*foreign);
  if (foreignMembers_.empty()) return true;
  // Sub-groups' consolidated figures and foreign members' own figures are not yet told apart.
  if (plan_) {
    lastError_ = QStringLiteral("本单位的下级子集团取合并数时，不能同时折算外币成员单位，未汇总，数据未保存");
    return false;
  }
  Result<std::vector<MemberSum>> translated = TranslateMemberSums(
      db_, definition_.number, definition_.baseReport, unit_, kind(), periodKey(), items, sums);
  if (!translated) {
    lastError_ = translated.error();
    return false;
  }
  sums = std::move(*translated);
  return true;
}

void ReportOperation::SumMemberUnits(const std::vector<MemberSum>& sums, const std::vector<ItemMapping>& items) {
  Workbook& book = *book_;
  // Every data cell is cleared first, so a cell that no sum reaches ends up empty.
  for (const DataCell& cell : dataCells_) ClearCell(book, cell.row, cell.col);

  QHash<QString, QString> itemOfBaseCell;  // the first item naming each base cell
  for (const ItemMapping& item : items) {
    const QString key = CellIdKey(item.baseCell);
    // For example, when items X and Y share base cell B, only X receives B's sum.
    if (!itemOfBaseCell.contains(key)) itemOfBaseCell.insert(key, item.cell);
  }
  summedValues_.clear();
  for (const MemberSum& sum : sums) {
    const auto item = itemOfBaseCell.constFind(CellIdKey(sum.baseCell));
    if (item == itemOfBaseCell.cend()) continue;
    const QString cell = CellIdKey(*item);
    if (summedValues_.contains(cell)) continue;  // two base cells summed into one item cell: the first holds
    summedValues_.insert(cell, sum.sum);
    const auto position = cellPositions_.constFind(cell);
    if (position != cellPositions_.cend())
      book.setNumber(kFaceSheet, position->row, position->col, AmountToDouble(sum.sum));
  }
  if (!plan_) return;
  // The sub-groups' consolidated figures join the sums of the item cells.
  QSet<QString> itemCells;
  for (const ItemMapping& item : items) itemCells.insert(CellIdKey(item.cell));
  for (const QString& cell : std::as_const(itemCells)) {
    const Amount added = plan_->figure(cell);
    // For example, a summed 100 plus a sub-group figure of 40 writes 140, and a cell with no
    // summed value starts from 0.
    if (added == 0) continue;
    const Amount sum = summedValues_.value(cell, 0) + added;
    summedValues_.insert(cell, sum);
    const auto position = cellPositions_.constFind(cell);
    if (position != cellPositions_.cend())
      book.setNumber(kFaceSheet, position->row, position->col, AmountToDouble(sum));
  }
}

// Refills the face after a summation. The kept calculation formulas with pseudo calls come back
// first, then the fetch formulas. Report references are expanded against the current context, and
// the fetch calls run last.
void ReportOperation::ExpandReferences() {
  Workbook& book = *book_;
  // The summation emptied the formula cells; the references among the kept calculation
  // formulas go back first so that they can be read.
  const int kept = book.findSheet(QString::fromLatin1(kSheetCalculationFormulas));
  if (kept != 0) {
    for (const DataCell& cell : dataCells_) {
      // Only empty formula-kind cells without a formula get their kept formula back, and only when
      // it has a pseudo call and no fetch call; fetch formulas come back in RestoreFetchFormulas.
      if (!IsFormulaKind(cell.kind) || !book.value(kFaceSheet, cell.row, cell.col).isEmpty() ||
          book.hasFormula(kFaceSheet, cell.row, cell.col))
        continue;
      const QString formula = book.formula(kept, cell.row, cell.col);
      if (!formula.isEmpty() && !ContainsFetchCall(formula) && HasPseudoCall(formula))
        TryWriteFormula(book, cell.row, cell.col, formula);
    }
  }
  RestoreFetchFormulas();
  const ReferenceExpansion expansion = ExpandReportReferences(context());
  // Query errors and the overall error are collected for the caller; they do not stop the run.
  referenceErrors_ = expansion.queryErrors;
  if (!expansion.error.isEmpty()) referenceErrors_ << expansion.error;
  RunFetches();
}

void ReportOperation::RestoreFetchFormulas() {
  if (!runsFetches_) return;
  Workbook& book = *book_;
  const int kept = book.findSheet(QString::fromLatin1(kSheetAllFormulas));
  if (kept == 0) return;
  for (const DataCell& cell : dataCells_) {
    if (!IsFormulaKind(cell.kind)) continue;
    const QString formula = book.formula(kept, cell.row, cell.col);
    if (ContainsFetchCall(formula)) TryWriteFormula(book, cell.row, cell.col, formula);
  }
}

void ReportOperation::RunFetches() {
  // Reset even when fetches are off, so a previous run's result is never left behind.
  fetchRun_ = {};
  if (!runsFetches_) return;
  Workbook& book = *book_;
  std::vector<BBFormula> calls;
  for (const DataCell& cell : dataCells_) {
    if (!IsFormulaKind(cell.kind)) continue;
    const QString formula = book.formula(kFaceSheet, cell.row, cell.col);
    if (!ContainsFetchCall(formula)) continue;
    // The calls of every cell are gathered and run as one batch against the report's period.
    const std::vector<BBFormula> found = ScanFormulaCalls(formula, cell.row, cell.col, CallScanMode::Fetch);
    calls.insert(calls.end(), found.begin(), found.end());
  }
  fetchRun_ = RunFetchCalls(book, calls, OperatedPeriod{definition_.kind, period_});
}

void ReportOperation::ClearZeroFormulaCells() {
  Workbook& book = *book_;
  // The book is recalculated first so that formula results are current before zeros are looked
  // for.
  book.recalc();
  const Worksheet& face = book.worksheet(kFaceSheet);
  for (const DataCell& cell : dataCells_) {
    // Input cells keep their zeros; only computed and fetched cells are emptied.
    if (cell.kind == CellKind::NumberInput || cell.kind == CellKind::TextInput) continue;
    if (cell.row > face.LastRow() || cell.col > face.LastCol()) continue;
    const CellValue value = book.value(kFaceSheet, cell.row, cell.col);
    if (value.isNumber() && value.asNumber() == 0) ClearCell(book, cell.row, cell.col);
  }
}

bool ReportOperation::RunSummation() {
  {
    BulkWrites bulk(*book_);
    // A failed read of the items runs with no items. The early return still passes through
    // BulkWrites' recalculation.
    if (!ReplaceSummedRows(ReadConsolidationItems(db_, definition_.number).valueOr({}), false)) return false;
    modified_ = true;
    ExpandReferences();
    ClearZeroFormulaCells();
  }
  ApplyDisplaySettings(*book_);
  return true;
}

bool ReportOperation::RunConsolidation() {
  const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db_, definition_.number);
  if (!items) {
    lastError_ = items.error();
    return false;
  }
  // An empty list warns the user and returns false with lastError_ left empty, which callers read
  // as "no further message".
  if (items->empty()) {
    ShowWarning(QString::fromUtf8(kNoItemsCaption), QString::fromUtf8(kNoItemsMessage));
    return false;
  }
  {
    BulkWrites bulk(*book_);
    if (!ReplaceSummedRows(*items, true)) return false;
    modified_ = true;
    ExpandReferences();
    // Eliminate reads the work rows that ReplaceSummedRows just built.
    Eliminate(*items);
  }
  // An elimination-only run leaves the calculation formulas as ExpandReferences left them.
  if (!eliminationOnly_) RewriteCalculationFormulas();
  ApplyDisplaySettings(*book_);
  consolidated_ = true;
  return true;
}

// Builds one work row per item cell that has a position, the first item of a cell winning. Each
// row holds the face position, two elimination totals of that cell and its summed value, or 0 when
// none. The totals come from the plan's voucher units when there is a plan, otherwise from the
// unit.
std::vector<WorkRow> ReportOperation::ReadRunWorkRows(const std::vector<ItemMapping>& items) {
  const EliminationTotals totals =
      plan_ ? EliminationTotals::ReadForUnits(db_, definition_.number, plan_->members.voucherUnits, kind(), periodKey())
            : EliminationTotals::Read(db_, definition_.number, unit_, kind(), periodKey());
  std::vector<WorkRow> rows;
  workRows_.clear();
  for (const ItemMapping& item : items) {
    const QString cell = CellIdKey(item.cell);
    const auto position = cellPositions_.constFind(cell);
    if (position == cellPositions_.cend() || workRows_.contains(cell)) continue;
    WorkRow row{item.cell, position->row, position->col, totals.EliminationTotal(item.cell, QStringLiteral("1")),
                totals.EliminationTotal(item.cell, QStringLiteral("2")), summedValues_.value(cell, 0)};
    workRows_.insert(cell, row);
    rows.push_back(row);
  }
  return rows;
}

// For each cell with a work row, the first item's direction chooses how EliminatedValue combines
// the summed value with the two totals, and the result replaces the face figure.
void ReportOperation::Eliminate(const std::vector<ItemMapping>& items) {
  Workbook& book = *book_;
  QSet<QString> done;  // the first item of a cell decides its mode
  for (const ItemMapping& item : items) {
    const QString cell = CellIdKey(item.cell);
    const auto row = workRows_.constFind(cell);
    if (row == workRows_.cend() || done.contains(cell)) continue;
    done.insert(cell);
    const Amount result = EliminatedValue(item.direction, row->summed, row->debit, row->credit);
    book.setNumber(kFaceSheet, row->row, row->col, AmountToDouble(result));
  }
}

bool ReportOperation::RunElimination() {
  // Set only for the length of the call, so RunConsolidation skips the rewrite of calculation
  // formulas.
  eliminationOnly_ = true;
  const bool done = RunConsolidation();
  eliminationOnly_ = false;
  return done;
}

// Recalculates without summing: calculation formulas are rewritten, fetch formulas restored, and
// fetch calls run, all under one recalculation.
void ReportOperation::RunCalculation() {
  BulkWrites bulk(*book_);
  RewriteCalculationFormulas();
  RestoreFetchFormulas();
  RunFetches();
}

// Each cell of the area with a non-fetch kept calculation formula gets it back. Formula-kind cells
// get the expanded form; when expansion fails, the unexpanded formula is written and the error is
// added to referenceErrors_.
void ReportOperation::RewriteCalculationFormulas() {
  Workbook& book = *book_;
  const int kept = book.findSheet(QString::fromLatin1(kSheetCalculationFormulas));
  if (kept == 0) return;
  const OperationContext operation = context();
  BulkWrites bulk(book);
  for (int row = 1; row <= definition_.rowCount; ++row) {
    for (int col = 1; col <= definition_.colCount; ++col) {
      QString formula = book.formula(kept, row, col);
      if (formula.isEmpty() || ContainsFetchCall(formula)) continue;
      const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(book, row, col));
      if (kind && IsFormulaKind(*kind)) {
        QString error;
        const QString expanded = ExpandFormula(operation, formula, error, referenceErrors_);
        if (error.isEmpty()) formula = expanded;
        else referenceErrors_ << error;
      }
      TryWriteFormula(book, row, col, formula);
    }
  }
}

// Cells without an id, and cells with neither formula nor value, are skipped. Numeric kinds save
// their number and other kinds their shown text. A formula is saved only after a summation, and a
// cell's work row goes along when it has one.
QString ReportOperation::SaveReportData() {
  const Workbook& book = *book_;
  std::vector<SavedFigure> figures;
  figures.reserve(dataCells_.size());
  for (const DataCell& cell : dataCells_) {
    if (cell.id.isEmpty()) continue;
    const QString formula = book.formula(kFaceSheet, cell.row, cell.col);
    const CellValue value = book.value(kFaceSheet, cell.row, cell.col);
    if (formula.isEmpty() && value.isEmpty()) continue;
    SavedFigure figure;
    figure.cellId = cell.id;
    if (IsNumericKind(cell.kind)) {
      figure.value = AmountFromDouble(book.number(kFaceSheet, cell.row, cell.col));
    } else {
      figure.text = value.toString();
    }
    if (summed_ && !formula.isEmpty()) figure.formula = formula;
    if (const auto row = workRows_.constFind(CellIdKey(cell.id)); row != workRows_.cend()) figure.work = *row;
    figures.push_back(std::move(figure));
  }
  if (Result<> stored = ReplaceStoredFigures(db_, definition_.number, unit_, periodKey(), figures); !stored)
    return stored.error();
  // The counters and modified flags change only once the store has succeeded.
  savedRows_ = static_cast<int>(figures.size());
  modified_ = false;
  book_->setModified(false);
  book_->setSheet(kFaceSheet);
  return {};
}

// After confirmation, the data cells are cleared in the book only; nothing stored changes until
// the next save.
bool ReportOperation::ClearReportData() {
  if (!AskYesNo(QStringLiteral("提示:"), QStringLiteral("您确定要完全清除当前报表的数据吗?"))) return false;
  BulkWrites bulk(*book_);
  for (const DataCell& cell : dataCells_) ClearCell(*book_, cell.row, cell.col);
  book_->setSheet(kFaceSheet);
  return true;
}

}  // namespace kq
