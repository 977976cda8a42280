#include "define/formula_print_book.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPageWidthTwips = 9600;  // about 17 cm: the width of a portrait A4 page's text

void SetFont(Workbook& book, int row, const QString& name, bool bold) {
  book.modifyFormat(1, {row, 1, row, 1}, [&](CellFormat& format) {
    format.font.name = name;
    format.font.bold = bold;
  });
}

}  // namespace

QString FormulaListHeading(const QString& report, const QString& reportName, const QString& unit,
                           const QString& unitName) {
  return u"       "_s + report + u"  "_s + reportName + u"     "_s + unit + u"单位  "_s + unitName + u"  计算公式"_s;
}

std::unique_ptr<Workbook> FormulaPrintBook(const QString& heading, const QStringList& lines) {
  auto book = std::make_unique<Workbook>();
  Worksheet& sheet = book->worksheet(1);
  sheet.setMaxRow(static_cast<int>(lines.size()) + 2);
  sheet.setMaxCol(1);
  sheet.setColWidth(1, kPageWidthTwips);
  book->setText(1, 1, 1, heading);
  SetFont(*book, 1, u"黑体"_s, true);
  for (int i = 0; i < lines.size(); ++i) {
    const int row = i + 3;
    if (!lines[i].isEmpty()) book->setText(1, row, 1, lines[i]);
    SetFont(*book, row, u"宋体"_s, false);
  }
  book->setModified(false);
  return book;
}

}  // namespace kq
