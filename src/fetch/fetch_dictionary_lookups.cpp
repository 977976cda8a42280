// Dictionary lookups built on the cached rows: names, types, relations and lists.

#include <QSqlQuery>

#include "env/database.h"
#include "fetch/dictionary_rows.h"
#include "fetch/fetch_dictionary.h"

namespace kq {

namespace {

// tableNames: one evaluated table name, or several joined with "|". Whole names are compared,
// so a short name never matches inside a longer one.
bool NamesTable(const QString& tableNames, const QString& name) {
  // An empty name never matches, even when tableNames holds an empty segment such as "A||B";
  // TableName gives an empty name for an unknown table, so such a relation row is skipped.
  return !name.isEmpty() && tableNames.split(QLatin1Char('|')).contains(name);
}

// The expression language types a column with its own letters; the dictionary may also give a
// column or an object the letters of a fetched value.
QChar ExpressionTypeLetter(QChar letter) {
  // The comparison is done in upper case, so lower-case letters map as well. Any other letter,
  // including a null QChar, is returned unchanged with its case kept.
  switch (letter.toUpper().unicode()) {
    case 'D': return QChar(dt::kDate);
    case 'I': return QChar(dt::kInteger);
    case 'L': return QChar(dt::kLogical);
    default: return letter;
  }
}

}  // namespace

// The name expression is evaluated on every call; only the table row is cached.
QString FetchDictionary::TableName(const QString& code) {
  const DictTable* table = GetDictTable(code);
  return table ? EvalValue(table->nameExpression.get()) : QString();
}

// The relation rows are not cached and are queried on each call. For example
// FindLookupField("acc", "T_A|T_B") selects the rows with FRELA_DFLD = "ACC" and evaluates each
// row's FRELA_HTAB table name. It returns the FRELA_HFLD of the first row whose name is T_A or
// T_B, in the database's row order.
QString FetchDictionary::FindRelatedField(const char* keyColumn, const QString& code, const char* tableColumn,
                                     const char* resultColumn, const QString& tableName) {
  const QString sql = QStringLiteral("Select * From TQSRELA Where %1=? and FDICT_CODE=?").arg(QLatin1String(keyColumn));
  for (const QSqlRecord& row : LoadScopedRows(sql, {code.toUpper()})) {
    if (NamesTable(tableName, TableName(ColumnText(row, tableColumn)))) return ColumnText(row, resultColumn);
  }
  return {};
}

QString FetchDictionary::FindLookupField(const QString& detailField, const QString& tableName) {
  return FindRelatedField("FRELA_DFLD", detailField, "FRELA_HTAB", "FRELA_HFLD", tableName);
}

// Same search with the roles swapped: it matches on FRELA_HFLD and tests the detail table
// FRELA_DTBL.
QString FetchDictionary::FindDetailField(const QString& lookupField, const QString& tableName) {
  return FindRelatedField("FRELA_HFLD", lookupField, "FRELA_DTBL", "FRELA_DFLD", tableName);
}

QString FetchDictionary::ObjectMainTable(const QString& object) {
  const DictObject* found = GetDictObject(object);
  // mainTableCode comes from the object's first relation row.
  return found ? TableName(found->mainTableCode) : QString();
}

QString FetchDictionary::SourcePeriodKind(const QString& source) {
  const DictSource* found = GetSource(source);
  // A null letter gives an empty string rather than a one-character string holding a null
  // character.
  return found && !found->periodKind.isNull() ? QString(found->periodKind) : QString();
}

// Not cached: it queries TQSFUNC with the dictionary code bound directly. A blank source, an
// unknown database, a failed query or a missing row all give the fixed not-found text, but a found
// row with an empty FSRC_DESC gives an empty string.
QString FetchDictionary::SourceDescription(const QString& source) {
  const QString notFound = QStringLiteral("未找到该来源");
  if (source.trimmed().isEmpty()) return notFound;
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return notFound;
  const std::optional<QSqlRecord> row =
      LoadRow(QStringLiteral("select FSRC_DESC from TQSFUNC where FSRC_CODE=? and FDICT_CODE=?"), {source, *dictCode});
  return row ? ColumnText(*row, "FSRC_DESC") : notFound;
}

// A failed query and an empty table both give an empty list. An entry reads like "[DB1]Main".
QStringList FetchDictionary::ListDatabases() {
  QStringList databases;
  const std::optional<std::vector<QSqlRecord>> rows =
      LoadRows(QStringLiteral("Select FDB_CODE,FDB_DESC,FDICT_CODE From TQSDB "), {});
  if (!rows) return databases;
  for (const QSqlRecord& row : *rows) {
    databases << QLatin1Char('[') + ColumnText(row, "FDB_CODE") + QLatin1Char(']') + ColumnText(row, "FDB_DESC");
  }
  return databases;
}

const KindNode* FetchDictionary::GetKindTree(const QString& databaseCode) {
  const DictDatabase* database = GetDictDB(databaseCode);
  // Points into the cached dictionary, so the tree stays valid as long as the engine does.
  return database && database->dictionary ? &database->dictionary->sourceTree : nullptr;
}

// None only when the field is unknown; a known field with no type letter gives whatever its row
// held.
std::optional<QChar> FetchDictionary::FieldTypeOf(const QString& code) {
  const DictField* field = GetDictField(code);
  if (!field) return std::nullopt;
  return ExpressionTypeLetter(field->dataType);
}

QChar FetchDictionary::FieldType(const QString& code) { return FieldTypeOf(code).value_or(QChar()); }

bool FetchDictionary::ObjectExists(const QString& code) { return GetDictObject(code) != nullptr; }

QChar FetchDictionary::ObjectType(const QString& code) {
  const DictObject* object = GetDictObject(code);
  return object ? ExpressionTypeLetter(object->resultType) : QChar();
}

// The name trees are borrowed from the cached field and table. The table's tree is null when the
// field's table row is missing.
std::optional<DictParser::FieldNaming> FetchDictionary::FieldNames(const QString& code) {
  const DictField* field = GetDictField(code);
  if (!field) return std::nullopt;
  return FieldNaming{field->nameType, field->nameExpression.get(),
                     field->table ? field->table->nameExpression.get() : nullptr};
}

}  // namespace kq
