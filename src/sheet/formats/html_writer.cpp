/*
 * Renders a book as a single HTML page. BookHtml writes a fixed head whose style collapses borders
 * and fixes table layout, then one SheetTable per sheet in order. Each table has a col per visible
 * column and a tr per visible row, up to the sheet's last used row and column. Each td carries an
 * inline style built by CellStyle and the cell's text as the grid formats it, both HTML-escaped.
 * WriteHtmlFile encodes the page as UTF-8 and writes it through QSaveFile, so the target changes
 * only when the whole write commits.
 */
#include "sheet/formats/html_writer.h"

#include "sheet/book_image.h"
#include "sheet/workbook.h"

#include <QSaveFile>
#include <QStringList>

namespace kq {
namespace {

// At 15 twips a pixel, rounded to nearest: 300 twips gives (300+7)/15 = 20 px, and 22 twips gives
// 1 px.
int TwipsToPixels(int twips) { return (twips + 7) / 15; }

// Gives "#rrggbb"; any alpha is dropped.
QString CssColor(const QColor& color) { return color.name(QColor::HexRgb); }

// Gives the width and line style with a trailing space, and the caller appends the colour. None
// gives an empty string, which makes the caller skip that side; Hair is drawn like Thin.
QString CssBorder(const BorderLine& line) {
  switch (line.style) {
    case BorderStyle::None: return {};
    case BorderStyle::Thin: return QStringLiteral("1px solid ");
    case BorderStyle::Hair: return QStringLiteral("1px solid ");
    case BorderStyle::Medium: return QStringLiteral("2px solid ");
    case BorderStyle::Thick: return QStringLiteral("3px solid ");
    case BorderStyle::Dashed: return QStringLiteral("1px dashed ");
    case BorderStyle::Dotted: return QStringLiteral("1px dotted ");
    case BorderStyle::Double: return QStringLiteral("3px double ");
  }
  return {};
}

// An empty result writes no text-align at all. Fill falls back to left and CenterAcross centres
// within its own cell only.
QString TextAlign(const CellFormat& format, const CellValue& value) {
  switch (format.hAlign) {
    case HAlign::Left:
    case HAlign::Fill: return QStringLiteral("left");
    case HAlign::Center:
    case HAlign::CenterAcross: return QStringLiteral("center");
    case HAlign::Right: return QStringLiteral("right");
    case HAlign::Justify: return QStringLiteral("justify");
    case HAlign::General: break;
  }
  // General: numbers to the right, logicals and errors centred, texts to the left.
  if (value.isNumber()) return QStringLiteral("right");
  if (value.isLogical() || value.isError()) return QStringLiteral("center");
  return {};
}

// Declarations are joined by ';' into one inline style. Bottom and any other vertical alignment
// besides Top and Center write nothing.
QString CellStyle(const CellFormat& format, const CellValue& value) {
  QStringList style;
  style << QStringLiteral("font-family:'%1'").arg(format.font.name)
        << QStringLiteral("font-size:%1pt").arg(format.font.size);
  if (format.font.bold) style << QStringLiteral("font-weight:bold");
  if (format.font.italic) style << QStringLiteral("font-style:italic");
  QStringList decoration;
  if (format.font.underline) decoration << QStringLiteral("underline");
  if (format.font.strikeout) decoration << QStringLiteral("line-through");
  if (!decoration.isEmpty()) style << QStringLiteral("text-decoration:") + decoration.join(' ');
  if (format.font.color.isValid()) style << QStringLiteral("color:") + CssColor(format.font.color);
  // A fill colour is shown only when the fill has a pattern (pattern > 0), so a colour left on an
  // unfilled cell does not paint it.
  if (format.fill.pattern > 0 && format.fill.color.isValid())
    style << QStringLiteral("background:") + CssColor(format.fill.color);
  if (const QString align = TextAlign(format, value); !align.isEmpty())
    style << QStringLiteral("text-align:") + align;
  if (format.vAlign == VAlign::Top) style << QStringLiteral("vertical-align:top");
  if (format.vAlign == VAlign::Center) style << QStringLiteral("vertical-align:middle");
  // Without wrapping, long text stays on one line and is cut by the td's overflow:hidden from the
  // head.
  if (!format.wrapText) style << QStringLiteral("white-space:nowrap");
  const std::pair<const char*, const BorderLine*> sides[] = {
      {"left", &format.borders.left}, {"top", &format.borders.top},
      {"right", &format.borders.right}, {"bottom", &format.borders.bottom}};
  for (const auto& [side, line] : sides) {
    const QString border = CssBorder(*line);
    if (border.isEmpty()) continue;
    // A border line without a valid colour is drawn black.
    const QColor color = line->color.isValid() ? line->color : QColor(Qt::black);
    style << QStringLiteral("border-%1:%2%3").arg(QLatin1String(side), border, CssColor(color));
  }
  return style.join(QLatin1Char(';'));
}

// Rows and columns run from 1 to the sheet's last used ones; a sheet with nothing in it still gets
// its heading and an empty table.
QString SheetTable(const Workbook& book, int sheet) {
  const Worksheet& ws = book.worksheet(sheet);
  QString html = QStringLiteral("<h2>%1</h2>\n<table>\n").arg(book.sheetName(sheet).toHtmlEscaped());
  for (int col = 1; col <= ws.LastCol(); ++col) {
    // Hidden columns are skipped both here and inside each row, so every td lines up with its col
    // width.
    if (ws.isColHidden(col)) continue;
    html += QStringLiteral("<col style=\"width:%1px\">\n").arg(TwipsToPixels(ws.colWidth(col)));
  }
  for (int row = 1; row <= ws.LastRow(); ++row) {
    if (ws.isRowHidden(row)) continue;
    html += QStringLiteral("<tr style=\"height:%1px\">").arg(TwipsToPixels(ws.rowHeight(row)));
    for (int col = 1; col <= ws.LastCol(); ++col) {
      if (ws.isColHidden(col)) continue;
      // The value is used only to choose a General alignment; the text shown is the formatted one.
      const CellValue value = book.value(sheet, row, col);
      const QString text = book.formattedText(sheet, row, col).toHtmlEscaped();
      // The style is escaped because a font name may hold a double quote, which would otherwise
      // end the attribute.
      html += QStringLiteral("<td style=\"%1\">%2</td>")
                  .arg(CellStyle(book.format(sheet, row, col), value).toHtmlEscaped(), text);
    }
    html += QStringLiteral("</tr>\n");
  }
  return html + QStringLiteral("</table>\n");
}

}  // namespace

QString BookHtml(const Workbook& book) {
  QString html = QStringLiteral(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
      "<style>table{border-collapse:collapse;table-layout:fixed}td{padding:0 2px;overflow:hidden}"
      "</style>\n</head>\n<body>\n");
  for (int sheet = 1; sheet <= book.NumSheets(); ++sheet) html += SheetTable(book, sheet);
  return html + QStringLiteral("</body>\n</html>\n");
}

void WriteHtmlFile(const Workbook& book, const QString& path) {
  // QSaveFile writes to a temporary file, and commit() replaces `path` only when every step
  // succeeded; otherwise the existing file is left as it was.
  QSaveFile file(path);
  const QByteArray bytes = BookHtml(book).toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw BookImageError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace kq
