/*
 * Reads a column of a query record as text, then takes its first letter or its integer value from
 * that text, so a missing, null or unparsable column gives a fallback instead of failing.
 */
#include "fetch/dictionary_rows.h"

#include <QVariant>

namespace kq {

QString ColumnText(const QSqlRecord& row, const char* column) {
  const int index = row.indexOf(QLatin1String(column));
  if (index < 0 || row.isNull(index)) return {};
  return row.value(index).toString();
}

QChar ColumnLetter(const QSqlRecord& row, const char* column, QChar fallback) {
  const QString text = ColumnText(row, column);
  return text.isEmpty() ? fallback : text.front();
}

// Spaces are trimmed before conversion, so " 42 " gives 42, while "4x" or an empty text gives
// fallback.
int ColumnInteger(const QSqlRecord& row, const char* column, int fallback) {
  bool ok = false;
  const int value = ColumnText(row, column).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

}  // namespace kq
