#pragma once
// The dictionary expression language: the small expressions of the data-fetch dictionary that
// name tables, columns and databases (string expressions), filter rows (conditions) or give the
// value a source fetches (general expressions). DictParser parses them into token trees,
// holds the period range, parameter values and context texts they refer to, and turns trees
// into a value or into SQL text of its dialect. The dictionary engine derives from it and
// supplies the lookups.

#include <QDate>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "fetch/source_dialect.h"
#include "fetch/dict_token.h"

namespace kq {

class DictParser {
 public:
  // hostProduct: the host's product code; "ERP" presets the account code and year.
  explicit DictParser(const QString& hostProduct = {});
  virtual ~DictParser();
  DictParser(const DictParser&) = delete;
  DictParser& operator=(const DictParser&) = delete;

  // --- Dictionary lookups, supplied by the dictionary engine; here nothing is known. ---
  // The FFLD_TYPE letter of a field, when the field exists.
  virtual std::optional<QChar> FieldTypeOf(const QString& code);
  virtual bool ObjectExists(const QString& code);
  virtual QChar ObjectType(const QString& code);  // FOBJ_TYPE; only for existing objects
  // How a field is written: FFLD_NTYPE, its name expression and its table's name expression
  // (trees owned by the dictionary, null when empty).
  struct FieldNaming {
    QChar nameType;
    const DictToken* nameExpression = nullptr;
    const DictToken* tableNameExpression = nullptr;
  };
  virtual std::optional<FieldNaming> FieldNames(const QString& code);
  // ALIASDBNAME: the database a named connection reaches (empty when there is none).
  virtual QString AliasDatabaseName(const QString& alias);

  // --- Parameter values and text variables (names compared without regard to case). ---
  int SetVariable(const QString& name, const QVariant& value);  // returns the name's index
  void SetTextVariable(const QString& name, const QString& text);
  QVariant GetVariable(const QString& name) const;  // null when the name is unknown
  QString GetTextVariable(const QString& name) const;

  // --- The period range; each returns false, leaving the range as it was, when a date
  // cannot be formed. ---
  bool SetYearRange(int startYear, int endYear);
  bool SetMonthRange(int year, int startMonth, int endMonth);
  bool SetDayRange(int year, int month, int startDay, int endDay);
  bool SetQuarterRange(int year, int startQuarter, int endQuarter);
  bool SetTendayRange(int year, int month, int startTenday, int endTenday);
  bool SetWeekRange(int year, int startWeek, int endWeek);
  bool SetDateRange(QDate start, QDate end);
  QDate RangeStart() const { return rangeStart_; }
  QDate RangeEnd() const { return rangeEnd_; }
  // The value of a period or context variable (token kind 88, 89, 100..151, 412..415): text for
  // string variables, an integer for integer variables, a date for date variables.
  QVariant VariableValue(int kind) const;

  // --- Context texts of the variables PCURCODE, PUSER, PBBSET, PDBCODE and PDBYEAR. ---
  struct Context {
    QString currentCode;
    QString user = QStringLiteral("sa");
    QString reportSet = QStringLiteral("ZW");
    QString dbCode;
    QString dbYear;
  };
  Context& context() { return context_; }
  const Context& context() const { return context_; }

  // --- The dialect that evaluation writes SQL fragments in; none until the engine sets it. ---
  void SetDialect(std::unique_ptr<SourceDialect> dialect) { dialect_ = std::move(dialect); }
  const SourceDialect* Dialect() const { return dialect_.get(); }

  // --- Lexer and parsers. ---
  // One token from position (white space skipped); position moves past it. False only for an
  // error token, whose message is then the last error.
  bool NextToken(const QString& text, int& position, DictToken& token);
  // Each returns no tree on failure, the last error telling why and where.
  TokenPtr ParseStringExpr(const QString& text);   // names and paths; the whole text
  TokenPtr ParseGeneralExpr(const QString& text);  // source values
  TokenPtr ParseCondition(const QString& text);    // row filters
  int LastErrorCode() const { return errorCode_; }
  int LastErrorPos() const { return errorPos_; }
  QString LastErrorText() const { return errorText_; }

  // --- Evaluation; a dialect must be set (without one, and for no tree, the text is empty). ---
  QString EvalValue(const DictToken* tree);     // the value, upper case
  QString ConditionSql(const DictToken* tree);  // SQL text of a filter
  QString SourceSql(const DictToken* tree);     // SQL text of an object's source; references kept as written
  // A field's column as written into a value, and its table's evaluated name.
  QString FieldColumnName(const QString& code);
  QString FieldTableName(const QString& code);

 protected:
  // The last error, kept aside by a dictionary that parses its own rows in the middle of a parse.
  struct ErrorState {
    int code = 0;
    int position = 0;
    QString text;
    bool lexical = false;
  };
  ErrorState SaveErrorState() const { return {errorCode_, errorPos_, errorText_, errorLexical_}; }
  void RestoreErrorState(const ErrorState& state) {
    errorCode_ = state.code;
    errorPos_ = state.position;
    errorText_ = state.text;
    errorLexical_ = state.lexical;
  }

 private:
  friend class ExprGrammar;

  bool ScanToken(const QString& text, int& position, DictToken& token);
  bool ScanIdentifier(const QString& text, int& position, DictToken& token);
  bool ScanNumber(const QString& text, int& position, DictToken& token);
  // Keeps the error of the furthest position reached; at the same position the later one,
  // except that a syntax error never hides the lexer's.
  void RecordError(int code, int position, const QString& text, bool lexical);
  void ClearError();

  std::vector<std::pair<QString, QVariant>> parameters_;
  std::vector<std::pair<QString, QString>> textVariables_;
  QDate rangeStart_;
  QDate rangeEnd_;
  int errorCode_ = 0;
  int errorPos_ = 0;
  QString errorText_;
  bool errorLexical_ = false;
  std::unique_ptr<SourceDialect> dialect_;
  Context context_;
  QStringList fieldsBeingNamed_;  // a name expression that names its own field stops there
};

}  // namespace kq
