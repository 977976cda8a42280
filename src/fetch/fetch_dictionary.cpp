// Loading dictionary rows into the engine's caches.
//
// Each loader puts its object into the cache before it parses the row's expressions and
// resolves the row's references: those may come back to the object being loaded (a table
// whose explanation field lies in the table itself), and must then find it instead of
// loading it again. Every key is scoped by its dictionary, so an engine that moves between
// databases of different dictionaries never mixes their rows. Of duplicate rows the first is
// used, on every call alike.

#include "fetch/fetch_dictionary.h"

#include <QSqlQuery>

#include "env/database.h"
#include "fetch/dictionary_rows.h"

namespace kq {

namespace {

// Returns the cached object without inserting anything: a miss leaves the map unchanged, so a key
// whose row was not found is queried again on the next call.
template <typename T>
T* Cached(const std::map<QString, std::unique_ptr<T>>& cache, const QString& key) {
  const auto found = cache.find(key);
  return found == cache.end() ? nullptr : found->second.get();
}

// Only called after a miss, so the slot is new; the object lives on the heap under its unique_ptr
// and map nodes never move, so the returned reference and the pointers handed out later stay valid
// for the engine's lifetime.
template <typename T>
T& Store(std::map<QString, std::unique_ptr<T>>& cache, const QString& key) {
  auto& slot = cache[key];
  slot = std::make_unique<T>();
  return *slot;
}

// For example dictionary "D1" and table "ACC" give "D1|ACC"; the same code under another
// dictionary is a different entry.
QString ScopedKey(const QString& dictCode, const QString& code) { return dictCode + QLatin1Char('|') + code; }

// Entries of a comma-separated list column; blanks between commas are no entries.
QStringList ListEntries(const QString& text) {
  QStringList entries;
  // For example "F1, ,F2," gives F1 and F2, each with surrounding spaces trimmed.
  for (const QString& entry : text.split(QLatin1Char(','))) {
    const QString trimmed = entry.trimmed();
    if (!trimmed.isEmpty()) entries << trimmed;
  }
  return entries;
}

// Read in this order into DictSource::bounds, so bounds[i] always comes from the column at
// position i here.
constexpr const char* kBoundColumns[kSourceBoundCount] = {
    "FSRC_NSTA", "FSRC_NEND", "FSRC_JSTA", "FSRC_JEND", "FSRC_YSTA", "FSRC_YEND", "FSRC_XSTA",
    "FSRC_XEND", "FSRC_ZSTA", "FSRC_ZEND", "FSRC_RSTA", "FSRC_REND", "FSRC_DSTA", "FSRC_DEND"};

// GetSource stops reading FSRC_ITEM entries once this many items are held; later entries are
// ignored.
constexpr size_t kMaxSourceItems = 31;

}  // namespace

FetchDictionary::FetchDictionary(const QString& hostProduct) : DictParser(hostProduct) {}

FetchDictionary::~FetchDictionary() = default;

// Runs on the report database with the values bound to the "?" marks in order. A failed query
// leaves its text in lastLoadError_ and gives none, while a query that matches nothing gives an
// empty vector, so callers can tell the two apart. lastLoadError_ is not cleared on success.
std::optional<std::vector<QSqlRecord>> FetchDictionary::LoadRows(const QString& sql, const QVariantList& values) {
  QSqlQuery query(ReportDatabase());
  const QString error = OpenOrExec(query, sql, QueryMode::Open, values).error();
  if (!error.isEmpty()) {
    lastLoadError_ = error;
    return std::nullopt;
  }
  std::vector<QSqlRecord> rows;
  while (query.next()) rows.push_back(query.record());
  return rows;
}

// Failure and an empty result both give none. Only the first row is returned, which is what makes
// duplicate rows resolve to the first.
std::optional<QSqlRecord> FetchDictionary::LoadRow(const QString& sql, const QVariantList& values) {
  std::optional<std::vector<QSqlRecord>> rows = LoadRows(sql, values);
  if (!rows || rows->empty()) return std::nullopt;
  return rows->front();
}

// values is taken by value, so appending the dictionary code does not touch the caller's list; the
// code goes last because it must fill the final "?". When the current database is unknown, no
// query runs at all.
std::optional<QSqlRecord> FetchDictionary::LoadScopedRow(const QString& sql, QVariantList values) {
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return std::nullopt;
  values << *dictCode;
  return LoadRow(sql, values);
}

// A failed query and an unknown database both give an empty list, the same as a query with no
// rows.
std::vector<QSqlRecord> FetchDictionary::LoadScopedRows(const QString& sql, QVariantList values) {
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return {};
  values << *dictCode;
  return LoadRows(sql, values).value_or(std::vector<QSqlRecord>());
}

// Goes through GetDictDB, so the first scoped lookup also loads and caches the current database
// row and its dictionary.
std::optional<QString> FetchDictionary::CurrentDictCode() {
  const DictDatabase* database = GetDictDB(currentDB_);
  if (!database) return std::nullopt;
  return database->dictCode;
}

// Text that is empty or only whitespace gives null without calling the parser, so blank columns
// never raise parse errors; other text is parsed untrimmed.
TokenPtr FetchDictionary::Parsed(TokenPtr (DictParser::*parse)(const QString&), const QString& text) {
  if (text.trimmed().isEmpty()) return nullptr;
  return (this->*parse)(text);
}

// The code is trimmed here and uppercased by GetDictField, so " acc " and "ACC" reach the same
// cached field.
const DictField* FetchDictionary::ReferencedField(const QString& code) {
  return code.trimmed().isEmpty() ? nullptr : GetDictField(code.trimmed());
}

// Dictionaries are keyed by their bare code, not scoped. An empty code gives null without a query,
// which is what a database row with a blank FDICT_CODE gets.
const Dictionary* FetchDictionary::GetDict(const QString& code) {
  if (code.isEmpty()) return nullptr;
  if (const Dictionary* cached = Cached(dicts_, code)) return cached;
  const std::optional<QSqlRecord> row =
      LoadRow(QStringLiteral("Select * From TQSDICT Where FDICT_CODE=?"), {code});
  if (!row) return nullptr;
  Dictionary& dict = Store(dicts_, code);
  dict.description = ColumnText(*row, "FDICT_DESC");
  dict.code = code;
  dict.mode = ColumnLetter(*row, "FDICT_MODE", QLatin1Char('0'));
  // The tree is built once with the dictionary and then reused through GetKindTree.
  dict.sourceTree = LoadKindTree(code, dict.mode);
  return &dict;
}

// Mode '0' builds the tree from TQSKIND ordered by FKIND_ORDER; any other mode uses TQSFUNC
// ordered by FSRC_KIND. Each row becomes a (kind, description, FSRC_CODE) triple for
// BuildKindTree. A failed query gives a tree built from no rows.
KindNode FetchDictionary::LoadKindTree(const QString& dictCode, QChar mode) {
  const bool ordinary = mode == QLatin1Char('0');
  const QString sql = ordinary
                          ? QStringLiteral("select * from TQSKIND where FDICT_CODE=? order by FKIND_ORDER")
                          : QStringLiteral("select * from TQSFUNC where FDICT_CODE=? order by FSRC_KIND");
  std::vector<KindRow> kindRows;
  for (const QSqlRecord& row : LoadRows(sql, {dictCode}).value_or(std::vector<QSqlRecord>())) {
    kindRows.push_back({ColumnText(row, ordinary ? "FKIND_ORDER" : "FSRC_KIND"),
                        ColumnText(row, ordinary ? "FKIND_DESC" : "FSRC_DESC"), ColumnText(row, "FSRC_CODE")});
  }
  return BuildKindTree(kindRows);
}

// Database rows are keyed by their bare code, because the row itself names the dictionary that
// scopes every other lookup.
const DictDatabase* FetchDictionary::GetDictDB(const QString& code) {
  if (const DictDatabase* cached = Cached(databases_, code)) return cached;
  const std::optional<QSqlRecord> row = LoadRow(QStringLiteral("Select * From TQSDB Where FDB_CODE=?"), {code});
  if (!row) return nullptr;
  // Saves the parse error state and restores it when the function returns, so parsing FDB_PATH
  // here does not disturb a parse that led to this load.
  const KeptError kept(*this);
  context().currentCode = code;
  DictDatabase& database = Store(databases_, code);
  database.code = code;
  database.description = ColumnText(*row, "FDB_DESC");
  database.user = ColumnText(*row, "FDB_USER");
  database.password = ColumnText(*row, "FDB_PASS");
  database.server = ColumnText(*row, "FDB_SERV");
  database.kind = ColumnLetter(*row, "FDB_RDB", QLatin1Char(' '));
  database.aliasFlag = ColumnLetter(*row, "FDB_PTYPE", QLatin1Char(' '));
  database.dictCode = ColumnText(*row, "FDICT_CODE");
  database.pathExpression = Parsed(&DictParser::ParseStringExpr, ColumnText(*row, "FDB_PATH"));
  // Loaded last, so the dictionary pointer is null when the row's FDICT_CODE is blank or names no
  // dictionary.
  database.dictionary = GetDict(database.dictCode);
  return &database;
}

// The code is uppercased before it forms the key, so "acc" and "ACC" share the entry "D1|ACC". The
// explanation field is resolved after the expressions are parsed. If that field belongs to this
// table, its own GetDictTable call finds this entry already stored.
const DictTable* FetchDictionary::GetDictTable(const QString& code) {
  const QString upper = code.toUpper();
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return nullptr;
  const QString key = ScopedKey(*dictCode, upper);
  if (const DictTable* cached = Cached(tables_, key)) return cached;
  const std::optional<QSqlRecord> row =
      LoadScopedRow(QStringLiteral("Select * From TQSTABLE Where FTBL_CODE=? and FDICT_CODE=?"), {upper});
  if (!row) return nullptr;
  const KeptError kept(*this);
  context().currentCode = upper;
  DictTable& table = Store(tables_, key);
  table.code = upper;
  table.description = ColumnText(*row, "FTBL_DESC");
  table.nameExpression = Parsed(&DictParser::ParseStringExpr, ColumnText(*row, "FTBL_NAME"));
  table.filter = Parsed(&DictParser::ParseCondition, ColumnText(*row, "FTBL_FILTER"));
  table.explanationField = ReferencedField(ColumnText(*row, "FEXP_CODE"));
  table.dictionary = GetDict(*dictCode);
  return &table;
}

// Like tables, fields are keyed by the uppercased code, and FTBL_CODE is also uppercased before
// the table lookup.
const DictField* FetchDictionary::GetDictField(const QString& code) {
  const QString upper = code.toUpper();
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return nullptr;
  const QString key = ScopedKey(*dictCode, upper);
  if (const DictField* cached = Cached(fields_, key)) return cached;
  const std::optional<QSqlRecord> row =
      LoadScopedRow(QStringLiteral("Select * From TQSFIELD Where FFLD_CODE=? and  FDICT_CODE=?"), {upper});
  if (!row) return nullptr;
  const KeptError kept(*this);
  context().currentCode = upper;
  DictField& field = Store(fields_, key);
  field.code = upper;
  field.dataType = ColumnLetter(*row, "FFLD_TYPE");
  field.nameType = ColumnLetter(*row, "FFLD_NTYPE");
  field.description = ColumnText(*row, "FFLD_DESC");
  field.noteText = ColumnText(*row, "FFLD_NOTE");
  field.tableCode = ColumnText(*row, "FTBL_CODE").toUpper();
  field.dictionary = GetDict(*dictCode);
  field.nameExpression = Parsed(&DictParser::ParseStringExpr, ColumnText(*row, "FFLD_NAME"));
  // The same note text is kept both raw in noteText and as a parsed tree.
  field.noteExpression = Parsed(&DictParser::ParseStringExpr, field.noteText);
  field.etypeExpression = Parsed(&DictParser::ParseStringExpr, ColumnText(*row, "FFLD_ETYPE"));
  field.filter = Parsed(&DictParser::ParseCondition, ColumnText(*row, "FFLD_FILTER"));
  // Resolved after all four expressions are parsed. The table in turn may ask for this field as
  // its explanation field and gets the stored entry.
  field.table = GetDictTable(field.tableCode);
  field.explanationField = ReferencedField(ColumnText(*row, "FEXP_CODE"));
  return &field;
}

// The object code is used as given, not uppercased, so the key is case-sensitive.
const DictObject* FetchDictionary::GetDictObject(const QString& code) {
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return nullptr;
  const QString key = ScopedKey(*dictCode, code);
  if (const DictObject* cached = Cached(objects_, key)) return cached;
  const std::optional<QSqlRecord> row =
      LoadScopedRow(QStringLiteral("Select * From TQSOBJ Where FOBJ_CODE=? and  FDICT_CODE=?"), {code});
  if (!row) return nullptr;
  const KeptError kept(*this);
  context().currentCode = code;
  DictObject& object = Store(objects_, key);
  object.code = code;
  object.resultType = ColumnLetter(*row, "FOBJ_TYPE");
  object.description = ColumnText(*row, "FOBJ_DESC");
  object.dictionary = GetDict(*dictCode);
  object.sourceExpression = Parsed(&DictParser::ParseGeneralExpr, ColumnText(*row, "FOBJ_SRC"));
  object.condition = Parsed(&DictParser::ParseCondition, ColumnText(*row, "FOBJ_COND"));
  // Every relation row of the object is loaded, then each is looked up again as a row of its own
  // through GetObjRelation.
  const std::vector<QSqlRecord> relationRows =
      LoadScopedRows(QStringLiteral("Select * From TQSORELA Where FOBJ_CODE=? And FDict_Code=?"), {code});
  for (const QSqlRecord& relationRow : relationRows) {
    const QString master = ColumnText(relationRow, "FRELA_MTBL");
    const QString detail = ColumnText(relationRow, "FRELA_DTBL");
    // Only the first relation row sets the main table. The query has no ORDER BY, so which row
    // comes first is decided by the database.
    if (object.relations.empty()) object.mainTableCode = ColumnText(relationRow, "FRELA_HTAB");
    // GetObjRelation calls back into GetDictObject for this code and receives this object as it is
    // filled so far.
    object.relations.emplace_back(master + QLatin1Char('|') + detail, GetObjRelation(code, master, detail));
  }
  return &object;
}

// For example object "OB" with master "T1" and detail "T2" under "D1" gives the key "D1|OB|T1|T2".
// No expression is parsed here, and the fields it loads keep their own error state.
const ObjectRelation* FetchDictionary::GetObjRelation(const QString& object, const QString& masterTable,
                                               const QString& detailTable) {
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return nullptr;
  const QString key = ScopedKey(*dictCode, object + QLatin1Char('|') + masterTable + QLatin1Char('|') + detailTable);
  if (const ObjectRelation* cached = Cached(relations_, key)) return cached;
  const std::optional<QSqlRecord> row = LoadScopedRow(
      QStringLiteral("Select * From TQSORELA Where FOBJ_CODE=? AND FRELA_MTBL=? AND FRELA_DTBL=? and  FDICT_CODE=?"),
      {object, masterTable, detailTable});
  if (!row) return nullptr;
  ObjectRelation& relation = Store(relations_, key);
  relation.dictionary = GetDict(*dictCode);
  // When the relation is loaded first, this loads its object, whose own relation loop finds this
  // relation already stored.
  relation.object = GetDictObject(object);
  relation.masterTableCode = masterTable;
  relation.detailTableCode = detailTable;
  relation.masterField = ReferencedField(ColumnText(*row, "FRELA_MFLD"));
  relation.detailField = ReferencedField(ColumnText(*row, "FRELA_DFLD"));
  relation.thirdField = ReferencedField(ColumnText(*row, "FRELA_HFLD"));
  return &relation;
}

// The source code is used as given.
const DictSource* FetchDictionary::GetSource(const QString& code) {
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return nullptr;
  const QString key = ScopedKey(*dictCode, code);
  if (const DictSource* cached = Cached(sources_, key)) return cached;
  const std::optional<QSqlRecord> row =
      LoadScopedRow(QStringLiteral("Select * From TQSSRC Where FSRC_CODE=? and  FDICT_CODE=?"), {code});
  if (!row) return nullptr;
  const KeptError kept(*this);
  DictSource& source = Store(sources_, key);
  source.code = code;
  source.dictionary = GetDict(*dictCode);
  source.description = ColumnText(*row, "FSRC_DESC");
  source.periodKind = ColumnLetter(*row, "FSRC_DKIND");
  source.expression = Parsed(&DictParser::ParseGeneralExpr, ColumnText(*row, "FSRC_EXPRE"));
  source.sourceType = ColumnLetter(*row, "FSRC_TYPE");
  for (int i = 0; i < kSourceBoundCount; ++i) {
    source.bounds[static_cast<size_t>(i)] = ColumnInteger(*row, kBoundColumns[i], kBoundFromArgument);
  }
  for (const QString& entry : ListEntries(ColumnText(*row, "FSRC_VAR"))) {
    // Each FSRC_VAR entry is paired with its field, or with null when no such field exists.
    source.parameters.emplace_back(entry, GetDictField(entry));
  }
  for (const QString& entry : ListEntries(ColumnText(*row, "FSRC_ITEM"))) {
    if (source.items.size() == kMaxSourceItems) break;
    // The first two characters are the item number and the rest is the field code: "03ACC" gives
    // number 3 and field "ACC", while the whole entry is kept as the item's name. A non-numeric
    // prefix makes toInt give 0. Both vectors always grow together, so they keep the same length.
    source.itemNumbers.push_back(entry.left(2).toInt());
    source.items.emplace_back(entry, GetDictField(entry.mid(2)));
  }
  return &source;
}

// The name is uppercased for the key and the stored name. No expression is parsed, so no error
// state is kept.
const LibraryParameter* FetchDictionary::GetDllParam(const QString& name) {
  const QString upper = name.toUpper();
  const std::optional<QString> dictCode = CurrentDictCode();
  if (!dictCode) return nullptr;
  const QString key = ScopedKey(*dictCode, upper);
  if (const LibraryParameter* cached = Cached(parameters_, key)) return cached;
  const std::optional<QSqlRecord> row =
      LoadScopedRow(QStringLiteral("Select * From TQSPARAM Where FPARA_NAME=? and FDICT_CODE=?"), {upper});
  if (!row) return nullptr;
  context().currentCode = upper;
  LibraryParameter& parameter = Store(parameters_, key);
  parameter.name = upper;
  parameter.description = ColumnText(*row, "FPARA_DESC");
  parameter.dataType = ColumnLetter(*row, "FPARA_DATATYPE");
  parameter.kind = ColumnInteger(*row, "FPARA_KIND", 0);
  parameter.periodKind = ColumnLetter(*row, "FPARA_DKIND");
  // digitValue turns '1' into 1; a letter that is not a digit gives -1.
  parameter.startEndFlag = ColumnLetter(*row, "FPARA_STAEND", QLatin1Char('0')).digitValue();
  parameter.sourceTag = ColumnLetter(*row, "FPARA_SRCTAG", QLatin1Char('0')).digitValue();
  parameter.parameterTag = ColumnLetter(*row, "FPARA_PTAG", QLatin1Char('0')).digitValue();
  parameter.variables = ColumnText(*row, "FPARA_VARS");
  parameter.publicName = ColumnText(*row, "FPARA_PUBNAME");
  return &parameter;
}

}  // namespace kq
