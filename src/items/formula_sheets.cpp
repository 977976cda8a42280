/*
 * Helpers shared by the balance and check formula dialogs. They clean and join formula text, keep
 * a count in a workbook defined name, write a whole frame back to its report row, and append a
 * printed listing to a text file. None of them keeps state, so each call depends only on its
 * arguments.
 */
#include "items/formula_sheets.h"

#include <QFile>
#include <QSqlQuery>

#include "env/database.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq {

QString RemoveBlanks(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    // Only blanks, carriage returns and line feeds are dropped; tabs and other whitespace stay.
    if (c != u' ' && c != u'\r' && c != u'\n') kept += c;
  }
  return kept;
}

QString JoinForNextTerm(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QString();
  // Only the trimmed end is tested, but the untrimmed text is returned: "x - " stays "x - ", and
  // "BLN(a)" becomes "BLN(a) + ".
  if (QStringLiteral("(*+,-/").contains(trimmed.back())) return text;
  return text + QStringLiteral(" + ");
}

int ReadFormulaCount(const Workbook& book, const QString& name) {
  if (!book.hasDefinedName(name)) return 0;
  const CellValue value = book.definedNameValue(name);
  // Numbers are truncated and negatives clamped: 2.7 gives 2, and -3 gives 0.
  if (value.isNumber()) return std::max(0, static_cast<int>(value.asNumber()));
  if (!value.isText()) return 0;
  bool ok = false;
  const int count = value.asText().trimmed().toInt(&ok);
  return ok ? std::max(0, count) : 0;
}

void WriteFormulaCount(Workbook& book, const QString& name, int count) {
  // The count is written wrapped in double quotes, so 4 is stored as "4".
  book.setDefinedName(name, u'"' + QString::number(count) + u'"');
}

Result<> StoreFrameBlob(QSqlDatabase db, const QString& report, ReportSide side, const Workbook& book) {
  const QString sql = side == ReportSide::Consolidated
                          ? QStringLiteral("UPDATE TBB_HDBF SET FHBB_FRAME = ? WHERE FHBB_NO = ?")
                          : QStringLiteral("UPDATE TBB_DBF SET FBB_FRAME = ? WHERE FBB_NO = ?");
  QSqlQuery query(db);
  // The report number is trimmed, and the bound blob is the serialized whole book.
  return ExecQuery(query, sql, {SaveFrameToBytes(book), report.trimmed()});
}

bool AppendListing(const QString& fileName, const FormulaListing& listing) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QStringList lines = QStringList{QString(), listing.title, QString()} + listing.lines;
  // QFile::write returns -1 on failure. The joined lines also get a CR LF after the last one.
  return file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) >= 0;
}

}  // namespace kq
