/*
 * Implements the items command. It parses --report and --format, opens the report database, reads
 * the report's context, both frames and all items, and prints them to stdout as an aligned table
 * or as CSV. Both formats share one header and one field list per item, so their columns match.
 * The database is opened only after parsing succeeds and is closed after the listing.
 */
#include "items/items_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "env/database.h"
#include "items/elimination_store.h"
#include "items/item_context.h"
#include "items/item_rows.h"
#include "schema/tables.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

struct Arguments {
  QString report;
  bool csv = false;
};

std::optional<Arguments> Parse(const QStringList& args) {
  Arguments arguments;
  QString format = QStringLiteral("table");
  // Arguments are read in pairs, and an unknown key rejects the whole line. Example: "--report R1
  // --format csv" sets the report to "R1" and csv to true.
  for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == u"--report") arguments.report = args[i + 1].trimmed();
    else if (args[i] == u"--format") format = args[i + 1];
    else return std::nullopt;
  }
  // An odd count leaves a trailing key the loop never read, so it is refused here; a missing or
  // blank report is refused as well.
  if (args.size() % 2 != 0 || arguments.report.isEmpty()) return std::nullopt;
  if (format != u"table" && format != u"csv") return std::nullopt;
  arguments.csv = format == u"csv";
  return arguments;
}

int Fail(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return 1;
}

// Display width: a Chinese character takes two columns.
int Width(const QString& text) {
  int width = 0;
  // Code points from 0x1100 up count as two columns: "合并单元" is 8 wide, and "B12" is 3.
  for (const QChar c : text) width += c.unicode() >= 0x1100 ? 2 : 1;
  return width;
}

QString Csv(const QString& field) {
  if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n')) return field;
  // Quotes inside a quoted field are doubled: a"b becomes "a""b".
  return u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

std::vector<QStringList> Lines(const std::vector<ItemRow>& rows) {
  // The header is always the first line, so the list is never empty and ItemTableText can size its
  // widths from front().
  std::vector<QStringList> lines{ItemListHeader()};
  for (const ItemRow& row : rows) lines.push_back(ItemListFields(row));
  return lines;
}

int RunOpened(const Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const std::optional<ItemContext> context = ReadItemContext(db, arguments.report);
  if (!context) return Fail(QStringLiteral("合并报表[ %1 ]不存在.").arg(arguments.report));
  Workbook frame;
  Workbook baseFrame;
  // A frame that cannot be read leaves its descriptions unknown; the items are still listed.
  LoadStoredFrame(db, frame, context->report, ReportSide::Consolidated);
  LoadStoredFrame(db, baseFrame, context->baseReport, ReportSide::Base);
  const std::vector<ItemRow> rows = ReadItemRows(db, *context, ItemScope::All, frame, baseFrame);
  const QString text = arguments.csv ? ItemCsvText(rows) : ItemTableText(rows);
  std::fputs(text.toUtf8().constData(), stdout);
  return 0;
}

}  // namespace

QStringList ItemListHeader() {
  return {QStringLiteral("合并单元"), QStringLiteral("合并项目名称"), QStringLiteral("对应单元"),
          QStringLiteral("对应单元项目"), QStringLiteral("抵消方式")};
}

QStringList ItemListFields(const ItemRow& row) {
  const QString& mode = row.item.mode;
  // Plain items and items without a mode show an empty mode column; others show the mode box text.
  return {row.cellName, row.cellItem, row.baseCellName, row.baseCellItem,
          mode == QLatin1String(kItemPlain) || mode.isEmpty() ? QString() : ModeBoxText(mode)};
}

QString ItemTableText(const std::vector<ItemRow>& rows) {
  const std::vector<QStringList> lines = Lines(rows);
  std::vector<int> widths(lines.front().size(), 0);
  // Each column is as wide as its widest field, header included.
  for (const QStringList& line : lines)
    for (qsizetype i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], Width(line[i]));
  QString text;
  for (const QStringList& line : lines) {
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (i > 0) out += QStringLiteral("  ");
      out += line[i];
      // The last field is not padded, and trimming drops any blanks at either end of the line.
      if (i + 1 < line.size()) out += QString(widths[i] - Width(line[i]), u' ');
    }
    text += out.trimmed() + u'\n';
  }
  return text;
}

QString ItemCsvText(const std::vector<ItemRow>& rows) {
  QString text;
  for (const QStringList& line : Lines(rows)) {
    QStringList fields;
    // Fields are joined with commas, and each line ends with a bare LF.
    for (const QString& field : line) fields << Csv(field);
    text += fields.join(u',') + u'\n';
  }
  return text;
}

int RunItemsCommand(const QStringList& args) {
  const std::optional<Arguments> arguments = Parse(args);
  if (!arguments) {
    // Usage errors return 2 before the database is opened.
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kItemsUsage);
    return 2;
  }
  if (!OpenReportDatabase()) return 1;  // the failure has been reported
  // The database is closed whatever code RunOpened returns.
  const int code = RunOpened(*arguments);
  CloseReportDatabase();
  return code;
}

}  // namespace kq
