/*
 * Builds the formula print book in one column on sheet 1. The heading goes in row 1 in bold "黑体",
 * row 2 stays empty, and each exported line, wrapped by WrapPrintedLine to kLineWidth half-width
 * units, fills the rows from 3 on in "宋体".
 */
#include "define/formula_print_book.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPageWidthTwips = 9600;  // about 17 cm: the width of a portrait A4 page's text
// Half-width characters of the 9 point "宋体" that fill that width, with a little to spare.
constexpr int kLineWidth = 100;

void SetFont(Workbook& book, int row, const QString& name, bool bold) {
  book.modifyFormat(1, {row, 1, row, 1}, [&](CellFormat& format) {
    format.font.name = name;
    format.font.bold = bold;
  });
}

// ASCII characters count as one unit and every other character as two.
int CharacterWidth(QChar c) { return c.unicode() < 0x80 ? 1 : 2; }

}  // namespace

QStringList WrapPrintedLine(const QString& line, int width) {
  QStringList pieces;
  QString piece;
  int used = 0;
  for (const QChar c : line) {
    // Breaks before a character that would overflow, but never emits an empty piece. With width
    // 100, 60 Chinese characters give pieces of 50 and 10.
    if (used + CharacterWidth(c) > width && !piece.isEmpty()) {
      pieces << piece;
      piece.clear();
      used = 0;
    }
    piece += c;
    used += CharacterWidth(c);
  }
  pieces << piece;
  return pieces;
}

std::unique_ptr<Workbook> FormulaPrintBook(const QString& heading, const QStringList& lines) {
  QStringList rows;
  for (const QString& line : lines) rows << WrapPrintedLine(line, kLineWidth);
  auto book = std::make_unique<Workbook>();
  Worksheet& sheet = book->worksheet(1);
  // Two rows are added for the heading and the empty row 2.
  sheet.setMaxRow(static_cast<int>(rows.size()) + 2);
  sheet.setMaxCol(1);
  sheet.setColWidth(1, kPageWidthTwips);
  book->setText(1, 1, 1, heading);
  SetFont(*book, 1, u"黑体"_s, true);
  for (int i = 0; i < rows.size(); ++i) {
    const int row = i + 3;
    // An empty piece gets no text but still gets the body font.
    if (!rows[i].isEmpty()) book->setText(1, row, 1, rows[i]);
    SetFont(*book, row, u"宋体"_s, false);
  }
  // Marked unmodified so the freshly built book does not count as changed.
  book->setModified(false);
  return book;
}

}  // namespace kq
