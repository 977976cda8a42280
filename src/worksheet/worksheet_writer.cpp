/*
 * Writes a consolidation worksheet into one sheet of a workbook from a WorksheetContent. Each
 * block of the frame becomes blockWidth_ adjacent columns: item name, row number, one column per
 * member unit, then total, elimination debit and credit, minority interest and consolidated
 * figure. SheetWriter::Write runs in a fixed order. It clears and sizes the sheet, writes the
 * title, then each block's headings and rows, and only then fits columns and sets up printing,
 * both of which read what was written. Progress is counted in cells, so the callback's total is
 * rows times columns.
 */
#include "schema/frame_book.h"
#include "worksheet/worksheet_writer.h"

#include <algorithm>
#include <map>

#include "calc/cell_attribute.h"
#include "operate/consolidation_queries.h"
#include "operate/currency_translation.h"
#include "sheet/column_fit.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

// Twips are 1/20 point, so 290 twips are 14.5 points.
constexpr int kRowHeight = 290;  // twips
// Default width, in twips, that PrepareSheet gives every column.
constexpr int kColWidth = 1080;
constexpr int kTitleRowHeight = 400;
constexpr double kTitlePoints = 20;
// Row 2 stays blank between the title and the unit line.
constexpr int kUnitLineRow = 3;
constexpr int kHeadingRow = 4;
constexpr int kSubHeadingRow = 5;
constexpr int kFirstDataRow = 6;
constexpr int kLastTitleRow = kSubHeadingRow;  // repeated on every printed page
const QString kFigureFormat = QStringLiteral("#,##0.00");
// A 10-point font gives 280 twips per line.
constexpr double kLineHeightPerPoint = 1.4 * 20;  // twips of one text line per point of font

void Rule(Workbook& book, int sheet, const CellRange& range) {
  book.modifyFormat(sheet, range, [](CellFormat& format) {
    const BorderLine thin{BorderStyle::Thin, {}};
    format.borders = {thin, thin, thin, thin};
  });
}

void SetAlignment(Workbook& book, int sheet, const CellRange& range, HAlign align) {
  book.modifyFormat(sheet, range, [align](CellFormat& format) {
    format.hAlign = align;
    format.vAlign = VAlign::Center;
  });
}

class SheetWriter {
 public:
  // cols_ is the number of blocks times the block width. rows_ is the frame's data rows plus
  // kWorksheetExtraRows.
  SheetWriter(Workbook& book, int sheet, const WorksheetContent& content, const WorksheetProgress& progress)
      : book_(book),
        sheet_(sheet),
        content_(content),
        progress_(progress),
        members_(static_cast<int>(content.members.size())),
        blockWidth_(members_ + kBlockExtraCols),
        rows_(content.layout.dataRows() + kWorksheetExtraRows),
        cols_(static_cast<int>(content.layout.blocks.size()) * blockWidth_) {}

  // Block b starts at column b * blockWidth_ + 1, so with a block width of 10 the second block
  // starts at column 11. The final callback reports done equal to total, whatever the row loop
  // counted.
  void Write() {
    PrepareSheet();
    WriteTitle();
    for (size_t block = 0; block < content_.layout.blocks.size(); ++block) {
      const int left = static_cast<int>(block) * blockWidth_ + 1;
      WriteHeadings(content_.layout.blocks[block], left);
      WriteRows(content_.layout.blocks[block], left);
    }
    FitColumns();
    SetUpPrinting();
    if (progress_) progress_(total(), total());
  }

 private:
  int total() const { return rows_ * cols_; }
  int right(int left) const { return left + blockWidth_ - 1; }

  void PrepareSheet() {
    // Appends sheets until the target index exists.
    if (book_.NumSheets() < sheet_) book_.insertSheets(book_.NumSheets() + 1, sheet_ - book_.NumSheets());
    book_.setSheet(sheet_);
    Worksheet& worksheet = book_.worksheet(sheet_);
    const int lastRow = worksheet.LastRow();
    const int lastCol = worksheet.LastCol();
    // The area is first widened to cover both the old content and the new size for the clear. It
    // is then set to exactly rows_ by cols_.
    worksheet.setMaxRow(std::max(rows_, lastRow));
    worksheet.setMaxCol(std::max(cols_, lastCol));
    if (lastRow > 0 && lastCol > 0) book_.clearRange(sheet_, {1, 1, lastRow, lastCol}, ClearMode::All);
    worksheet.setMaxRow(rows_);
    worksheet.setMaxCol(cols_);
    worksheet.setDefaultRowHeight(kRowHeight);
    worksheet.setDefaultColWidth(kColWidth);
    // Custom row heights and column widths go back to the defaults. The loops run over copies,
    // because setRowHeight and setColWidth change the sizes being read.
    for (const auto& [row, height] : std::map<int, int>(worksheet.rowHeights())) worksheet.setRowHeight(row, kRowHeight);
    for (const auto& [col, width] : std::map<int, int>(worksheet.colWidths())) worksheet.setColWidth(col, kColWidth);
    worksheet.setRowHeight(1, kTitleRowHeight);
  }

  void WriteTitle() {
    book_.setText(sheet_, 1, 1, content_.title);
    book_.modifyFormat(sheet_, {1, 1, 1, cols_}, [](CellFormat& format) { format.hAlign = HAlign::CenterAcross; });
    book_.modifyFormat(sheet_, CellRange::cell(1, 1), [](CellFormat& format) { format.font.size = kTitlePoints; });
    book_.setText(sheet_, kUnitLineRow, 1, QStringLiteral("编制单位: ") + content_.unitName);
    // The period text goes in the middle column, (cols_ + 1) / 2, which is column 10 of 20. The
    // money unit goes right-aligned in the last column.
    book_.setText(sheet_, kUnitLineRow, (cols_ + 1) / 2, content_.periodText);
    book_.setText(sheet_, kUnitLineRow, cols_, QStringLiteral("单位: ") + QStringLiteral("元"));
    book_.modifyFormat(sheet_, CellRange::cell(kUnitLineRow, cols_), [](CellFormat& format) { format.hAlign = HAlign::Right; });
  }

  // The item heading comes from the frame's heading row at the block's name column, with a default
  // caption when the block has no such column or the text is empty. Member names go in row 4, and
  // a member's note, if it has one, goes under the name in row 5. The total follows the last
  // member, and WriteFigures relies on the fixed order of the four columns after it.
  void WriteHeadings(const FrameBlock& block, int left) {
    QString name = block.nameCol == 0
                       ? QString()
                       : content_.frame.value(kFaceSheet, content_.layout.headingRow, block.nameCol).toString();
    book_.setText(sheet_, kHeadingRow, left, name.isEmpty() ? QStringLiteral("项目") : name);
    book_.setText(sheet_, kHeadingRow, left + 1, QStringLiteral("行次"));
    for (int member = 0; member < members_; ++member) {
      const MemberUnit& unit = content_.members[static_cast<size_t>(member)];
      book_.setText(sheet_, kHeadingRow, left + 2 + member, unit.name);
      if (const auto note = content_.memberNotes.constFind(unit.code); note != content_.memberNotes.cend())
        book_.setText(sheet_, kSubHeadingRow, left + 2 + member, *note);
    }
    const int total = left + 2 + members_;
    book_.setText(sheet_, kHeadingRow, total, QStringLiteral("合计"));
    book_.setText(sheet_, kHeadingRow, total + 1, QStringLiteral("抵销分录"));
    book_.setText(sheet_, kSubHeadingRow, total + 1, QStringLiteral("借方"));
    book_.setText(sheet_, kSubHeadingRow, total + 2, QStringLiteral("贷方"));
    book_.setText(sheet_, kHeadingRow, total + 3, QStringLiteral("少数股东权益"));
    book_.setText(sheet_, kHeadingRow, total + 4, QStringLiteral("合并数"));
    const CellRange headings{kHeadingRow, left, kSubHeadingRow, right(left)};
    Rule(book_, sheet_, headings);
    SetAlignment(book_, sheet_, headings, HAlign::Center);
    // Unit names are long: they wrap inside their column rather than widen it to one line.
    if (members_ > 0) {
      book_.modifyFormat(sheet_, {kHeadingRow, left + 2, kHeadingRow, left + 1 + members_},
                         [](CellFormat& format) { format.wrapText = true; });
    }
    // "抵销分录" reads across its two columns: no rule between them on its row.
    SetAlignment(book_, sheet_, {kHeadingRow, total + 1, kHeadingRow, total + 2}, HAlign::CenterAcross);
    book_.modifyFormat(sheet_, CellRange::cell(kHeadingRow, total + 1),
                       [](CellFormat& format) { format.borders.right = {}; });
    book_.modifyFormat(sheet_, CellRange::cell(kHeadingRow, total + 2),
                       [](CellFormat& format) { format.borders.left = {}; });
  }

  void CopyFrameCell(int frameRow, int frameCol, int row, int col) {
    // A frame column of 0 means the block lacks that column, so the cell stays empty.
    if (frameCol == 0) return;
    book_.setValue(sheet_, row, col, content_.frame.value(kFaceSheet, frameRow, frameCol));
    book_.setFormat(sheet_, row, col, content_.frame.format(kFaceSheet, frameRow, frameCol));
  }

  // Frame rows firstRow to lastRow map to sheet rows from kFirstDataRow on, so firstRow + 2 lands
  // on row 8. Every figure column takes the item cell's frame format with the figure number
  // format, even where no figure is written. Progress advances by one block width per row.
  void WriteRows(const FrameBlock& block, int left) {
    const FrameLayout& layout = content_.layout;
    for (int frameRow = layout.firstRow; frameRow <= layout.lastRow; ++frameRow) {
      const int row = kFirstDataRow + frameRow - layout.firstRow;
      CopyFrameCell(frameRow, block.nameCol, row, left);
      CopyFrameCell(frameRow, block.rowNumberCol, row, left + 1);
      CellFormat figureFormat = content_.frame.format(kFaceSheet, frameRow, block.itemCol);
      figureFormat.numberFormat = kFigureFormat;
      for (int col = left + 2; col <= right(left); ++col) book_.setFormat(sheet_, row, col, figureFormat);
      WriteFigures(CellAttributeAt(content_.frame, frameRow, block.itemCol), row, left);
      done_ += blockWidth_;
      if (progress_) progress_(done_, total());
    }
    Rule(book_, sheet_, {kFirstDataRow, left, kFirstDataRow + layout.dataRows() - 1, right(left)});
  }

  // The item cell's attribute names the consolidated cell. Without one, or without a base cell for
  // it, the row keeps only its labels. Zero figures are left blank. A member with a note takes its
  // translated figure; every other member takes its base-report figure.
  void WriteFigures(const QString& record, int row, int left) {
    const QString cell = CellIdKey(CellIdOf(record));
    const auto baseCell = content_.baseCells.constFind(cell);
    if (cell.isEmpty() || baseCell == content_.baseCells.constEnd()) return;
    auto put = [&](int col, Amount amount) {
      if (amount != 0) book_.setNumber(sheet_, row, col, AmountToDouble(amount));
    };
    for (int member = 0; member < members_; ++member) {
      const QString& code = content_.members[static_cast<size_t>(member)].code;
      put(left + 2 + member, content_.memberNotes.contains(code)
                                 ? content_.translatedFigures.value(TranslatedFigureKey(code, *baseCell), 0)
                                 : content_.memberFigures.figure(code, *baseCell));
    }
    const ConsolidatedFigure figure = content_.consolidated.value(cell);
    const int total = left + 2 + members_;
    put(total, figure.summed);
    // A minority-marked row puts the debit, or the credit when the debit is 0, in the minority
    // column and leaves both elimination columns empty.
    if (HasMinorityMark(record)) {
      put(total + 3, figure.debit != 0 ? figure.debit : figure.credit);
    } else {
      put(total + 1, figure.debit);
      put(total + 2, figure.credit);
    }
    put(total + 4, figure.value);
  }

  // Every column as wide as its widest label or figure; a unit's column at least half its
  // name, which then wraps onto a second heading line.
  void FitColumns() {
    // Fitting starts at the heading row, so the title and unit line do not widen any column.
    FitColumnsToContent(book_, sheet_, kHeadingRow, rows_, 1, cols_);
    Worksheet& worksheet = book_.worksheet(sheet_);
    bool wrapped = false;
    for (int left = 1; left <= cols_; left += blockWidth_) {
      for (int col = left + 2; col < left + 2 + members_; ++col) {
        const double points = book_.format(sheet_, kHeadingRow, col).font.size;
        const QString name = book_.value(sheet_, kHeadingRow, col).toString();
        const int oneLine = TextWidthTwips(name, points);
        if (oneLine <= worksheet.colWidth(col)) continue;
        // A name wider than its fitted column gets at least the width of its first half, rounded
        // up, so a 7-character name is measured on its first 4 characters.
        worksheet.setColWidth(col, std::max(worksheet.colWidth(col), TextWidthTwips(name.left((name.size() + 1) / 2), points)));
        wrapped = true;
      }
    }
    if (wrapped) {
      const double points = book_.format(sheet_, kHeadingRow, 1).font.size;
      // Two lines of the heading font plus a quarter of a row height. At 10 points that is 2 × 10
      // × 28 + 72 = 632 twips.
      worksheet.setRowHeight(kHeadingRow, static_cast<int>(2 * points * kLineHeightPerPoint) + kRowHeight / 4);
    }
  }

  // Printed landscape, one block across each page width, the title and heading rows on
  // every page.
  void SetUpPrinting() {
    Worksheet& worksheet = book_.worksheet(sheet_);
    PrintSettings print;
    // Rows 1 to kLastTitleRow repeat across all columns; with kLastTitleRow = 5 this gives
    // "$A$1:$IV$5".
    print.printTitles = QStringLiteral("$A$1:$IV$%1").arg(kLastTitleRow);
    print.page.orientation = PageOrientation::Landscape;
    print.page.fitToPages = true;
    // The fit is as many pages wide as there are blocks, with a column break before each block
    // after the first.
    print.page.fitPagesWide = static_cast<int>(content_.layout.blocks.size());
    print.page.fitPagesTall = 0;
    for (int left = 1 + blockWidth_; left <= cols_; left += blockWidth_) print.colBreaks.push_back(left);
    worksheet.setPrintSettings(print);
  }

  // book_, content_ and progress_ are references, so the writer must not outlive the call that
  // created it.
  Workbook& book_;
  int sheet_;
  const WorksheetContent& content_;
  const WorksheetProgress& progress_;
  int members_;
  int blockWidth_;
  int rows_;
  int cols_;
  // Cells counted for progress so far, one block width per written row.
  int done_ = 0;
};

}  // namespace

// After writing, cell A1 is selected and the sheet is given sheetName, replacing any earlier name.
void WriteWorksheet(Workbook& book, int sheet, const QString& sheetName, const WorksheetContent& content,
                    const WorksheetProgress& progress) {
  SheetWriter(book, sheet, content, progress).Write();
  book.selectRange(1, 1, 1, 1);
  book.setSheetName(sheet, sheetName);
}

}  // namespace kq
