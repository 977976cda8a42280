/*
 * Measures how many terminal columns a text takes, lays rows out as aligned columns and quotes CSV
 * fields. DisplayWidth counts ASCII itself and asks wcwidth, under a thread-local C.UTF-8 locale,
 * for any other character. TableText measures every cell with it to size the columns, then pads
 * each cell on the side its alignment calls for. The CSV helpers quote a field only when it needs
 * it, or always through CsvQuoted.
 */
#include "cli/text_table.h"

#include <algorithm>
#include <clocale>
#include <cwchar>

namespace kq::cli {

namespace {

// Qt knows no East Asian width; the C library's wcwidth() does, under a UTF-8 character
// type. The locale object serves this thread only while a width is measured, so the
// program's own locale stays as it is.
class Utf8CharacterType {
 public:
  // When C.UTF-8 cannot be created, locale_ stays null and width() counts one column per
  // character.
  Utf8CharacterType() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}
  ~Utf8CharacterType() {
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }
  Utf8CharacterType(const Utf8CharacterType&) = delete;
  Utf8CharacterType& operator=(const Utf8CharacterType&) = delete;

  int width(char32_t c) const {
    if (locale_ == static_cast<locale_t>(nullptr)) return 1;
    const locale_t previous = uselocale(locale_);
    const int columns = wcwidth(static_cast<wchar_t>(c));
    uselocale(previous);
    return std::max(columns, 0);  // control characters take no column of their own
  }

 private:
  locale_t locale_;
};

}  // namespace

int DisplayWidth(const QString& text) {
  // A function-local static, so the locale is created once, on first use, and freed at program
  // exit.
  static const Utf8CharacterType characterType;
  int width = 0;
  // ASCII is counted without the locale: 0x20 to 0x7E take one column, control characters and DEL
  // none; e.g. "a\tb" is 2.
  for (const char32_t c : text.toUcs4()) width += c < 0x80 ? (c >= 0x20 && c != 0x7F) : characterType.width(c);
  return width;
}

QString TableText(const std::vector<TableRow>& rows) {
  std::vector<int> widths;
  for (const TableRow& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t col = 0; col < row.size(); ++col) widths[col] = std::max(widths[col], DisplayWidth(row[col].text));
  }
  QString text;
  for (const TableRow& row : rows) {
    QStringList line;
    for (std::size_t col = 0; col < widths.size(); ++col) {
      // A column whose cells are empty in every row has width 0 and is dropped, so it adds no
      // extra separator.
      if (widths[col] == 0) continue;
      // Rows shorter than the widest row are filled with empty cells.
      const TableCell cell = col < row.size() ? row[col] : TableCell{};
      const QString padding(widths[col] - DisplayWidth(cell.text), u' ');
      line << (cell.align == Align::Right ? padding + cell.text : cell.text + padding);
    }
    QString joined = line.join(QStringLiteral("  "));
    while (joined.endsWith(u' ')) joined.chop(1);
    text += joined + u'\n';
  }
  return text;
}

QString TableText(const std::vector<QStringList>& rows) {
  std::vector<TableRow> cells;
  cells.reserve(rows.size());
  for (const QStringList& row : rows) {
    TableRow& cellRow = cells.emplace_back();
    for (const QString& text : row) cellRow.push_back({text, Align::Left});
  }
  return TableText(cells);
}

QString CsvField(const QString& text) {
  const bool plain = !text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r');
  return plain ? text : CsvQuoted(text);
}

QString CsvQuoted(const QString& text) { return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString CsvLine(const QStringList& fields) {
  QStringList quoted;
  quoted.reserve(fields.size());
  for (const QString& field : fields) quoted << CsvField(field);
  return quoted.join(u',') + u'\n';
}

}  // namespace kq::cli
