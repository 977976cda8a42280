#pragma once
// Reading dictionary rows: every column as text, whatever type the table gives it.

#include <QSqlRecord>
#include <QString>

namespace kq {

// The column's text; empty when the record has no such column or the value is null.
QString ColumnText(const QSqlRecord& row, const char* column);
// The first character of the column; fallback when the column is missing or empty.
QChar ColumnLetter(const QSqlRecord& row, const char* column, QChar fallback = QChar());
// The column as an integer; fallback when it is missing, empty or not a number.
int ColumnInteger(const QSqlRecord& row, const char* column, int fallback);

}  // namespace kq
