#pragma once
// The dictionary side of the data-fetch engine: the rows of the TQS* tables of the report
// database, loaded on first use into cached objects that live as long as the engine. Every
// lookup but databases and dictionaries is scoped by the dictionary of the current database.
// Nothing is reloaded: a dictionary change is seen by the next engine, not by this one.

#include <QSqlRecord>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "fetch/dict_parser.h"
#include "fetch/dictionary_model.h"

namespace kq {

class FetchDictionary : public DictParser {
 public:
  explicit FetchDictionary(const QString& hostProduct = {});
  ~FetchDictionary() override;

  void SetCurrentDB(const QString& code) { currentDB_ = code; }
  QString GetCurrentDB() const { return currentDB_; }

  // Each gives none when no row has the key (and then asks the database again next time).
  // Table, field and parameter codes are looked up in upper case, the others as given.
  const Dictionary* GetDict(const QString& code);
  const DictDatabase* GetDictDB(const QString& code);
  const DictTable* GetDictTable(const QString& code);
  const DictField* GetDictField(const QString& code);
  const DictObject* GetDictObject(const QString& code);
  const ObjectRelation* GetObjRelation(const QString& object, const QString& masterTable, const QString& detailTable);
  const DictSource* GetSource(const QString& code);
  const LibraryParameter* GetDllParam(const QString& name);

  // The field of a lookup table that explains detailField, for the first relation whose lookup
  // table's name occurs in tableName; empty when none.
  QString FindLookupField(const QString& detailField, const QString& tableName);
  // The reverse: the detail field explained by lookupField in a table named in tableName.
  QString FindDetailField(const QString& lookupField, const QString& tableName);
  QString ObjectMainTable(const QString& object);  // the evaluated name of the object's main table
  QString SourcePeriodKind(const QString& source);
  QString SourceDescription(const QString& source);  // of an external dictionary's source
  // "[" code "]" description of every database, in table order (no user rights restrict them).
  QStringList ListDatabases();
  const KindNode* GetKindTree(const QString& databaseCode);

  // The lookups of the expression language: types in its letters (an FFLD_TYPE or FOBJ_TYPE of
  // "I", "D" or "L" reads as "Q", "T" or "P").
  std::optional<QChar> FieldTypeOf(const QString& code) override;
  QChar FieldType(const QString& code);  // only for existing fields
  bool ObjectExists(const QString& code) override;
  QChar ObjectType(const QString& code) override;
  std::optional<FieldNaming> FieldNames(const QString& code) override;

  // The error text of the last load query that failed; empty when none did.
  QString LastLoadError() const { return lastLoadError_; }

 protected:
  // The dictionary of the current database; none when the database is unknown.
  std::optional<QString> CurrentDictCode();
  // The evaluated physical name of a table code; empty for an unknown table.
  QString TableName(const QString& code);

 private:
  // Keeps the error state of a parse in progress while a row's expressions are parsed: a
  // lookup from the lexer may load rows in the middle of a parse.
  class KeptError {
   public:
    explicit KeptError(FetchDictionary& parser) : parser_(parser), state_(parser.SaveErrorState()) {}
    ~KeptError() { parser_.RestoreErrorState(state_); }
    KeptError(const KeptError&) = delete;
    KeptError& operator=(const KeptError&) = delete;

   private:
    FetchDictionary& parser_;
    ErrorState state_;
  };
  // The tree of an expression column; none for an empty text.
  TokenPtr Parsed(TokenPtr (DictParser::*parse)(const QString&), const QString& text);

  // The rows of a load query (the values of "?" bound in order); none when it failed.
  std::optional<std::vector<QSqlRecord>> LoadRows(const QString& sql, const QVariantList& values);
  std::optional<QSqlRecord> LoadRow(const QString& sql, const QVariantList& values);
  // A dictionary-scoped row: sql ends with "FDICT_CODE=?", which receives the current dictionary.
  std::optional<QSqlRecord> LoadScopedRow(const QString& sql, QVariantList values);
  std::vector<QSqlRecord> LoadScopedRows(const QString& sql, QVariantList values);
  KindNode LoadKindTree(const QString& dictCode, QChar mode);
  const DictField* ReferencedField(const QString& code);  // none for an empty code
  // First relation row of TQSRELA keyed on keyColumn = code whose tableColumn's table is named
  // in tableName: its resultColumn.
  QString FindRelatedField(const char* keyColumn, const QString& code, const char* tableColumn,
                           const char* resultColumn, const QString& tableName);

  std::map<QString, std::unique_ptr<Dictionary>> dicts_;
  std::map<QString, std::unique_ptr<DictDatabase>> databases_;
  std::map<QString, std::unique_ptr<DictTable>> tables_;
  std::map<QString, std::unique_ptr<DictField>> fields_;
  std::map<QString, std::unique_ptr<DictObject>> objects_;
  std::map<QString, std::unique_ptr<ObjectRelation>> relations_;
  std::map<QString, std::unique_ptr<DictSource>> sources_;
  std::map<QString, std::unique_ptr<LibraryParameter>> parameters_;
  QString currentDB_;
  QString lastLoadError_;
};

}  // namespace kq
