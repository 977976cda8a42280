#pragma once
// The data-fetch engine: turns a fetch expression into statements on its source database,
// one per calendar year of the period, connects to source databases, and opens the value
// lists of the parameter wizard. Connections stay open until the engine is destroyed; a
// database whose connection failed is not tried again by the same engine.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "fetch/external_library.h"
#include "fetch/fetch_dictionary.h"

namespace kq {

// One statement to run: its five-column value row is read by the value kind letter
// ('D', 'I', 'L', 'R', 'S') on the connection cached under connectionKey.
struct FetchStatement {
  QString sql;
  QChar kind;
  QString connectionKey;
  QString reference;  // "F" + field code or "O" + object code the statement fetches
  QString Line() const { return sql + QLatin1Char('|') + kind + QLatin1Char('|') + connectionKey; }
};

// What a fetch combines: 'F' a field, 'O' an object, 'Z' a compound of references; years is
// the number of calendar years fetched.
struct FetchShape {
  QChar kind;
  int years = 0;
  QString objectCode;
  QString Line() const;
};

// A compound source: its arithmetic written back ("+", "-", "*", "/", parentheses, numbers and
// references "F"/"O" + code) with the references in order.
struct CompoundFetch {
  QString arithmetic;
  QStringList references;
};

enum FetchBuildResult : int { kFetchBuilt = 0, kFetchFailed = 1, kFetchExternal = 255 };

// A fetch an outside dictionary's library serves: its source, the arguments as written and the
// period in force when it was built.
struct ExternalFetch {
  ExternalLibrary* library = nullptr;
  QString sourceCode;
  QString arguments;
  QDate from;
  QDate to;
};

// The distinct values of a field for the parameter wizard, with the column titles.
struct FetchValueList {
  QSqlQuery query;
  QStringList titles;
};

class FetchEngine : public FetchDictionary {
 public:
  using FetchDictionary::FetchDictionary;
  ~FetchEngine() override;

  // Set the period range first: tokens such as BN in the arguments are relative to it.
  // The range in force afterwards is the one the expression's period argument gives.
  int BuildFetch(const QString& expression);
  const std::vector<FetchStatement>& Statements() const { return statements_; }
  const std::vector<FetchShape>& Shapes() const { return shapes_; }
  const std::vector<CompoundFetch>& Compounds() const { return compounds_; }
  const DictSource* CurrentSource() const { return currentSource_; }
  // The fetch of the last BuildFetch that gave kFetchExternal; none after any other result.
  const std::optional<ExternalFetch>& External() const { return external_; }

  // The library of the current database's outside dictionary, loaded on first need.
  Result<ExternalLibrary*> CurrentLibrary();
  // The entries the current library's "P_" + name export lists, and the character it returns:
  // the value kind of a source; " " when the database or the export is missing.
  QChar GetDllParamValues(const QString& name, QStringList& entries);
  // Whether a source of the current database gives a text: its FSRC_TYPE is "C", or for an
  // outside dictionary its library says "C".
  bool SourceDeliversText(const QString& source);

  // Why the last BuildFetch failed, or the last connection could not be made.
  const QString& LastFailure() const { return failure_; }

  // The connection to a source database for the period range in force; none when it cannot
  // be made (remembered: that database is not tried again). Keys that reach the same
  // database share its connection.
  std::optional<QSqlDatabase> ConnectDB(const QString& code);
  // The connection already made under a key of the statement list.
  std::optional<QSqlDatabase> CachedConnection(const QString& key) const;
  // The statement opened on the connection; none on any error.
  std::optional<QSqlQuery> OpenOnConnection(const QSqlDatabase& database, const QString& sql);
  // Never fails: any error gives the one-row list "#". length > 0 keeps values of that length.
  FetchValueList OpenValueList(const QString& databaseCode, const QString& fieldCode, int length);

  // Database code, user, report set, start year and end year of the range in force.
  QString ConnectionKey(const QString& code) const;
  // The value select of a field with its table's and its own filter.
  QString BuildFieldQuery(const QString& fieldCode);
  // The conditions of the source's items: values holds one value list per item, comma-separated;
  // tables names the tables in the statement ("|"-separated) for lookup relations.
  QString BuildItemConditions(const QString& values, const QString& tables);
  // The qualified column of each item in the last item conditions built.
  const QStringList& ItemColumns() const { return itemColumns_; }

 private:
  // The statements of one reference, one per calendar year of the range; false when a
  // year's connection fails.
  bool AddReference(const DictToken& reference, const QString& itemValues);
  void BuildObjectQuery(const DictObject& object, const QString& itemValues, const QString& key,
                        const QString& reference);
  std::optional<QSqlDatabase> OpenSource(const DictDatabase& database, const QString& key);
  QString EvaluatedPath(const DictDatabase& database);
  QString FilterSql(const DictToken* filter);  // "1=1" for none

  // The value list of an outside dictionary's parameter: its library's "D_" export writes the
  // statement, run on the database's connection.
  FetchValueList OpenExternalValueList(const QString& databaseCode, const QString& fieldCode, int length);

  ExternalLibraries libraries_;
  std::optional<ExternalFetch> external_;
  std::map<QString, QString> connections_;    // connection key -> connection name
  std::map<QString, QString> openedTargets_;  // driver, database and user -> connection name
  std::map<QString, QString> failedDatabases_;  // database code -> why it could not be reached
  QString failure_;
  QStringList itemColumns_;
  const DictSource* currentSource_ = nullptr;
  std::vector<FetchStatement> statements_;
  std::vector<FetchShape> shapes_;
  std::vector<CompoundFetch> compounds_;
};

}  // namespace kq
