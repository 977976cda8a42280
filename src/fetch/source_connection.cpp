// Connections to the source databases of the dictionary, through Qt SQL drivers chosen by the
// database kind. A database reached through a named connection ("alias") is a copy of the
// application's connection of that name.

#include <QSqlError>

#include "fetch/fetch_engine.h"
#include "fetch/value_evaluator.h"

namespace kq {

namespace {

struct SourceSettings {
  QString driver;
  QString databaseName;
  bool needsPath = false;
  bool needsUser = false;
  bool needsServer = false;
};

// Server products go through ODBC (or their own Qt driver) with the database P on server S;
// the local-file kinds keep their data in an SQLite file at P.
SourceSettings SettingsFor(QChar kind, const QString& path, const QString& server) {
  const QString odbcServer = QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3");
  switch (kind.unicode()) {
    case 'A':
      return {QStringLiteral("QODBC"), QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=") + path,
              true, true, false};
    case 'B':
    case 'I': return {QStringLiteral("QODBC"), QStringLiteral("DSN=%1;DATABASE=%2").arg(server, path), true, true, true};
    case 'M': return {QStringLiteral("QODBC"), odbcServer.arg(QStringLiteral("SQL Server"), server, path), true, true, true};
    case 'Y':
      return {QStringLiteral("QODBC"), odbcServer.arg(QStringLiteral("Adaptive Server Enterprise"), server, path), true,
              true, true};
    case 'N': return {QStringLiteral("QIBASE"), path, true, true, false};
    case 'O': return {QStringLiteral("QOCI"), server, false, true, true};
    default: return {QStringLiteral("QSQLITE"), path, true, false, false};
  }
}

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

FetchEngine::~FetchEngine() {
  for (const auto& [target, name] : openedTargets_) {
    {
      QSqlDatabase database = QSqlDatabase::database(name, false);
      database.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
}

QString FetchEngine::EvaluatedPath(const DictDatabase& database) {
  if (!database.pathExpression || !Dialect()) return {};
  // A path keeps its case: file systems may tell names apart by it.
  return ValueText(ValueEvaluator(*this, *Dialect()).Eval(*database.pathExpression));
}

std::optional<QSqlDatabase> FetchEngine::ConnectDB(const QString& code) {
  context().currentCode = code;
  if (failedDatabases_.contains(code)) return std::nullopt;
  const QString key = ConnectionKey(code);
  if (std::optional<QSqlDatabase> cached = CachedConnection(key)) return cached;
  const DictDatabase* database = GetDictDB(code);
  if (!database) {
    failure_ = QStringLiteral("未知的取数数据库：") + code;
    return std::nullopt;
  }
  if (!Dialect()) SetDialect(MakeSourceDialect(database->kind));
  context().currentCode = code;
  std::optional<QSqlDatabase> opened = OpenSource(*database, key);
  if (!opened) {
    failedDatabases_[code] = failure_;
    return std::nullopt;
  }
  return opened;
}

std::optional<QSqlDatabase> FetchEngine::OpenSource(const DictDatabase& database, const QString& key) {
  const QString path = EvaluatedPath(database);
  const QString unreachable = QStringLiteral("连接不上取数数据库“") + database.code + QStringLiteral("”（") + path +
                              QStringLiteral("）：");
  const SourceSettings settings = SettingsFor(database.kind, path, database.server);
  // Keys differ by year; a database reached the same way for several keys is opened once.
  const QString target = database.UsesAlias() ? QStringLiteral("alias|") + path
                                              : QStringList{settings.driver, settings.databaseName, database.user}.join(u'|');
  if (const auto shared = openedTargets_.find(target); shared != openedTargets_.end()) {
    connections_[key] = shared->second;
    return QSqlDatabase::database(shared->second, false);
  }
  // Connection names are global to the process: the engine's address keeps two engines apart.
  const QString name = key + QStringLiteral("@") + QString::number(reinterpret_cast<quintptr>(this), 16);
  QSqlDatabase connection;
  if (database.UsesAlias()) {
    if (!QSqlDatabase::contains(path)) {
      failure_ = unreachable + QStringLiteral("没有这个名字的连接");
      return std::nullopt;
    }
    connection = QSqlDatabase::cloneDatabase(path, name);
  } else {
    if ((settings.needsPath && Blank(path)) || (settings.needsUser && Blank(database.user)) ||
        (settings.needsServer && Blank(database.server))) {
      failure_ = unreachable + QStringLiteral("缺少路径、用户或服务器");
      return std::nullopt;
    }
    if (!QSqlDatabase::isDriverAvailable(settings.driver)) {
      failure_ = unreachable + QStringLiteral("没有驱动程序 ") + settings.driver;
      return std::nullopt;
    }
    connection = QSqlDatabase::addDatabase(settings.driver, name);
    connection.setDatabaseName(settings.databaseName);
    connection.setUserName(database.user);
    connection.setPassword(database.password);
    // A source database is only read; SQLite must not create a missing file.
    if (settings.driver == QLatin1String("QSQLITE")) connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  }
  if (!connection.open()) {
    failure_ = unreachable + connection.lastError().text();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return std::nullopt;
  }
  openedTargets_[target] = name;
  connections_[key] = name;
  return connection;
}

std::optional<QSqlDatabase> FetchEngine::CachedConnection(const QString& key) const {
  const auto found = connections_.find(key);
  if (found == connections_.end()) return std::nullopt;
  return QSqlDatabase::database(found->second, false);
}

std::optional<QSqlQuery> FetchEngine::OpenOnConnection(const QSqlDatabase& database, const QString& sql) {
  QSqlQuery query(database);
  query.setForwardOnly(true);
  if (!query.exec(sql)) return std::nullopt;
  return query;
}

}  // namespace kq
