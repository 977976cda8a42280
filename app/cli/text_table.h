#pragma once
// Tables and CSV as every command prints them: one rule for the columns a text takes on a
// terminal, one layout of aligned columns, one way of quoting CSV fields.

#include <QString>
#include <QStringList>
#include <vector>

namespace kq::cli {

// Columns a text takes on a terminal by the Unicode East Asian width of its characters:
// wide and fullwidth characters (Chinese, Japanese, Korean) two, combining marks and
// zero-width characters none, all others one.
int DisplayWidth(const QString& text);

enum class Align { Left, Right };

struct TableCell {
  QString text;
  Align align = Align::Left;
};
using TableRow = std::vector<TableCell>;

// The rows in columns two blanks apart, each column as wide as its widest cell; columns
// empty in every row are left out and each line loses its trailing blanks.
QString TableText(const std::vector<TableRow>& rows);
// Rows of plain texts, all aligned left.
QString TableText(const std::vector<QStringList>& rows);

// A field as CSV: quoted, inner quotes doubled, when it holds a comma, a quote or a line break.
QString CsvField(const QString& text);
// A text always quoted, so that it reads as text beside unquoted numbers.
QString CsvQuoted(const QString& text);
// The fields of one line, each through CsvField, joined by commas, with the line break.
QString CsvLine(const QStringList& fields);

}  // namespace kq::cli
