/*
 * Builds the cell format dialog from page flags and moves a CellFormat in and out of it. setFormat
 * records the starting format and loads its parts into whichever pages exist, and format() lays
 * the pages' values over that start. applyToSelection compares the two and writes only the changed
 * parts to each selected range. Pages that were not created stay null, so every page access is
 * guarded.
 */
#include "sheet/ui/cell_format_dialog.h"

#include "sheet/workbook.h"
#include "sheet/ui/format_pages.h"
#include "sheet/worksheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kq {

namespace {

AlignmentFormat AlignmentOf(const CellFormat& format) {
  return {format.hAlign, format.vAlign, format.wrapText};
}

// A title matches only a single-page flag exactly; any combination, such as Number | Font, gets
// the general title.
QString Caption(CellFormatDialog::Pages pages) {
  if (pages == CellFormatDialog::Font) return QStringLiteral("字体");
  if (pages == CellFormatDialog::Alignment) return QStringLiteral("对齐方式");
  if (pages == CellFormatDialog::Number) return QStringLiteral("单元数字格式");
  if (pages == CellFormatDialog::Border) return QStringLiteral("边框");
  if (pages == CellFormatDialog::Fill) return QStringLiteral("背景颜色");
  return QStringLiteral("设置单元格格式");
}

}  // namespace

CellFormatDialog::CellFormatDialog(Pages pages, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption(pages));
  auto* tabs = new QTabWidget(this);
  if (pages & Number) tabs->addTab(number_ = new NumberFormatPage, QStringLiteral("数字"));
  if (pages & Alignment) tabs->addTab(alignment_ = new AlignmentPage, QStringLiteral("对齐"));
  if (pages & Font) tabs->addTab(font_ = new FontPage, QStringLiteral("字体"));
  if (pages & Border) tabs->addTab(border_ = new BorderPage, QStringLiteral("边框"));
  if (pages & Fill) tabs->addTab(fill_ = new FillPage, QStringLiteral("图案"));
  // With a single page the tab bar is hidden, so only that page's controls show.
  tabs->tabBar()->setVisible(tabs->count() > 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  // Loading a default format gives initial_ and every created page a defined state before a caller
  // sets the real one.
  setFormat(CellFormat{});
}

void CellFormatDialog::setFormat(const CellFormat& format) {
  initial_ = format;
  if (number_) number_->setValue(format.numberFormat);
  if (alignment_) alignment_->setValue(AlignmentOf(format));
  if (font_) font_->setValue(format.font);
  if (border_) border_->setValue(format.borders);
  if (fill_) fill_->setValue(format.fill);
}

CellFormat CellFormatDialog::format() const {
  // Starting from initial_ keeps the parts of pages that are not shown, so a Font-only dialog
  // returns the original number format, alignment, borders and fill.
  CellFormat format = initial_;
  if (number_) format.numberFormat = number_->value();
  if (alignment_) {
    const AlignmentFormat alignment = alignment_->value();
    format.hAlign = alignment.hAlign;
    format.vAlign = alignment.vAlign;
    format.wrapText = alignment.wrapText;
  }
  if (font_) format.font = font_->value();
  if (border_) format.borders = border_->value();
  if (fill_) format.fill = fill_->value();
  return format;
}

void CellFormatDialog::applyToSelection(Workbook& book) const {
  const CellFormat edited = format();
  const bool numberChanged = edited.numberFormat != initial_.numberFormat;
  // Alignment is compared as one unit, so changing only wrapText still writes all three alignment
  // fields to every selected cell.
  const bool alignmentChanged = !(AlignmentOf(edited) == AlignmentOf(initial_));
  const bool fontChanged = !(edited.font == initial_.font);
  const bool fillChanged = !(edited.fill == initial_.fill);
  // With the outline box ticked, borders are applied even when the lines equal the starting ones.
  // Without a border page they never are, which is why border_ is dereferenced below only in that
  // case.
  const bool bordersChanged = border_ && (!(edited.borders == initial_.borders) ||
                                          border_->outlineOnly());
  const int sheet = book.Sheet();
  for (const CellRange& range : book.worksheet(sheet).selection()) {
    book.modifyFormat(sheet, range, [&](CellFormat& cell) {
      if (numberChanged) cell.numberFormat = edited.numberFormat;
      if (alignmentChanged) {
        cell.hAlign = edited.hAlign;
        cell.vAlign = edited.vAlign;
        cell.wrapText = edited.wrapText;
      }
      if (fontChanged) cell.font = edited.font;
      if (fillChanged) cell.fill = edited.fill;
    });
    if (bordersChanged) ApplyBorders(book, sheet, range, edited.borders, border_->outlineOnly());
  }
}

bool CellFormatDialog::EditSelection(QWidget* parent, Workbook& book, Pages pages) {
  CellFormatDialog dialog(pages, parent);
  // The active cell's format seeds the dialog, so the change test on OK compares against that
  // cell, not against each selected cell.
  dialog.setFormat(book.format(book.Sheet(), book.Row(), book.Col()));
  if (dialog.number_) dialog.number_->setSample(book.value(book.Sheet(), book.Row(), book.Col()));
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.applyToSelection(book);
  return true;
}

void ApplyBorders(Workbook& book, int sheet, const CellRange& range, const CellBorders& borders,
                  bool outlineOnly) {
  if (!outlineOnly) {
    book.modifyFormat(sheet, range, [&](CellFormat& cell) { cell.borders = borders; });
    return;
  }
  // Each edge is a one-cell-wide strip of the range. For rows 2..4 and columns 3..5, the left
  // strip is rows 2..4 of column 3, and a single-cell range gets all four sides on that cell.
  const CellRange left{range.top, range.left, range.bottom, range.left};
  const CellRange right{range.top, range.right, range.bottom, range.right};
  const CellRange top{range.top, range.left, range.top, range.right};
  const CellRange bottom{range.bottom, range.left, range.bottom, range.right};
  // Only the matching side is set, so the inner sides of edge cells keep their own lines.
  book.modifyFormat(sheet, left, [&](CellFormat& cell) { cell.borders.left = borders.left; });
  book.modifyFormat(sheet, right, [&](CellFormat& cell) { cell.borders.right = borders.right; });
  book.modifyFormat(sheet, top, [&](CellFormat& cell) { cell.borders.top = borders.top; });
  book.modifyFormat(sheet, bottom,
                    [&](CellFormat& cell) { cell.borders.bottom = borders.bottom; });
}

}  // namespace kq
