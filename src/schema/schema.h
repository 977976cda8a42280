#pragma once
// The report database's tables: creation of the permanent tables and indexes (SQLite and
// PostgreSQL), and of the work table on every product.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "env/report_db_dialect.h"
#include "env/result.h"

namespace kq {

// CREATE TABLE / CREATE INDEX statements of every permanent table, each IF NOT EXISTS.
QStringList ReportSchemaStatements(const ReportDbDialect& dialect);

// Creates one permanent table of the schema when it is missing: a table added since the
// database was set up. Error text, empty on success.
QString CreateTableIfMissing(QSqlDatabase db, const QString& table);

// Creates every table and index that is missing, in one transaction. Only SQLite and
// PostgreSQL have scripts; other products are set up by the suite.
Result<> CreateReportSchema(QSqlDatabase db);

// CREATE TABLE of the work table TBB_HDATA2: a temporary table where the product has them.
QString CreateHData2Sql(const ReportDbDialect& dialect);

}  // namespace kq
