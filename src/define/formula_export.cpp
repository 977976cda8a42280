/*
 * Exports a report's formulas as text. ExportFormulas scans the face's report area. For each cell
 * of a formula kind it takes the calculation formula from the face or the fetch formula from the
 * fetch sheet, as `mode` allows, and emits the formula and its explanation. FormulaListHeading and
 * AppendFormulaExport put those lines under a heading in a text file, and ExportProgressText words
 * the progress shown meanwhile.
 */
#include <QFile>

#include "calc/cell_attribute.h"
#include "define/formula_services.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// FormulaExportMode values are bits, so Both (3) includes Calculation (1) and Fetch (2).
bool Includes(FormulaExportMode mode, FormulaExportMode part) { return (int(mode) & int(part)) != 0; }

}  // namespace

QString ExportProgressText(int done, int total) {
  return u"共 "_s + QString::number(total) + u" 个单元项，正在导出第 "_s + QString::number(done) + u" 个，请稍等......"_s;
}

QStringList ExportFormulas(const ExplainContext& context, const QString& unit, FormulaExportMode mode,
                           const ExportProgress& progress) {
  const Workbook& book = context.book;
  const QString reportCategory = book.definedName(QStringLiteral("报表种类"));
  // A consolidated report keeps its fetch formulas on the face, others per unit.
  const int fetchSheet = reportCategory == u"\"A\""_s ? kFaceSheet : book.findSheet(u"SHEET_"_s + unit.trimmed());
  // Category "D" starts at row and column 4, leaving the first three rows and columns out.
  const int start = reportCategory == u"\"D\""_s ? 4 : 1;
  const int maxRow = book.worksheet(kFaceSheet).MaxRow();
  const int maxColumn = book.worksheet(kFaceSheet).MaxCol();

  QStringList lines;
  int done = 0;
  for (int row = start; row <= maxRow; ++row) {
    for (int column = start; column <= maxColumn; ++column) {
      // The total is always maxRow*maxColumn, even when the scan starts at 4: for a 10x10 area it
      // ends at 49 of 100. Every scanned cell counts, including cells without a kind.
      if (progress) progress(++done, maxRow * maxColumn);
      const QString record = CellAttributeAt(book, row, column);
      const std::optional<CellKind> kind = CellKindOf(record);
      if (!kind) continue;
      QString formula;
      // A formula kind that `mode` excludes, or an empty formula, yields no lines for that cell.
      if ((kind == CellKind::TextFormula || kind == CellKind::NumberFormula) &&
          Includes(mode, FormulaExportMode::Calculation))
        formula = book.formula(kFaceSheet, row, column);
      else if ((kind == CellKind::TextFetch || kind == CellKind::NumberFetch) &&
               Includes(mode, FormulaExportMode::Fetch) && fetchSheet != 0)
        formula = book.formula(fetchSheet, row, column);
      if (formula.isEmpty()) continue;
      lines << CellAddressOf(record).trimmed() + u'=' + formula
            << DescribeCell(book, row, column, context.set) + u'=' + ExplainFormula(context, formula) << QString();
    }
  }
  return lines;
}

QString FormulaListHeading(const QString& report, const QString& reportName, const QString& unit,
                           const QString& unitName) {
  return u"       "_s + report + u"  "_s + reportName + u"     "_s + unit + u"单位  "_s + unitName + u"  计算公式"_s;
}

Result<QString> AppendFormulaExport(const QString& fileName, const QString& heading, const QStringList& lines) {
  QString path = fileName;
  // The test is case-insensitive and looks anywhere in the name: "report" becomes "report.TXT",
  // while "a.txt.bak" is kept unchanged.
  if (!path.toUpper().contains(u".TXT"_s)) path += u".TXT"_s;
  QFile file(path);
  // Opened in append mode, so earlier exports stay and each call adds its own blank line, heading
  // and blank line.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return Failure(path + u": "_s + file.errorString());
  QStringList text{QString(), heading, QString()};
  text << lines;
  // Lines are joined and ended with CRLF and written as UTF-8. Only a negative write result counts
  // as a failure.
  if (file.write((text.join(QStringLiteral("\r\n")) + u"\r\n"_s).toUtf8()) < 0)
    return Failure(path + u": "_s + file.errorString());
  return path;
}

}  // namespace kq
