/*
 * Lays out one voucher on sheet 1 of a book for printing. FillPrintBook clears and resets a block
 * large enough for both the old content and the new layout. It then writes the title, description
 * and number rows, the heading on row 4, one row per line, two total rows and a signature row.
 * Formats go on in a fixed order: the plain font everywhere, rules from the heading to the totals,
 * right alignment on amounts and total labels, and last the heading's grey fill. The heading
 * format is built from the ruled one, so it keeps the borders.
 */
#include "vouchers/voucher_print.h"

#include <QColor>
#include <algorithm>

#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {
namespace {

constexpr int kColumns = 6;
constexpr int kHeadingRow = 4;
constexpr int kAmountColumn = 5;

CellFormat PlainFormat() {
  CellFormat format;
  format.font.name = QStringLiteral("宋体");
  return format;
}

void Rule(CellFormat& format) {
  const BorderLine thin{BorderStyle::Thin, QColor()};
  format.borders = {thin, thin, thin, thin};
}

}  // namespace

void FillPrintBook(Workbook& book, const QString& voucherNumber, const QString& description,
                   const std::vector<PrintedLine>& lines, const PrintedTotals& totals) {
  // Rows follow from the line count. With 3 lines the lines are rows 5 to 7, the totals are rows 8
  // and 9 (lastRow), and the signature is row 11, which leaves row 10 empty.
  const int lastLineRow = static_cast<int>(lines.size()) + kHeadingRow;
  const int lastRow = lastLineRow + 2;  // the debit and credit totals
  const int signatureRow = lastRow + 2;
  Worksheet& sheet = book.worksheet(1);
  // The clear also reaches the sheet's current last row and column, so a longer voucher laid out
  // earlier leaves nothing behind.
  book.clearRange(1, CellRange{1, 1, std::max(sheet.LastRow(), signatureRow), std::max(sheet.LastCol(), kColumns)},
                  ClearMode::All);
  book.setRangeFormat(1, CellRange{1, 1, signatureRow, kColumns}, PlainFormat());
  for (int column = 1; column <= kColumns; ++column) sheet.setColWidth(column, 2000);
  sheet.setRowHeight(1, 480);
  sheet.setRowHeight(2, 580);

  book.setText(1, 2, 1, QStringLiteral("抵销凭证"));
  CellFormat title = PlainFormat();
  title.font.name = QStringLiteral("幼圆");
  title.font.size = 16;
  title.font.bold = true;
  title.hAlign = HAlign::CenterAcross;
  book.setRangeFormat(1, CellRange{2, 1, 2, kColumns}, title);

  book.setText(1, 3, 1, QStringLiteral("凭证摘要："));
  // Column 1 is widened to at least 3120 for the description label, and column 5 then takes that
  // same width for the number label.
  sheet.setColWidth(1, std::max(sheet.colWidth(1), 3120));
  book.setText(1, 3, 2, description);
  book.setText(1, 3, 5, QStringLiteral("凭证编号："));
  sheet.setColWidth(5, sheet.colWidth(1));
  book.setText(1, 3, 6, u'[' + voucherNumber + u']');

  const QStringList heading = {QStringLiteral("凭证方向"), QStringLiteral("合并报表编号"),
                               QStringLiteral("合并单元汉字项目"), QStringLiteral("单位编号"),
                               QStringLiteral("金额"), QStringLiteral("凭证时间")};
  for (int column = 1; column <= kColumns; ++column) book.setText(1, kHeadingRow, column, heading[column - 1]);
  int row = kHeadingRow;
  for (const PrintedLine& line : lines) {
    ++row;
    const QStringList cells = {line.directionText, line.report, line.caption, line.unit, line.amountText,
                               line.periodText};
    for (int column = 1; column <= kColumns; ++column) book.setText(1, row, column, cells[column - 1]);
  }

  // The total labels sit in the column left of the amounts and are right-aligned below, so they
  // read against the figures.
  book.setText(1, lastLineRow + 1, kAmountColumn - 1, QStringLiteral("借方合计："));
  book.setText(1, lastLineRow + 1, kAmountColumn, totals.debitText);
  book.setText(1, lastLineRow + 2, kAmountColumn - 1, QStringLiteral("贷方合计："));
  book.setText(1, lastLineRow + 2, kAmountColumn, totals.creditText);
  book.setText(1, signatureRow, 1, QStringLiteral("制单："));
  book.setText(1, signatureRow, 3, QStringLiteral("审核："));
  book.setText(1, signatureRow, kAmountColumn, QStringLiteral("记账："));

  CellFormat ruled = PlainFormat();
  Rule(ruled);
  book.setRangeFormat(1, CellRange{kHeadingRow, 1, lastRow, kColumns}, ruled);
  // Right alignment starts below the heading, so the heading captions keep the centring the
  // heading format gives them.
  book.modifyFormat(1, CellRange{kHeadingRow + 1, kAmountColumn, lastRow, kAmountColumn},
                    [](CellFormat& format) { format.hAlign = HAlign::Right; });
  book.modifyFormat(1, CellRange{lastLineRow + 1, kAmountColumn - 1, lastRow, kAmountColumn - 1},
                    [](CellFormat& format) { format.hAlign = HAlign::Right; });
  CellFormat headingFormat = ruled;
  headingFormat.hAlign = HAlign::Center;
  headingFormat.fill = {1, QColor(192, 192, 192), QColor()};
  book.setRangeFormat(1, CellRange{kHeadingRow, 1, kHeadingRow, kColumns}, headingFormat);
  for (int r = kHeadingRow; r <= lastRow; ++r) {
    sheet.setRowHeight(r, 350);
    for (int column = 1; column <= kColumns; ++column) {
      // Each column grows to fit its longest entry from the heading to the totals. A 5-character
      // entry wants 5*272+400 = 1760, so a column already at 2000 keeps its width; widths only
      // ever grow here.
      const int wanted = static_cast<int>(book.entry(1, r, column).size()) * 272 + 400;
      if (sheet.colWidth(column) < wanted) sheet.setColWidth(column, wanted);
    }
  }
  sheet.setRowHeight(signatureRow, 480);
  PrintSettings print = sheet.printSettings();
  print.printTitles = QStringLiteral("$A$1:$V$1");
  // One page wide and one page tall puts the whole voucher on a single page whatever its line
  // count.
  print.page.fitToPages = true;
  print.page.fitPagesWide = 1;
  print.page.fitPagesTall = 1;
  sheet.setPrintSettings(print);
}

}  // namespace kq
