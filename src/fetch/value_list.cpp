// The distinct values of a dictionary field, with the texts that explain them, for the
// parameter wizard.

#include "env/database.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_sql_text.h"

namespace kq {

namespace {

FetchValueList PlaceholderList() {
  FetchValueList list{QSqlQuery(ReportDatabase()), {}};
  list.query.exec(QStringLiteral("Select distinct('#') From TQSField "));
  return list;
}

}  // namespace

FetchValueList FetchEngine::OpenValueList(const QString& databaseCode, const QString& fieldCode, int length) {
  SetCurrentDB(databaseCode);
  const DictDatabase* database = GetDictDB(databaseCode);
  if (!database) return PlaceholderList();
  SetDialect(MakeDialect(database->kind));
  if (failedDatabases_.contains(databaseCode)) return {};
  // External dictionaries list their values through libraries of their own, which this
  // engine does not load.
  if (!Dialect() || (database->dictionary && database->dictionary->IsExternal())) return PlaceholderList();
  const DictField* field = GetDictField(fieldCode);
  if (!field) return PlaceholderList();

  const QString column = FieldColumnName(field->code);
  const QString table = FieldTableName(field->code);
  const QString fieldFilter = FilterSql(field->filter.get());
  const QString tableFilter = FilterSql(field->table ? field->table->filter.get() : nullptr);
  const DictField* note = field->noteText.size() > 1 ? GetDictField(field->noteText.mid(1)) : nullptr;
  QString selected = column;
  QString sql;
  if (!note) {
    sql = QStringLiteral("Select distinct ") + column + QStringLiteral(" From ") + table;
  } else if (note->table == field->table) {
    sql = QStringLiteral("Select distinct ") + column + QLatin1Char(',') + EvalValue(field->noteExpression.get()) +
          QStringLiteral(" From ") + table;
  } else {
    const QString noteTable = FieldTableName(note->code);
    const QString lookup = FindLookupField(field->code, noteTable);
    const DictField* lookupField = lookup.isEmpty() ? nullptr : GetDictField(lookup);
    selected = table + QLatin1Char('.') + column;
    sql = QStringLiteral("Select distinct ") + selected + QLatin1Char(',') + noteTable + QLatin1Char('.') +
          EvalValue(field->noteExpression.get()) + QStringLiteral(" From ") + table + QLatin1Char(',') + noteTable +
          QStringLiteral(" Where ") + selected + QStringLiteral(" = ") + noteTable + QLatin1Char('.') +
          (lookupField ? FieldColumnName(lookupField->code) : column) + QStringLiteral(" and ") + fieldFilter +
          QStringLiteral(" And ") + tableFilter + QStringLiteral(" and ") +
          FilterSql(note->table ? note->table->filter.get() : nullptr) + QStringLiteral(" and ") +
          FilterSql(note->filter.get()) + QStringLiteral(" and ") +
          FilterSql(lookupField ? lookupField->filter.get() : nullptr);
  }
  if (!sql.contains(QLatin1String(" Where "))) sql += QStringLiteral(" Where ") + fieldFilter + QStringLiteral(" And ") + tableFilter;
  if (length > 0) {
    sql += QStringLiteral(" And ") + selected + QStringLiteral(" Like '") + QString(length, QLatin1Char('_')) +
           QLatin1Char('\'');
  }
  sql = TidyWhere(sql + QStringLiteral(" Order by ") + selected);

  const std::optional<QSqlDatabase> connection = ConnectDB(databaseCode);
  if (!connection) return {};
  std::optional<QSqlQuery> query = OpenOnConnection(*connection, sql);
  if (!query) return PlaceholderList();
  QStringList titles{field->description};
  if (note) titles << QStringLiteral("说明");
  return {std::move(*query), titles};
}

}  // namespace kq
