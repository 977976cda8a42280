/*
 * Writes the whole demo group into the database in one transaction. It first deletes every row an
 * earlier run wrote, then writes units, group members, holding ratios, the system year and the
 * category. Next come the two base reports with their frames, cells and every member's monthly
 * data, then the consolidated balance sheet with its cells and items, and finally the elimination
 * vouchers and two voucher templates. Each step runs through Statement, which turns any SQL
 * failure into a WriteError. CreateDemoGroup catches that error and returns it as a Failure.
 */
#include "demo/demo_group.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "demo/demo_faces.h"
#include "demo/demo_figures.h"
#include "demo/demo_frames.h"
#include "env/database.h"
#include "schema/period.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq::demo {
namespace {

struct WriteError : std::runtime_error {
  explicit WriteError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// One prepared statement run many times with bound values; a failure throws WriteError.
class Statement {
 public:
  Statement(QSqlDatabase db, const QString& sql) : query_(db), sql_(sql) {
    // A failed prepare throws right away, so run never executes an unprepared query.
    if (!query_.prepare(sql)) Fail();
  }
  void run(const QVariantList& values) {
    // Values bind by position, so the list must match the statement's placeholders in order.
    for (int i = 0; i < values.size(); ++i) query_.bindValue(i, values[i]);
    if (!query_.exec()) Fail();
  }

 private:
  [[noreturn]] void Fail() { throw WriteError(sql_ + ": " + query_.lastError().text()); }
  QSqlQuery query_;
  QString sql_;
};

// A one-off statement for SQL that runs only once.
void Run(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) { Statement(db, sql).run(values); }

// Amounts are bound as decimal text so that no binary fraction reaches the numeric columns.
QString AmountText(Cents cents) {
  const QString sign = cents < 0 ? QStringLiteral("-") : QString();
  const qint64 magnitude = std::llabs(cents);
  // The result always has two decimals, e.g. -1234 gives "-12.34" and 5 gives "0.05".
  return sign + QString::number(magnitude / 100) + "." + QString::number(magnitude % 100).rightJustified(2, u'0');
}

const QString kCategory = QStringLiteral("01");
const QString kMonthly = QStringLiteral("Y");

// For example, 3 gives "?,?,?".
QString Placeholders(qsizetype count) {
  QStringList marks;
  for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(u',');
}

// Removes what a previous run wrote, so a rerun inserts no duplicates. TBB_SYS is emptied
// entirely, not only the demo rows.
void DeleteDemoRows(QSqlDatabase db) {
  QVariantList codes;
  for (const DemoUnit& unit : DemoUnits()) codes << unit.code;
  Run(db, "DELETE FROM TBB_DW WHERE FDW_NO IN (" + Placeholders(codes.size()) + ")", codes);
  Run(db, "DELETE FROM TBB_DWFZ WHERE FDW_ZNO = ?", {kSegmentGroup});
  Run(db, "DELETE FROM TBB_SYS");
  Run(db, "DELETE FROM TBB_KIND WHERE FKIND_NO = ?", {kCategory});
  Run(db, "DELETE FROM TBB_ZCBL WHERE FHDW_NO = ?", {kParentUnit});
  for (const QString& report : {kDemoBalanceSheet, kDemoIncomeStatement}) {
    for (const char* table : {"TBB_DBF", "TBB_CELL", "TBB_DATA"}) {
      Run(db, QStringLiteral("DELETE FROM %1 WHERE FBB_NO = ?").arg(table), {report});
    }
  }
  for (const char* table : {"TBB_HDBF", "TBB_HCELL", "TBB_ITEM", "TBB_HDATA", "TBB_DXPZ", "TBB_PZMB"}) {
    Run(db, QStringLiteral("DELETE FROM %1 WHERE FHBB_NO = ?").arg(table), {kDemoConsolidatedReport});
  }
}

void WriteUnits(QSqlDatabase db, DemoSummary& summary) {
  Statement unit(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG, FDW_DATA) VALUES (?, ?, ?, ?)");
  for (const DemoUnit& demoUnit : DemoUnits()) unit.run({demoUnit.code, demoUnit.name, demoUnit.tag, QString()});
  // The count is the length of the unit list, since every unit is inserted.
  summary.units = static_cast<int>(DemoUnits().size());
  Statement member(db, "INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES (?, ?)");
  for (const QString& code : SegmentMembers()) member.run({kSegmentGroup, code});
  Statement ratio(db, "INSERT INTO TBB_ZCBL (FHDW_NO, FHDW_ZNO, FBL_ZCBL) VALUES (?, ?, ?)");
  // Each holding's ratio is stored against the consolidating unit, not against the parent's own
  // books.
  for (const Holding& holding : DemoHoldings()) ratio.run({kParentUnit, holding.subsidiary, holding.percent});
  // The system year is the demo year, closing on 31 December and marked as not yet at year end.
  Run(db, "INSERT INTO TBB_SYS (FSYS_YEAR, FSYS_MON, FSYS_DAY, FSYS_YEAREND) VALUES (?, 12, 31, 'N')", {kDemoYear});
  Run(db, "INSERT INTO TBB_KIND (FKIND_NO, FKIND_NAME) VALUES (?, ?)", {kCategory, QStringLiteral("财务报表")});
}

QString NumberFormatOf(QChar kind) {
  return kind == u'B' || kind == u'C' ? QStringLiteral("#,##0.00") : QStringLiteral("General");
}

void WriteBaseReport(QSqlDatabase db, const QString& report, const QString& name, const ReportFace& face,
                     const Workbook& frame) {
  // The frame is stored as bytes alongside the face's row and column counts.
  Run(db,
      "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_TYPE, FBB_DKIND, FBB_RCOU, FBB_CCOU, FBB_KINDS, FBB_FRAME) "
      "VALUES (?, ?, 'Q', ?, ?, ?, ?, ?)",
      {report, name, kMonthly, face.rowCount, face.colCount, kCategory, SaveFrameToBytes(frame)});
  Statement cell(db,
                 "INSERT INTO TBB_CELL (FBB_NO, FCELL_ID, FCELL_RNO, FCELL_CNO, FCELL_KIND, FCELL_QSM) "
                 "VALUES (?, ?, ?, ?, ?, ?)");
  for (const FaceCell& faceCell : face.cells) {
    // Every face cell gets a row, labels and row numbers included, keyed by the id its attribute
    // record holds.
    cell.run({report, CellIdAt(frame, {faceCell.row, faceCell.col}), faceCell.row, faceCell.col,
              QString(faceCell.kind), CellAddress(faceCell.row, faceCell.col)});
  }
}

// Writes one member's inputs into the frame (column i of a line from columns[i]) and stores
// every numeric cell as the frame computes it, so totals always match the face's formulas.
void WriteFigures(Statement& data, const QString& report, const ReportFace& face, Workbook& frame,
                  const QString& unit, int month, const std::vector<const QHash<QString, Cents>*>& columns,
                  DemoSummary& summary) {
  // Each call rewrites every input value cell, and a label missing from the column's hash becomes
  // 0. The shared frame therefore carries nothing over from the previous unit or month.
  for (auto line = face.valueCells.cbegin(); line != face.valueCells.cend(); ++line) {
    // The balance sheet passes one column and the income statement two, the month and the year so
    // far. A line's extra value cells beyond those are left as they are.
    for (size_t i = 0; i < line->size() && i < columns.size(); ++i) {
      const CellPos& cell = (*line)[i];
      if (!frame.hasFormula(1, cell.row, cell.col)) {
        frame.setNumber(1, cell.row, cell.col, static_cast<double>(columns[i]->value(line.key(), 0)) / 100.0);
      }
    }
  }
  for (const FaceCell& cell : face.cells) {
    if (cell.kind != u'B' && cell.kind != u'C') continue;
    // Cents are recovered by rounding, so 1234.5 × 100 becomes 123450 even when the double is
    // slightly off.
    const Cents value = std::llround(frame.number(1, cell.row, cell.col) * 100.0);
    // The day is stored as 0.
    data.run({report, CellIdAt(frame, {cell.row, cell.col}), unit, kDemoYear, month, 0, AmountText(value)});
    ++summary.dataRows;
  }
}

std::vector<CheckFormula> BalanceSheetChecks(const QString& report, const ReportFace& face) {
  // Turns a line label into its cell address. An unknown label throws std::out_of_range from
  // valueCell.
  const auto at = [&face](const QString& label) {
    const CellPos cell = face.valueCell(label);
    return CellAddress(cell.row, cell.col);
  };
  // Wraps cell addresses as JH(report,cells), using the report passed in, so the same checks serve
  // the base and the consolidated report.
  const auto jh = [&report](const QString& cells) { return "JH(" + report + "," + cells + ")"; };
  return {
      {QStringLiteral("资产负债平衡"), jh(at(bs::kTotalAssets)), "=", jh(at(bs::kTotalLiabilitiesAndEquity))},
      {QStringLiteral("流动资产合计"), jh(at(QStringLiteral("流动资产合计"))), "=",
       jh(QStringList{at(bs::kCash), at(bs::kReceivables), at(bs::kOtherReceivables), at(bs::kInventory)}.join('+'))},
      {QStringLiteral("所有者权益合计"), jh(at(bs::kTotalEquity)), "=",
       jh(QStringList{at(bs::kCapital), at(bs::kCapitalReserve), at(bs::kSurplusReserve), at(bs::kRetainedEarnings),
                      at(bs::kMinorityInterest)}
              .join('+'))},
      {QStringLiteral("少数股东权益不为负"), jh(at(bs::kMinorityInterest)), ">=", "0"},
  };
}

std::vector<CheckFormula> IncomeStatementChecks(const ReportFace& face) {
  const auto jh = [&face](const QString& label) {
    const CellPos cell = face.valueCell(label);
    return "JH(" + kDemoIncomeStatement + "," + CellAddress(cell.row, cell.col) + ")";
  };
  // A single check: net profit must equal profit before tax minus income tax.
  return {{QStringLiteral("净利润"), jh(is::kNetProfit), "=", jh(is::kProfitBeforeTax) + "-" + jh(is::kIncomeTax)}};
}

void WriteBaseReports(QSqlDatabase db, const DemoFigures& figures, DemoSummary& summary) {
  const ReportFace balanceFace = BalanceSheetFace(QStringLiteral("资产负债表"));
  const ReportFace incomeFace = IncomeStatementFace(QStringLiteral("利润表"));
  // Each base frame is built once and reused for every unit and month. WriteFigures overwrites its
  // inputs on each call.
  auto balanceFrame =
      BuildFrame(balanceFace, FrameCategory::Base, BalanceSheetChecks(kDemoBalanceSheet, balanceFace));
  auto incomeFrame = BuildFrame(incomeFace, FrameCategory::Base, IncomeStatementChecks(incomeFace));
  WriteBaseReport(db, kDemoBalanceSheet, QStringLiteral("资产负债表"), balanceFace, *balanceFrame);
  WriteBaseReport(db, kDemoIncomeStatement, QStringLiteral("利润表"), incomeFace, *incomeFrame);
  summary.reports += 2;

  Statement data(db,
                 "INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (const QString& unit : ReportingUnits()) {
    // This copies the unit's twelve months. A unit missing from the hash would give empty months
    // and so all-zero inputs.
    const std::array<MonthFigures, 12> months = figures.units.value(unit);
    for (int month = 1; month <= 12; ++month) {
      const MonthFigures& month_figures = months[month - 1];
      WriteFigures(data, kDemoBalanceSheet, balanceFace, *balanceFrame, unit, month, {&month_figures.balance},
                   summary);
      WriteFigures(data, kDemoIncomeStatement, incomeFace, *incomeFrame, unit, month,
                   {&month_figures.incomeMonth, &month_figures.incomeYear}, summary);
    }
  }
}

// Elimination modes of the lines the vouchers post to; every other data cell is a plain item.
QString ItemMode(const QString& label) {
  // The asset lines the vouchers post to get mode "1".
  for (const QString& asset : {bs::kReceivables, bs::kOtherReceivables, bs::kInvestments}) {
    if (label == asset) return QStringLiteral("1");  // 加借减贷
  }
  // The claim and equity lines they post to get mode "2".
  for (const QString& claim : {bs::kPayables, bs::kOtherPayables, bs::kCapital, bs::kCapitalReserve,
                               bs::kSurplusReserve, bs::kRetainedEarnings, bs::kMinorityInterest}) {
    if (label == claim) return QStringLiteral("2");  // 加贷减借
  }
  return QStringLiteral("0");
}

// A linear search over all value cells. A cell that belongs to no line gives an empty label, and
// so mode "0".
QString LabelOf(const ReportFace& face, const CellPos& cell) {
  for (auto line = face.valueCells.cbegin(); line != face.valueCells.cend(); ++line) {
    for (const CellPos& position : *line) {
      if (position == cell) return line.key();
    }
  }
  return {};
}

std::unique_ptr<Workbook> ConsolidatedFrame(const ReportFace& face) {
  auto frame = BuildFrame(face, FrameCategory::Consolidated, BalanceSheetChecks(kDemoConsolidatedReport, face));
  const auto term = [&](const QString& label) { return BalanceTerm(*frame, face, label); };
  // Three balance formulas, one for each kind of voucher: receivables against payables, other
  // receivables against other payables, and the investment against the subsidiary's equity lines
  // plus minority interest.
  SetBalanceFormulas(*frame, {
                                 {term(bs::kReceivables), term(bs::kPayables)},
                                 {term(bs::kOtherReceivables), term(bs::kOtherPayables)},
                                 {term(bs::kInvestments), term(bs::kCapital) + "+" + term(bs::kCapitalReserve) + "+" +
                                                              term(bs::kSurplusReserve) + "+" +
                                                              term(bs::kRetainedEarnings) + "+" +
                                                              term(bs::kMinorityInterest)},
                             });
  // The minority interest cell is marked in the record so the frame treats it as the
  // minority-interest item.
  MarkMinorityItem(*frame, face.valueCell(bs::kMinorityInterest));
  return frame;
}

void WriteConsolidatedReport(QSqlDatabase db, const ReportFace& face, const Workbook& frame, DemoSummary& summary) {
  const QString name = QStringLiteral("合并资产负债表");
  Run(db,
      "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_KINDS, "
      "FHBB_FRAME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {kDemoConsolidatedReport, kDemoBalanceSheet, name, kParentUnit, kMonthly, face.rowCount, face.colCount,
       kCategory, SaveFrameToBytes(frame)});
  ++summary.reports;
  Statement cell(db,
                 "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_QSM, FHCELL_NAME, "
                 "FHCELL_SBM, FHCELL_KIND, FCELL_NFMT) VALUES (?, ?, ?, ?, ?, '', '', ?, ?)");
  Statement item(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES (?, ?, ?, ?)");
  for (const FaceCell& faceCell : face.cells) {
    const QString id = CellIdAt(frame, {faceCell.row, faceCell.col});
    // Every face cell gets an HCELL row. Only totals and inputs get an item below.
    cell.run({id, kDemoConsolidatedReport, faceCell.row, faceCell.col, CellAddress(faceCell.row, faceCell.col),
              QString(faceCell.kind), NumberFormatOf(faceCell.kind)});
    if (faceCell.kind != u'B' && faceCell.kind != u'C') continue;
    // The consolidated face is the base face, so a cell keeps its id in both.
    item.run({kDemoConsolidatedReport, id, id, ItemMode(LabelOf(face, {faceCell.row, faceCell.col}))});
    ++summary.items;
  }
}

// The highest serial of each voucher month ("yymm") among the vouchers already stored, so
// the demo's vouchers never take a number another report's voucher holds.
QHash<QString, int> LastVoucherSerials(QSqlDatabase db) {
  // This runs after DeleteDemoRows, so only other reports' vouchers count towards the serials.
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("SELECT FPZ_NO FROM TBB_DXPZ"))) throw WriteError(query.lastError().text());
  QHash<QString, int> serials;
  while (query.next()) {
    const QString number = query.value(0).toString().trimmed();
    int& serial = serials[number.left(4)];
    // The first four characters are the month key and the next three the serial, e.g. "2503007"
    // gives key "2503" with 7. A non-numeric serial counts as 0.
    serial = std::max(serial, number.mid(4, 3).toInt());
  }
  return serials;
}

void WriteVouchers(QSqlDatabase db, const DemoFigures& figures, const Workbook& frame, const ReportFace& face,
                   DemoSummary& summary) {
  QHash<QString, int> serials = LastVoucherSerials(db);
  Statement line(db,
                 "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, "
                 "FPZ_YEAR, FPZ_MON, FPZ_DAY, FPZ_USED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
  for (int month = 1; month <= 12; ++month) {
    // The first of the month plus one month minus one day gives the month's last day, e.g. 28
    // February in a common year.
    const QDate date = QDate(kDemoYear, month, 1).addMonths(1).addDays(-1);
    const PeriodKey parts = PeriodKeyOf(date, QStringLiteral("R"));  // a monthly report's lines keep the day
    const QString prefix = date.toString(QStringLiteral("yyMM"));
    for (const Voucher& voucher : figures.vouchers[month - 1]) {
      // Serials continue after the highest stored one and are padded to three digits, e.g. 7
      // becomes "007".
      const QString number = prefix + QString::number(++serials[prefix]).rightJustified(3, u'0');
      int lineNumber = 0;
      for (const VoucherLine& entry : voucher.lines) {
        // Line numbers restart at 1 for each voucher. The direction is "1" for a debit and "2" for
        // a credit.
        line.run({number, QString::number(++lineNumber), kDemoConsolidatedReport,
                  CellIdAt(frame, face.valueCell(entry.label)), entry.unit, AmountText(entry.amount),
                  voucher.description, entry.debit ? QStringLiteral("1") : QStringLiteral("2"), parts.year,
                  parts.month, parts.day});
        ++summary.voucherLines;
      }
      ++summary.vouchers;
    }
  }
}

void WriteTemplates(QSqlDatabase db, const Workbook& frame, const ReportFace& face) {
  Statement line(db,
                 "INSERT INTO TBB_PZMB (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FPZ_DESC, FPZ_FX) "
                 "VALUES (?, ?, ?, ?, ?, ?)");
  // Two templates, each with the debit line first and the credit line second.
  const struct {
    const char* number;
    QString description, debit, credit;
  } templates[] = {{"MB01", QStringLiteral("内部往来抵销"), bs::kPayables, bs::kReceivables},
                   {"MB02", QStringLiteral("内部借款抵销"), bs::kOtherPayables, bs::kOtherReceivables}};
  for (const auto& entry : templates) {
    line.run({entry.number, "1", kDemoConsolidatedReport, CellIdAt(frame, face.valueCell(entry.debit)),
              entry.description, "1"});
    line.run({entry.number, "2", kDemoConsolidatedReport, CellIdAt(frame, face.valueCell(entry.credit)),
              entry.description, "2"});
  }
}

}  // namespace

Result<> CreateDemoGroup(QSqlDatabase db, DemoSummary& summary) {
  // The summary is reset first, so on failure it holds only the counts made before the error.
  summary = {};
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  try {
    DeleteDemoRows(db);
    WriteUnits(db, summary);
    const DemoFigures figures = ComputeDemoFigures();
    WriteBaseReports(db, figures, summary);
    // The consolidated frame is built from a fresh balance sheet face with the consolidated title.
    const ReportFace face = BalanceSheetFace(QStringLiteral("合并资产负债表"));
    const auto frame = ConsolidatedFrame(face);
    WriteConsolidatedReport(db, face, *frame, summary);
    // Vouchers and templates look up their cells through this consolidated frame, so they must
    // come after it is built.
    WriteVouchers(db, figures, *frame, face, summary);
    WriteTemplates(db, *frame, face);
  } catch (const WriteError& error) {
    return Failure(QString::fromStdString(error.what()));
  }
  // Reached only when every write succeeded. A failed commit is reported as a Failure.
  if (!transaction.commit()) return Failure(QStringLiteral("the demo rows could not be committed"));
  return {};
}

}  // namespace kq::demo
