#pragma once
// What the database benchmarks share: statements that throw on failure, the consolidated
// report's one-column frame, a row sequence made in the database itself, and the connections
// (PostgreSQL from the PG* variables that pg_virtualenv exports).

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

namespace kq::bench {

// The number an option of a benchmark's size takes; throws naming the option unless it is
// a positive whole number.
int PositiveSize(const QString& text, const QString& option);

// Runs `sql` (prepared and bound when `values` is not empty); throws with the driver's text.
void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

// "WITH RECURSIVE n(i) ..." counting 1..count, to put in front of an INSERT ... SELECT: the
// same SQL on SQLite and PostgreSQL.
QString Sequence(qint64 count);

// A frame of one column of `cells` numeric input cells with their attribute records.
QByteArray NumericColumnFrame(int cells);

// Consolidated report H001 of unit 01 over base report B001: the one-column frame of `cells`
// cells and `items` items, item i summing base cell "Bi"; with `eliminated` the items take the
// elimination modes 0, 1 and 2 in turn, otherwise none.
void AddConsolidatedReport(QSqlDatabase db, int cells, int items, bool eliminated);

// Member units "01" + (10001 + from) up to "01" + (10000 + to), each with one B001 row per cell
// in March 2004.
void AddMemberUnits(QSqlDatabase db, int from, int to, int cells);

// Opened connections; both throw when the database does not open.
QSqlDatabase OpenSqlite(const QString& connection, const QString& path);
QSqlDatabase OpenPostgres(const QString& connection, const QString& database);

// The PGDATABASE of the environment, "postgres" by default.
QString DefaultPostgresDatabase();

// Drops and creates `schema` and makes it the connection's search path, quietly.
void UseFreshSchema(QSqlDatabase pg, const QString& schema);

// Runs `measure` on a new SQLite file and then, when PGHOST is set, in a new PostgreSQL schema
// `schema` (dropped afterwards); says so when PostgreSQL is skipped.
void OnEachProduct(const QString& schema, const std::function<void(const char* product, QSqlDatabase db)>& measure);

}  // namespace kq::bench
