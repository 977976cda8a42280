// Clipboard of the grid. A copy puts tab-separated text on the system clipboard for other
// programs and keeps the copied block (formulas, formats) for pastes into any grid of this
// program, recognised by a serial number in the clipboard data.
#include "sheet/ui/workbook_view.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <memory>

namespace kq {

namespace {

// MIME format that carries only the copy's serial number as text; the copied block itself stays in
// this process, in LastCopy().
const QString kBlockMimeType = QStringLiteral("application/x-kq-cellblock");

struct CopiedBlock {
  quint64 serial = 0;
  CellBlock block;
};

// Holds the latest copy for the life of the process. Each copy replaces it, so only the most
// recently copied block can be pasted as a block.
std::optional<CopiedBlock>& LastCopy() {
  static std::optional<CopiedBlock> copy;
  return copy;
}

const CellBlock* OwnBlock(const QMimeData& mime) {
  const std::optional<CopiedBlock>& copy = LastCopy();
  if (!copy || !mime.hasFormat(kBlockMimeType)) return nullptr;
  // A different serial means the clipboard holds an older copy, or data someone else put there in
  // this format. The paste then falls back to plain text.
  if (mime.data(kBlockMimeType).toULongLong() != copy->serial) return nullptr;
  return &copy->block;
}

void PasteText(Workbook& book, int sheet, CellPos at, const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  // Drops the empty piece left by a trailing newline, so "a\tb\n" pastes one row and not a second,
  // empty one.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (int r = 0; r < lines.size(); ++r) {
    QString line = lines[r];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QStringList fields = line.split(QLatin1Char('\t'));
    for (int c = 0; c < fields.size(); ++c) {
      try {
        book.setEntry(sheet, at.row + r, at.col + c, fields[c]);
      } catch (const FormulaError&) {
        book.setText(sheet, at.row + r, at.col + c, fields[c]);
      }
    }
  }
}

}  // namespace

void WorkbookView::copy() {
  if (edit_) {
    (edit_->source == EditSource::Cell ? cellEditor_ : editBar_)->copy();
    return;
  }
  // The counter is shared by every view, so copies made from two grids never get the same serial.
  static quint64 serial = 0;
  CopiedBlock copied{++serial, book_->copySelection()};
  auto mime = std::make_unique<QMimeData>();
  mime->setText(copied.block.toText());
  mime->setData(kBlockMimeType, QByteArray::number(copied.serial));
  LastCopy() = std::move(copied);
  // release hands ownership of the MIME data to the clipboard.
  QGuiApplication::clipboard()->setMimeData(mime.release());
}

void WorkbookView::cut() {
  if (edit_) {
    (edit_->source == EditSource::Cell ? cellEditor_ : editBar_)->cut();
    return;
  }
  copy();
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  // Only the first range is cleared, the same range that copy() put on the clipboard.
  if (sheet.selection().empty()) return;
  book_->clearRange(book_->Sheet(), sheet.selection().front(), ClearMode::Contents);
  refresh();
}

void WorkbookView::paste() {
  if (edit_) {
    (edit_->source == EditSource::Cell ? cellEditor_ : editBar_)->paste();
    return;
  }
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime) return;
  if (const CellBlock* block = OwnBlock(*mime)) {
    book_->pasteAtSelection(*block);
  } else if (mime->hasText()) {
    // Text goes in from the active cell: one row per line and one column per tab-separated field.
    PasteText(*book_, book_->Sheet(), book_->worksheet(book_->Sheet()).activeCell(), mime->text());
  } else {
    return;
  }
  refresh();
}

}  // namespace kq
