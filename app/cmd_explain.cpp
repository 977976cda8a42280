// "explain --report R (--cell ADDR | --formula TEXT)": a cell of a consolidated report
// described by its headings, with its formula explained in words, or a formula text
// explained against the report's frame.

#include <cstdio>
#include <exception>
#include <map>

#include "command.h"
#include "define/formula_services.h"
#include "env/database.h"
#include "operate/report_definition.h"
#include "sheet/workbook.h"
#include "sheet/frame_storage.h"
#include "sheet/worksheet.h"

namespace {

constexpr const char* kUsage = "explain --report R (--cell ADDR | --formula TEXT)";

int Fail(const QString& message) {
  std::fprintf(stderr, "kqtybb explain: %s\n", message.toUtf8().constData());
  return 1;
}

void Print(const QString& line) { std::printf("%s\n", line.toUtf8().constData()); }

int RunExplain(const QStringList& args) {
  std::map<QString, QString> options;
  // Pairs are read from the front until a word is not one of the three names; the check below
  // refuses anything left unread.
  for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] != u"--report" && args[i] != u"--cell" && args[i] != u"--formula") break;
    options[args[i]] = args[i + 1];
  }
  // != on the two booleans is an exclusive or: exactly one of --cell and --formula.
  const bool cellOrFormula = options.contains("--cell") != options.contains("--formula");
  // The map keeps one entry per name, so the size check fails when the loop stopped early or a
  // name repeated; e.g. "--report A --report B" leaves one entry for four words.
  if (args.size() % 2 != 0 || qsizetype(options.size()) * 2 != args.size() || !options.contains("--report") ||
      !cellOrFormula) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kUsage);
    return 2;
  }
  if (!kq::OpenReportDatabase()) return 1;  // the failure has been reported

  const std::optional<kq::ReportDefinition> definition =
      kq::ReadReportDefinition(kq::ReportDatabase(), options["--report"]);
  if (!definition) return Fail(QStringLiteral("no consolidated report %1").arg(options["--report"]));
  kq::Workbook book;
  // A frame whose loading throws refuses with exit 1 instead of ending the program.
  try {
    kq::LoadFrameFromBytes(book, definition->frame);
  } catch (const std::exception&) {
    return Fail(QStringLiteral("the frame of report %1 cannot be read").arg(definition->number));
  }
  // Worksheet 1 is bounded by the stored row and column counts only when they are positive.
  if (definition->rowCount > 0) book.worksheet(1).setMaxRow(definition->rowCount);
  if (definition->colCount > 0) book.worksheet(1).setMaxCol(definition->colCount);
  const kq::ExplainContext context{book, definition->number, definition->kindCode, definition->baseReport};

  if (options.contains("--formula")) {
    Print(kq::ExplainFormula(context, options["--formula"]));
    return 0;
  }
  const QString address = options["--cell"].trimmed().toUpper();
  const kq::CellPlace place = kq::AddressToPosition(address);
  // A default CellPlace from AddressToPosition marks an address it could not read.
  if (place == kq::CellPlace{}) return Fail(QStringLiteral("not a cell address: %1").arg(address));
  Print(address + u'=' + kq::DescribeCell(book, place.row, place.column));
  // The cell's own formula is explained only when it has one; the description line is printed
  // either way.
  if (const QString formula = book.formula(1, place.row, place.column); !formula.isEmpty())
    Print(formula + u'=' + kq::ExplainFormula(context, formula));
  return 0;
}

}  // namespace

KQ_COMMAND("explain", kUsage, RunExplain);
