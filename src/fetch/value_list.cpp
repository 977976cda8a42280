// The distinct values of a dictionary field, with the texts that explain them, for the
// parameter wizard.

#include "fetch/value_list.h"

#include <QSqlRecord>

#include "env/database.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_sql_text.h"
#include "fetch/internal/plugin_text.h"
#include "fetch/plugin/kq_fetch_plugin.h"
#include "fetch/wizard_editors.h"

namespace kq {

namespace {

// An inactive query yields no rows, so ReadValueList succeeds with an empty list.
FetchValueList NoValues() { return {QSqlQuery(), {}}; }

// A value as the wizard lists it: a date as the wizard writes it, anything else trimmed.
QString ListedValue(const QVariant& value) {
  // A QDateTime keeps only its date.
  if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
    return WizardDate(value.toDate());
  return value.toString().trimmed();
}

// Gives the single value '#'. ReadValueList treats '#' as a first row as failure, so returning
// this marks a list that could not be built.
FetchValueList PlaceholderList() {
  FetchValueList list{QSqlQuery(ReportDatabase()), {}};
  list.query.exec(QStringLiteral("Select distinct('#') From TQSField "));
  return list;
}

}  // namespace

// Sets the current database, then looks it up. An unknown database gives the '#' list. The dialect
// is set before the check for failed databases, which return no values. A database without a
// dialect or an unknown field gives the '#' list. An external dictionary goes to its plugin.
FetchValueList FetchEngine::OpenValueList(const QString& databaseCode, const QString& fieldCode, int length) {
  SetCurrentDB(databaseCode);
  const DictDatabase* database = GetDictDB(databaseCode);
  if (!database) return PlaceholderList();
  SetDialect(MakeSourceDialect(database->kind));
  if (failedDatabases_.contains(databaseCode)) return NoValues();
  if (!Dialect()) return PlaceholderList();
  if (database->dictionary && database->dictionary->IsExternal())
    return OpenExternalValueList(databaseCode, fieldCode, length);
  const DictField* field = GetDictField(fieldCode);
  if (!field) return PlaceholderList();

  const QString column = FieldColumnName(field->code);
  const QString table = FieldTableName(field->code);
  const QString fieldFilter = FilterSql(field->filter.get());
  const QString tableFilter = FilterSql(field->table ? field->table->filter.get() : nullptr);
  // A note reference longer than one character names a note field once its first character is
  // dropped.
  const DictField* note = field->noteText.size() > 1 ? GetDictField(field->noteText.mid(1)) : nullptr;
  QString selected = column;
  QString sql;
  if (!note) {
    sql = QStringLiteral("Select distinct ") + column + QStringLiteral(" From ") + table;
  } else if (note->table == field->table) {
    sql = QStringLiteral("Select distinct ") + column + QLatin1Char(',') + EvalValue(field->noteExpression.get()) +
          QStringLiteral(" From ") + table;
  } else {
    // A note in another table is joined on the lookup field's column, or on the same column name
    // when there is no lookup field.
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
  // The filter texts may be empty; TidyWhere is applied to the finished statement.
  if (!sql.contains(QLatin1String(" Where "))) sql += QStringLiteral(" Where ") + fieldFilter + QStringLiteral(" And ") + tableFilter;
  // Length 3 adds Like '___', keeping only values of three characters; ReadValueList passes 0.
  if (length > 0) {
    sql += QStringLiteral(" And ") + selected + QStringLiteral(" Like '") + QString(length, QLatin1Char('_')) +
           QLatin1Char('\'');
  }
  sql = TidyWhere(sql + QStringLiteral(" Order by ") + selected);

  const std::optional<QSqlDatabase> connection = ConnectDB(databaseCode);
  // A failed connection gives an empty list, which reads as success. A failed query gives the '#'
  // list, which reads as failure.
  if (!connection) return NoValues();
  std::optional<QSqlQuery> query = OpenOnConnection(*connection, sql);
  if (!query) return PlaceholderList();
  QStringList titles{field->description};
  if (note) titles << QStringLiteral("说明");
  return {std::move(*query), titles};
}

// The library parameter lists variable names separated by ";". Their values go to the plugin's
// "D_" export, joined by newlines. The export fills the zeroed statement and title buffers.
FetchValueList FetchEngine::OpenExternalValueList(const QString& databaseCode, const QString& fieldCode, int length) {
  const LibraryParameter* parameter = GetDllParam(fieldCode);
  QStringList variables;
  if (parameter) {
    for (const QString& name : parameter->variables.split(u';', Qt::SkipEmptyParts))
      variables << GetTextVariable(name.trimmed().toUpper());
  }
  const std::optional<QSqlDatabase> connection = ConnectDB(databaseCode);
  if (!connection) return {};
  const Result<ExternalLibrary*> library = CurrentLibrary();
  const auto build = library ? reinterpret_cast<KqPluginValueList>((*library)->Export("D_", fieldCode)) : nullptr;
  if (!build) return PlaceholderList();
  std::array<char, KQ_FETCH_LIST_SIZE> statement{};
  std::array<char, KQ_FETCH_TITLE_SIZE> title{};
  build(ToPluginText(variables.join(u'\n')).constData(), statement.data(), length, title.data());
  QString sql = FromPluginText(statement);
  // The length filter goes before the last ORDER BY on the first selected column. "Select
  // code,name FROM t Where x ORDER BY code" with length 2 gets " And code Like '__' ". It is added
  // only when Select, a later FROM and ORDER BY are all found.
  if (length > 0) {
    const qsizetype select = sql.indexOf(QLatin1String("Select "), 0, Qt::CaseInsensitive);
    const qsizetype from = sql.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive);
    const qsizetype order = sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    if (select >= 0 && from > select && order > 0) {
      const QString column = sql.mid(select + 7, from - select - 7).section(u',', 0, 0).trimmed();
      sql.insert(order, QStringLiteral(" And ") + column + QStringLiteral(" Like '") + QString(length, u'_') +
                            QStringLiteral("' "));
    }
  }
  std::optional<QSqlQuery> query = OpenOnConnection(*connection, sql);
  if (!query) return PlaceholderList();
  return {std::move(*query), {FromPluginText(title), QStringLiteral("说明")}};
}

// Column 0 gives the listed value and a second column the trimmed note. finish releases the query
// before the check for the '#' list.
Result<ValueListRows> ReadValueList(FetchEngine& engine, const QString& databaseCode, const QString& fieldCode) {
  FetchValueList list = engine.OpenValueList(databaseCode, fieldCode, 0);
  ValueListRows read{list.titles, {}};
  while (list.query.isActive() && list.query.next()) {
    QStringList row{ListedValue(list.query.value(0))};
    if (list.query.record().count() > 1) row << list.query.value(1).toString().trimmed();
    read.rows.push_back(row);
  }
  list.query.finish();
  if (!read.rows.empty() && read.rows.front().value(0) == u"#")
    return Failure(QStringLiteral("无法读取%1的值列表").arg(fieldCode));
  return read;
}

}  // namespace kq
