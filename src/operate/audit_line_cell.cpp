/*
 * Scans a line for data calls on the given report and returns the first one that names a single
 * cell, or nothing.
 */
#include "operate/audit_line_cell.h"

#include <QRegularExpression>

namespace kq {

std::optional<CellPos> CellNamedByAuditLine(const QString& line, const QString& report) {
  // Escaped so that characters in the report number are matched literally.
  const QString number = QRegularExpression::escape(report.trimmed());
  // JH(report,cells) or DZJH(report,unit,period,cells); a vector ("B1L", "HA5") is no cell.
  const QRegularExpression call(
      QStringLiteral("(?:DZJH\\(\\s*%1\\s*,[^,()]*,[^,()]*,|(?<![A-Za-z])JH\\(\\s*%1\\s*,)\\s*\\$?([A-Za-z]{1,2})\\$?(\\d+)(?![A-Za-z\\d])")
          .arg(number),
      QRegularExpression::CaseInsensitiveOption);
  for (auto matches = call.globalMatch(line); matches.hasNext();) {
    const QRegularExpressionMatch match = matches.next();
    const QString letters = match.captured(1).toUpper();
    // An address with the letters HA is passed over and the scan goes on to the next call.
    if (letters == QStringLiteral("HA")) continue;
    // An address ParseCellAddress rejects also moves on; for "JH(H001,C5+C6)" the first match
    // gives C5.
    if (const std::optional<CellPos> cell = ParseCellAddress(QString(letters + match.captured(2)))) return cell;
  }
  return std::nullopt;
}

}  // namespace kq
