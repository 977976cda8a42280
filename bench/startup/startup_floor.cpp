// The floor of a headless command's start-up: a program linking QtCore and QtSql alone that
// opens the report database through the SQLite driver as the host does (the same session
// setup) and reads one consolidated report's row. Usage: startup_floor DATABASE REPORT
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QCoreApplication app(argc, argv);
  bool found = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) return 1;
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.prepare(QStringLiteral("SELECT FHBB_NO, FHBB_NAME, FBB_NO FROM TBB_HDBF WHERE FHBB_NO = ?"));
    query.addBindValue(QString::fromLocal8Bit(argv[2]));
    found = query.exec() && query.next();
    query.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("floor"));
  return found ? 0 : 1;
}
