// "vouchers-list": the elimination voucher lines of one consolidated report, unit and period,
// as a table or CSV.

#include <cstdio>
#include <map>
#include <optional>

#include <QSqlQuery>

#include "calc/period_text.h"
#include "command.h"
#include "env/database.h"
#include "vouchers/amount_text.h"
#include "vouchers/voucher_query.h"

namespace {

constexpr const char* kUsage = "vouchers-list --report R --unit U --period P [--format table|csv]";

// One title per cell that Cells produces, in the same order; both outputs print them as their
// first row.
const QStringList kTitles = {QStringLiteral("凭证编号"), QStringLiteral("分录"), QStringLiteral("日期"),
                             QStringLiteral("摘要"), QStringLiteral("单位编号"), QStringLiteral("单位名称"),
                             QStringLiteral("项目"), QStringLiteral("方向"), QStringLiteral("金额")};

// The table shows amounts as the windows do; CSV keeps the plain number for other programs.
QStringList Cells(const kq::VoucherQueryRow& row, bool plainAmount) {
  // Nine cells, one per title; only the amount changes form between table and CSV.
  const kq::VoucherLine& line = row.line;
  return {line.number, line.lineNo, kq::QueryDateText(row.kind, line), line.description, line.unit, row.unitName,
          line.item, kq::DirectionText(line.direction),
          plainAmount ? kq::AmountToText(line.amount) : kq::FormatAmount(line.amount)};
}

// Quotes only a field holding a comma, quote or newline, doubling its quotes: a"b,c becomes
// "a""b,c".
QString CsvField(const QString& text) {
  if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')) return text;
  return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The header line, then one line per row, each line ending in a newline; with no rows only the
// header is printed.
QString CsvText(const std::vector<kq::VoucherQueryRow>& rows) {
  QStringList lines;
  const auto add = [&lines](const QStringList& cells) {
    QStringList fields;
    for (const QString& cell : cells) fields << CsvField(cell);
    lines << fields.join(u',');
  };
  add(kTitles);
  for (const kq::VoucherQueryRow& row : rows) add(Cells(row, true));
  return lines.join(u'\n') + u'\n';
}

// Each column is as wide as its longest cell, titles included; cells are left-justified to that
// width and joined by two spaces, and trimming drops the padding after the last column.
QString TableText(const std::vector<kq::VoucherQueryRow>& rows) {
  std::vector<QStringList> table{kTitles};
  for (const kq::VoucherQueryRow& row : rows) table.push_back(Cells(row, false));
  // Sized by the titles, since every row has the same nine cells.
  std::vector<qsizetype> widths(kTitles.size(), 0);
  for (const QStringList& cells : table) {
    for (qsizetype i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
  }
  QString text;
  for (const QStringList& cells : table) {
    QStringList padded;
    for (qsizetype i = 0; i < cells.size(); ++i) padded << cells[i].leftJustified(widths[i]);
    text += padded.join(QStringLiteral("  ")).trimmed() + u'\n';
  }
  return text;
}

int Fail(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return 1;
}

// Arguments must come as name/value pairs. --format starts as table, so four entries means
// --report, --unit and --period were all given; a repeated name keeps its last value. An unknown
// name, a name without its value, or a format other than table or csv gives nullopt.
std::optional<std::map<QString, QString>> ParseOptions(const QStringList& args) {
  std::map<QString, QString> options{{QStringLiteral("--format"), QStringLiteral("table")}};
  for (qsizetype i = 0; i < args.size(); i += 2) {
    const QString& name = args[i];
    const bool known = name == u"--report" || name == u"--unit" || name == u"--period" || name == u"--format";
    if (!known || i + 1 >= args.size()) return std::nullopt;
    options[name] = args[i + 1];
  }
  if (options.size() != 4) return std::nullopt;
  const QString& format = options[QStringLiteral("--format")];
  if (format != u"table" && format != u"csv") return std::nullopt;
  return options;
}

int RunVouchersList(const QStringList& args) {
  const std::optional<std::map<QString, QString>> options = ParseOptions(args);
  if (!options) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kUsage);
    return 2;
  }
  const QString report = options->at(QStringLiteral("--report"));
  const QString unit = options->at(QStringLiteral("--unit"));
  if (!kq::OpenReportDatabase()) return 1;  // the failure has been reported
  QSqlQuery query(kq::ReportDatabase());
  QString kindCode;
  // A failed query or a missing row leaves kindCode empty.
  if (kq::OpenOrExec(query, QStringLiteral("select FHBB_DKIND from TBB_HDBF where FHBB_NO=?"), false, {report})
          .isEmpty() &&
      query.next()) {
    // Trimmed before it is matched as a kind code.
    kindCode = query.value(0).toString().trimmed();
  }
  const std::optional<kq::ReportKind> kind = kq::ReportKindFromCode(kindCode);
  if (!kind) return Fail(QStringLiteral("合并报表“%1”不存在").arg(report));
  // The period text is read with the report's own kind, so the same text can select different keys
  // for different reports.
  const kq::PeriodTextParse period = kq::ParsePeriodText(*kind, options->at(QStringLiteral("--period")));
  if (!period.period) return Fail(period.error);

  QString error;
  // Lines are chosen by report, unit, kind code and the period's key; the database is closed
  // before either outcome is reported.
  const auto rows = kq::ReadVoucherQueryLines(
      kq::ReportDatabase(),
      kq::PeriodLinesStatement(report, unit, kindCode, kq::KeyOfPeriod(*kind, *period.period)), &error);
  kq::CloseReportDatabase();
  if (!rows) return Fail(error);
  // Anything but csv means table here, as ParseOptions admits only those two.
  const QString text = options->at(QStringLiteral("--format")) == u"csv" ? CsvText(*rows) : TableText(*rows);
  std::fputs(text.toUtf8().constData(), stdout);
  return 0;
}

}  // namespace

KQ_COMMAND("vouchers-list", kUsage, RunVouchersList);
