#pragma once
// Creation of the report database's permanent tables and indexes (SQLite and PostgreSQL).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "env/sql_dialect.h"

namespace kq {

// CREATE TABLE / CREATE INDEX statements of every permanent table, each IF NOT EXISTS.
QStringList ReportSchemaStatements(SqlProduct product);

// Creates every table and index that is missing, in one transaction. Error text, empty on
// success. Only SQLite and PostgreSQL have scripts; other products are set up by the suite.
QString CreateReportSchema(QSqlDatabase db);

}  // namespace kq
