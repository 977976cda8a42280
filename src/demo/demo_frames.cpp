/*
 * Builds the frame workbook of a report face and edits it afterwards. BuildFrame writes each face
 * cell's entry and a new attribute record, then formats the face, lists the check formulas and
 * sets the frame's defined names. CellIdAt, BalanceTerm, SetBalanceFormulas and MarkMinorityItem
 * all work on an already built frame. They read or rewrite the attribute records that BuildFrame
 * stored for each cell.
 */
#include "demo/demo_frames.h"

#include "calc/cell_attribute.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"

namespace kq::demo {
namespace {

const QString kBalanceSheetName = QStringLiteral("SHEET_BALANCE");

// Wraps text in double quotes, e.g. 0 becomes "0" with the quotes included.
QString Quoted(const QString& text) { return "\"" + text + "\""; }

void WriteFace(Workbook& book, const ReportFace& face) {
  for (const FaceCell& cell : face.cells) {
    // Inputs have an empty entry, so they get only an attribute record.
    if (!cell.entry.isEmpty()) book.setEntry(kFaceSheet, cell.row, cell.col, cell.entry);
    const QString record = NewCellAttribute(book, CellAddress(cell.row, cell.col));
    const auto kind = CellKindFromCode(cell.kind);
    // An unknown kind code leaves the new record as NewCellAttribute made it.
    book.setText(kAttributeSheet, cell.row, cell.col, kind ? WithCellKind(record, *kind) : record);
  }
}

void FormatFace(Workbook& book, const ReportFace& face) {
  // The bordered table starts at row 3. Rows 1 and 2, the title and the line under it, get no
  // borders.
  const CellRange table{3, 1, face.rowCount, face.colCount};
  // Later calls change only the fields their lambdas set, so the title's 16-point size overrides
  // the 10 points set for the whole face.
  book.modifyFormat(kFaceSheet, {1, 1, face.rowCount, face.colCount}, [](CellFormat& format) {
    format.font.size = 10;
    format.vAlign = VAlign::Center;
  });
  book.modifyFormat(kFaceSheet, {1, 1, 1, face.colCount}, [](CellFormat& format) {
    format.font.size = 16;
    format.font.bold = true;
    format.hAlign = HAlign::CenterAcross;
  });
  book.modifyFormat(kFaceSheet, table, [](CellFormat& format) {
    const BorderLine thin{BorderStyle::Thin, {}};
    format.borders = {thin, thin, thin, thin};
  });
  book.modifyFormat(kFaceSheet, {3, 1, 3, face.colCount}, [](CellFormat& format) {
    format.font.bold = true;
    format.hAlign = HAlign::Center;
  });
  // Row numbers are centred. Totals and inputs get two decimals, and only totals are bold.
  for (const FaceCell& cell : face.cells) {
    if (cell.kind == u'2') {
      book.modifyFormat(kFaceSheet, {cell.row, cell.col, cell.row, cell.col},
                        [](CellFormat& format) { format.hAlign = HAlign::Center; });
    } else if (cell.kind == u'B' || cell.kind == u'C') {
      book.modifyFormat(kFaceSheet, {cell.row, cell.col, cell.row, cell.col},
                        [&cell](CellFormat& format) {
                          format.numberFormat = QStringLiteral("#,##0.00");
                          format.font.bold = cell.kind == u'B';
                        });
    }
  }
  Worksheet& sheet = book.worksheet(kFaceSheet);
  // The first width belongs to column 1.
  for (size_t col = 0; col < face.columnWidths.size(); ++col) {
    sheet.setColWidth(static_cast<int>(col) + 1, face.columnWidths[col]);
  }
  sheet.setRowHeight(1, 480);
  sheet.setMaxRow(face.rowCount);
  sheet.setMaxCol(face.colCount);
  BookView view = book.view();
  view.ShowGridLines = false;
  book.setView(view);
}

void WriteChecks(Workbook& book, const std::vector<CheckFormula>& checks) {
  // Checks fill rows from 1, and the count is stored as quoted text, e.g. four checks give "4" in
  // quotes.
  int row = 0;
  for (const CheckFormula& check : checks) {
    ++row;
    book.setText(kCheckSheet, row, 1, check.name);
    book.setText(kCheckSheet, row, 2, check.left);
    book.setText(kCheckSheet, row, 3, check.relation);
    book.setText(kCheckSheet, row, 4, check.right);
  }
  book.setDefinedName(QStringLiteral("审核公式"), Quoted(QString::number(row)));
}

}  // namespace

std::unique_ptr<Workbook> BuildFrame(const ReportFace& face, FrameCategory category,
                                    const std::vector<CheckFormula>& checks) {
  auto book = std::make_unique<Workbook>();
  book->insertSheets(2, 2);
  // These three names are set to an unquoted 1, while the names below are stored quoted.
  for (const char* name : {"它表数据", "其它单位", "业务数据"}) book->setDefinedName(QString::fromUtf8(name), "1");
  book->setDefinedName(QStringLiteral("索引号"), Quoted("0"));
  book->setDefinedName(QStringLiteral("报表种类"),
                       Quoted(category == FrameCategory::Consolidated ? QStringLiteral("A") : QStringLiteral("Q")));
  WriteFace(*book, face);
  FormatFace(*book, face);
  WriteChecks(*book, checks);
  if (category == FrameCategory::Consolidated) {
    // The balance sheet is added after the checks are written. Its count stays "0" until
    // SetBalanceFormulas replaces it.
    book->insertSheets(4);
    book->setSheetName(4, kBalanceSheetName);
    book->setDefinedName(QStringLiteral("平衡公式"), Quoted("0"));
  }
  book->setSheet(kFaceSheet);
  // A freshly built frame is marked as unchanged.
  book->setModified(false);
  return book;
}

QString CellIdAt(const Workbook& frame, const CellPos& cell) {
  return CellIdOf(CellAttributeAt(frame, cell.row, cell.col));
}

QString BalanceTerm(const Workbook& frame, const ReportFace& face, const QString& label) {
  return "BLN(" + CellIdAt(frame, face.valueCell(label)) + ")";
}

void SetBalanceFormulas(Workbook& frame, const std::vector<BalanceFormula>& formulas) {
  // The sheet is looked up by name, so only a consolidated frame has one to write to.
  const int sheet = frame.findSheet(kBalanceSheetName);
  int row = 0;
  for (const BalanceFormula& formula : formulas) {
    ++row;
    frame.setText(sheet, row, 2, formula.left);
    frame.setText(sheet, row, 3, formula.right);
  }
  frame.setDefinedName(QStringLiteral("平衡公式"), Quoted(QString::number(row)));
}

void MarkMinorityItem(Workbook& frame, const CellPos& cell) {
  const QString record = CellAttributeAt(frame, cell.row, cell.col);
  // Keeps the first kMarkedAttributeLength − 1 characters, padded with spaces if the record is
  // shorter, then puts "1" in the next position and appends whatever followed that position.
  const QString marked = record.left(kMarkedAttributeLength - 1).leftJustified(kMarkedAttributeLength - 1) + "1" +
                         record.mid(kMarkedAttributeLength);
  frame.setText(kAttributeSheet, cell.row, cell.col, marked);
}

}  // namespace kq::demo
