/*
 * Helpers the database benchmarks build on. Exec runs statements and turns any failure into an
 * exception carrying the SQL and the driver's message. Sequence supplies a recursive counter that
 * AddConsolidatedReport and AddMemberUnits put in front of INSERT ... SELECT, so rows are made in
 * the database itself. NumericColumnFrame builds the frame stored with H001. OnEachProduct runs a
 * caller's measurement on a temporary SQLite file, then, if PGHOST is set, on PostgreSQL in a
 * freshly created schema that it drops afterwards.
 */
#include "bench_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "calc/cell_attribute.h"
#include "env/database.h"
#include "schema/frame_storage.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"

namespace kq::bench {

int PositiveSize(const QString& text, const QString& option) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // Text such as "12x" fails the conversion, and "0" or "-3" fail the range; for the option
  // "cells" the message reads "--cells takes a positive number".
  if (!ok || value < 1) throw std::runtime_error(("--" + option + " takes a positive number").toStdString());
  return value;
}

void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values) {
  QSqlQuery query(db);
  // SET cannot be prepared on PostgreSQL, so a statement without values is run as it stands.
  const bool ok = values.isEmpty() ? query.exec(sql) : (query.prepare(sql) && [&] {
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    return query.exec();
  }());
  if (!ok) throw std::runtime_error((sql + ": " + query.lastError().text()).toStdString());
}

QString Sequence(qint64 count) {
  // The anchor SELECT 1 has no condition, so Sequence(3) yields i = 1, 2, 3, and any count below 1
  // still yields the single row 1.
  return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
}

QByteArray NumericColumnFrame(int cells) {
  Workbook book;
  // Only sheet 2 receives text here: one record per row with the row number padded to 8, the
  // letter C, and the address padded to 32, padded out to kAttributeLength.
  book.insertSheets(2, 2);
  for (int row = 1; row <= cells; ++row) {
    const QString record = (QString::number(row).leftJustified(8) + u'C' + CellAddress(row, 1).leftJustified(32))
                               .leftJustified(kAttributeLength);
    book.setText(2, row, 1, record);
  }
  return SaveFrameToBytes(book);
}

void AddConsolidatedReport(QSqlDatabase db, int cells, int items, bool eliminated) {
  Exec(db, QStringLiteral("INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, "
                          "FHBB_FRAME) VALUES ('H001', 'B001', '合并报表', '01', 'Y', ?, 1, ?)"),
       {cells, NumericColumnFrame(cells)});
  // One TBB_HCELL row per cell: the id is the row number as text, at row i, column 1.
  Exec(db, Sequence(cells) +
               QStringLiteral("INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO) "
                              "SELECT CAST(i AS VARCHAR(8)), 'H001', i, 1 FROM n"));
  // With eliminated, i % 3 gives items 1, 2, 3 the modes 1, 2, 0 and so on; otherwise every item
  // gets '0'. Item 7 has source '7' and destination 'B7'.
  const QString mode = eliminated ? QStringLiteral("CAST(i % 3 AS VARCHAR(1))") : QStringLiteral("'0'");
  Exec(db, Sequence(items) +
               QStringLiteral("INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) SELECT 'H001', "
                              "CAST(i AS VARCHAR(8)), 'B' || CAST(i AS VARCHAR(8)), %1 FROM n")
                   .arg(mode));
}

void AddMemberUnits(QSqlDatabase db, int from, int to, int cells) {
  // i runs 1..to - from, so from = 0, to = 2 creates units '0110001' and '0110002'.
  Exec(db, Sequence(to - from) +
               QStringLiteral("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) SELECT '01' || CAST(%1 + i AS VARCHAR(8)), "
                              "'成员', 'D' FROM n")
                   .arg(10000 + from));
  // The qint64 cast keeps (to - from) * cells from overflowing int. Rows come in blocks of cells:
  // (i - 1) % cells + 1 picks the cell and (i - 1) / cells the unit; with cells = 3 and from = 0,
  // i = 4 is cell B1 of unit '0110002'.
  Exec(db, Sequence(qint64(to - from) * cells) +
               QStringLiteral("INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, "
                              "FDATA_VALUE) SELECT 'B001', 'B' || CAST((i - 1) % %1 + 1 AS VARCHAR(8)), "
                              "'01' || CAST(%2 + (i - 1) / %1 AS VARCHAR(8)), 2004, 3, 0, (i % 100000) / 100.0 + 0.25 "
                              "FROM n")
                   .arg(cells)
                   .arg(10001 + from));
}

QSqlDatabase OpenSqlite(const QString& connection, const QString& path) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  db.setDatabaseName(path);
  if (!OpenConnection(db)) throw std::runtime_error("SQLite did not open: " + db.lastError().text().toStdString());
  return db;
}

QSqlDatabase OpenPostgres(const QString& connection, const QString& database) {
  QSqlDatabase pg = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
  pg.setHostName(qEnvironmentVariable("PGHOST"));
  // An unset, zero or non-numeric PGPORT reads as 0, which falls back to 5432.
  pg.setPort(qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432);
  pg.setUserName(qEnvironmentVariable("PGUSER"));
  pg.setPassword(qEnvironmentVariable("PGPASSWORD"));
  pg.setDatabaseName(database);
  if (!OpenConnection(pg)) throw std::runtime_error("PostgreSQL did not open: " + pg.lastError().text().toStdString());
  return pg;
}

QString DefaultPostgresDatabase() { return qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")); }

void UseFreshSchema(QSqlDatabase pg, const QString& schema) {
  Exec(pg, QStringLiteral("SET client_min_messages TO warning"));  // no notice per table dropped
  Exec(pg, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
  Exec(pg, QStringLiteral("CREATE SCHEMA %1").arg(schema));
  // With the search path set, later unqualified table names land in the fresh schema; like the
  // other SETs, it goes through Exec without values, so it is not prepared.
  Exec(pg, QStringLiteral("SET search_path TO %1").arg(schema));
}

void OnEachProduct(const QString& schema, const std::function<void(const char* product, QSqlDatabase db)>& measure) {
  {
    // The SQLite file lives in a temporary directory removed when this block ends, after the
    // connection is closed.
    QTemporaryDir dir;
    QSqlDatabase sqlite = OpenSqlite(QStringLiteral("bench_sqlite"), dir.filePath(QStringLiteral("bench.db")));
    measure("SQLite", sqlite);
    sqlite.close();
  }
  if (!qEnvironmentVariableIsSet("PGHOST")) {
    std::printf("PostgreSQL skipped: PGHOST is not set (run under pg_virtualenv)\n");
    return;
  }
  QSqlDatabase pg = OpenPostgres(QStringLiteral("bench_pg"), DefaultPostgresDatabase());
  UseFreshSchema(pg, schema);
  measure("PostgreSQL", pg);
  // The schema is dropped only after measure returns.
  Exec(pg, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
  pg.close();
}

}  // namespace kq::bench
