// Fetch expressions turned into statements on their source database.

#include <algorithm>

#include "fetch/fetch_engine.h"
#include "fetch/fetch_expression.h"
#include "fetch/fetch_period.h"
#include "fetch/fetch_sql_text.h"

namespace kq {

namespace {

// Walks depth-first through left, right, then third. A field or object node ends the descent, and
// a reference used twice is listed once for each occurrence.
void CollectReferences(const DictToken& node, std::vector<const DictToken*>& references) {
  if (node.kind == tk::kField || node.kind == tk::kObject) {
    references.push_back(&node);
    return;
  }
  for (const TokenPtr* child : {&node.left, &node.right, &node.third}) {
    if (*child) CollectReferences(**child, references);
  }
}

// The first character of the token text is dropped and the rest upper-cased behind F or O: a field
// token with text "xcash" becomes "FCASH".
QString ReferenceName(const DictToken& reference) {
  return (reference.kind == tk::kField ? QStringLiteral("F") : QStringLiteral("O")) + reference.text.mid(1).toUpper();
}

// The source expression written back as arithmetic over its references.
QString ArithmeticText(const DictToken& node) {
  // Parentheses come back only from kLeftParen nodes. Binary operators put their own token text
  // between the operands, with no spaces.
  const auto text = [](const TokenPtr& child) { return child ? ArithmeticText(*child) : QString(); };
  switch (node.kind) {
    case tk::kPlus:
    case tk::kMinus:
    case tk::kTimes:
    case tk::kDivide: return text(node.left) + node.text + text(node.right);
    case tk::kNegate: return QLatin1Char('-') + text(node.left);
    case tk::kLeftParen: return QLatin1Char('(') + text(node.left) + QLatin1Char(')');
    case tk::kField:
    case tk::kObject: return ReferenceName(node);
    default: return node.text;
  }
}

// where extended by a condition; a where without conditions yet starts with it.
QString WithCondition(const QString& where, const QString& condition) {
  // Example: with condition "A=1", a where of "" or "WHERE" gives " Where A=1", and "Where B=2"
  // gives "Where B=2 And A=1".
  const QString trimmed = where.trimmed();
  if (trimmed.isEmpty() || trimmed.compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
    return QStringLiteral(" Where ") + condition;
  }
  return trimmed + QStringLiteral(" And ") + condition;
}

}  // namespace

// Example: kind 'O', 2 years and object "X1" give "O|2|X1". Other kinds leave out the object part.
QString FetchShape::Line() const {
  QString line = kind + QLatin1Char('|') + QString::number(years);
  if (kind == QLatin1Char('O')) line += QLatin1Char('|') + objectCode;
  return line;
}

// Code, user, report set and the start and end years are joined with no separator, so each year
// piece set by AddReference gets its own key.
QString FetchEngine::ConnectionKey(const QString& code) const {
  return code + context().user + context().reportSet + QString::number(RangeStart().year()) +
         QString::number(RangeEnd().year());
}

QString FetchEngine::FilterSql(const DictToken* filter) {
  const QString sql = ConditionSql(filter);
  // An absent or empty condition becomes "1=1", which stays valid when joined with And.
  return sql.isEmpty() ? QStringLiteral("1=1") : sql;
}

// For an outside dictionary, this only prepares external_ and returns kFetchExternal. Otherwise it
// fills statements_, shapes_ and compounds_ and returns kFetchBuilt. The fail lambda keeps the
// first reason stored in failure_ since it was cleared on entry.
int FetchEngine::BuildFetch(const QString& expression) {
  failure_.clear();
  external_.reset();
  const auto fail = [this](const QString& why) {
    if (failure_.isEmpty()) failure_ = why;
    return kFetchFailed;
  };
  const std::optional<FetchExpression> split = SplitFetchExpression(expression);
  if (!split) return fail(QStringLiteral("取数公式不是“数据库.来源(参数)”的形式：") + expression);
  // The current database is set before it is checked, so even an unknown code becomes current.
  // Later lookups such as GetSource and CurrentLibrary resolve against it.
  SetCurrentDB(split->databaseCode);
  const DictDatabase* database = GetDictDB(split->databaseCode);
  if (!database) return fail(QStringLiteral("未知的取数数据库：") + split->databaseCode);
  std::unique_ptr<SourceDialect> dialect = MakeSourceDialect(database->kind);
  if (!dialect) return fail(QStringLiteral("取数数据库“") + split->databaseCode + QStringLiteral("”的类型不能取数"));
  SetDialect(std::move(dialect));
  if (database->dictionary && database->dictionary->IsExternal()) {
    const Result<ExternalLibrary*> library = CurrentLibrary();
    if (!library) return fail(library.error());
    external_ = ExternalFetch{*library, split->sourceCode, split->arguments, RangeStart(), RangeEnd()};
    return kFetchExternal;
  }

  const DictSource* source = GetSource(split->sourceCode);
  if (!source) return fail(QStringLiteral("未知的取数来源：") + split->sourceCode);
  if (!source->expression) return fail(QStringLiteral("取数来源“") + split->sourceCode + QStringLiteral("”的表达式不能解析"));
  currentSource_ = source;
  // The argument text is split according to how many parameters and items the source declares.
  const FetchArguments arguments = SplitFetchArguments(
      split->arguments, static_cast<int>(source->parameters.size()), static_cast<int>(source->items.size()));
  if (!ParsePeriodArgs(*this, *source, arguments.period))
    return fail(QStringLiteral("错误的期间参数：") + arguments.period);
  for (size_t i = 0; i < source->parameters.size(); ++i) {
    const auto& [code, field] = source->parameters[i];
    const QString& text = arguments.parameters[static_cast<qsizetype>(i)];
    // Each parameter value is converted by its field's type letter, or as text 'S' when the
    // parameter has no field, and stored under the upper-cased parameter code.
    const std::optional<QVariant> value = ParameterValue(field ? field->dataType : QChar(u'S'), text);
    if (!value) return fail(QStringLiteral("参数“") + code + QStringLiteral("”的值不对：") + text);
    SetVariable(code.toUpper(), *value);
  }

  statements_.clear();
  shapes_.clear();
  compounds_.clear();
  const QString itemValues = arguments.itemLists.join(QLatin1Char(','));
  const DictToken& tree = *source->expression;
  // Each shape records how many year pieces the range spans, which is also how many statements
  // each field reference adds.
  const int years = static_cast<int>(YearPieces(RangeStart(), RangeEnd()).size());
  // A lone field or object reference needs no arithmetic and records a single F or O shape.
  // Otherwise every reference gets its statements, and the tree is rewritten as arithmetic over
  // reference names under a Z shape.
  if (tree.kind == tk::kField || tree.kind == tk::kObject) {
    // The failure text is the entry of failedDatabases_ for the current database.
    if (!AddReference(tree, itemValues)) return fail(failedDatabases_[GetCurrentDB()]);
    shapes_.push_back({tree.kind == tk::kField ? QChar(u'F') : QChar(u'O'), years,
                       tree.kind == tk::kObject ? tree.text.mid(1).toUpper() : QString()});
    return kFetchBuilt;
  }
  std::vector<const DictToken*> references;
  CollectReferences(tree, references);
  CompoundFetch compound{ArithmeticText(tree), {}};
  for (const DictToken* reference : references) {
    if (!AddReference(*reference, itemValues)) return fail(failedDatabases_[GetCurrentDB()]);
    compound.references << ReferenceName(*reference);
  }
  shapes_.push_back({QChar(u'Z'), years, {}});
  compounds_.push_back(std::move(compound));
  return kFetchBuilt;
}

// Adds one statement per year piece for a field, or lets BuildObjectQuery add them for an object.
// Codes with no dictionary entry are skipped without error. A connection failure stops the loop
// and returns false, and the full range is restored in every case.
bool FetchEngine::AddReference(const DictToken& reference, const QString& itemValues) {
  const QString code = reference.text.mid(1).toUpper();
  const QString name = ReferenceName(reference);
  const bool hasItems = currentSource_ && !currentSource_->items.empty();
  const QDate start = RangeStart();
  const QDate end = RangeEnd();
  bool connected = true;
  // Each year is built with its own range: names and filters may depend on the year, and so
  // may the database the year's connection reaches.
  for (const auto& [yearStart, yearEnd] : YearPieces(start, end)) {
    SetDateRange(yearStart, yearEnd);
    if (!ConnectDB(GetCurrentDB())) {
      connected = false;
      break;
    }
    const QString key = ConnectionKey(GetCurrentDB());
    if (reference.kind == tk::kObject) {
      if (const DictObject* object = GetDictObject(code)) BuildObjectQuery(*object, itemValues, key, name);
      continue;
    }
    const DictField* field = GetDictField(code);
    if (!field) continue;
    QString sql = BuildFieldQuery(code);
    // Item conditions are added only when the current source declares items.
    if (hasItems) sql += QStringLiteral(" And ") + BuildItemConditions(itemValues, FieldTableName(code));
    statements_.push_back({TidyWhere(sql), ValueKind(field->dataType), key, name});
  }
  SetDateRange(start, end);
  return connected;
}

// Selects the field's column from its table under both the table filter and the field filter, each
// of which defaults to "1=1". The result is empty when the field or the dialect is missing.
QString FetchEngine::BuildFieldQuery(const QString& fieldCode) {
  const DictField* field = GetDictField(fieldCode);
  if (!field || !Dialect()) return {};
  return Dialect()->ValueSelect(ValueKind(field->dataType), FieldColumnName(field->code)) + QStringLiteral(" From ") +
         FieldTableName(field->code) + QStringLiteral(" Where ") +
         FilterSql(field->table ? field->table->filter.get() : nullptr) + QStringLiteral(" And ") +
         FilterSql(field->filter.get());
}

// values is split at commas and matched to items by position, so the i-th list goes with the i-th
// item and a missing list gives empty text. itemColumns_ is rebuilt with each item's qualified
// column. Only the last digit of the item number is passed on: 23 passes 3.
QString FetchEngine::BuildItemConditions(const QString& values, const QString& tables) {
  if (!currentSource_ || !Dialect()) return {};
  const QStringList lists = values.split(QLatin1Char(','));
  QStringList conditions;
  itemColumns_.clear();
  for (size_t i = 0; i < currentSource_->items.size(); ++i) {
    const DictField* field = currentSource_->items[i].second;
    if (!field) continue;
    QString column = field->code;
    const QString detail = FindDetailField(field->code, tables);
    // A detail field found among tables takes the place of the item's own column.
    if (!detail.isEmpty()) column = detail.toUpper();
    // currentCode is set to the item's field before the table and column names are built for it.
    context().currentCode = field->code;
    const QString qualified = FieldTableName(column) + QLatin1Char('.') + FieldColumnName(column);
    itemColumns_ << qualified;
    conditions << ExpandItemValues(lists.value(static_cast<qsizetype>(i)), currentSource_->itemNumbers[i] % 10,
                                   qualified, *Dialect());
  }
  return conditions.join(QStringLiteral(" And "));
}

// Each relation becomes one '|'-joined line holding master and detail tables, their join columns,
// table filters and field filters, and the dialect builds FROM and WHERE from these lines.
// tableList gathers every table as "|master|detail" for the lookup of item detail fields.
void FetchEngine::BuildObjectQuery(const DictObject& object, const QString& itemValues, const QString& key,
                                        const QString& reference) {
  QStringList lines;
  QString tableList;
  const auto tableFilter = [this](const QString& code) {
    const DictTable* table = GetDictTable(code);
    return FilterSql(table ? table->filter.get() : nullptr);
  };
  const auto fieldColumn = [this](const DictField* field) { return field ? FieldColumnName(field->code) : QString(); };
  const auto fieldFilter = [this](const DictField* field) { return FilterSql(field ? field->filter.get() : nullptr); };
  for (const auto& [relationKey, relation] : object.relations) {
    if (!relation) continue;
    const QString master = TableName(relation->masterTableCode);
    const QString detail = TableName(relation->detailTableCode);
    lines << QStringList{master,
                         detail,
                         fieldColumn(relation->masterField),
                         fieldColumn(relation->detailField),
                         tableFilter(relation->masterTableCode),
                         tableFilter(relation->detailTableCode),
                         fieldFilter(relation->masterField),
                         fieldFilter(relation->detailField)}
                 .join(QLatin1Char('|'));
    tableList += QLatin1Char('|') + master + QLatin1Char('|') + detail;
  }
  const QString main = ObjectMainTable(object.code);
  // With no relations or no dialect, a fixed one-row statement of kind 'I' is pushed so the
  // reference still has a statement.
  if (lines.isEmpty() || !Dialect()) {
    statements_.push_back({QStringLiteral("Select 0 As IntValue,0,'0',12/31/1899,0"), QChar(u'I'), key, reference});
    return;
  }
  QString where;
  QString from;
  Dialect()->BuildJoins(lines, main, where, from);
  // FROM is upper-cased so the JOIN test below does not depend on how the dialect wrote it.
  from = from.toUpper();
  const QString mainDot = main + QLatin1Char('.');
  const QString aliasDot = MainTableAlias(main) + QLatin1Char('.');

  QString source = SourceSql(object.sourceExpression.get());
  std::vector<const DictToken*> references;
  if (object.sourceExpression) CollectReferences(*object.sourceExpression, references);
  // When joins are present, field columns in the source are qualified with their table name;
  // otherwise the bare column is used.
  const bool qualify = from.contains(QLatin1String("JOIN"));
  for (const DictToken* token : references) {
    if (token->kind != tk::kField) continue;
    const QString code = token->text.mid(1).toUpper();
    const QString column = (qualify ? FieldTableName(code) + QLatin1Char('.') : QString()) + FieldColumnName(code);
    // Only the first occurrence is replaced each time. A reference used twice appears twice in
    // references, so successive passes replace successive occurrences.
    const qsizetype at = source.indexOf(token->text);
    if (at >= 0) source.replace(at, token->text.size(), column);
  }
  const QString condition = ConditionSql(object.condition.get());
  // Main-table prefixes in the condition and the source are rewritten to the main table's alias:
  // with main "T" and alias "A", "T.X" becomes "A.X".
  if (!condition.isEmpty()) where = WithCondition(where, QString(condition).replace(mainDot, aliasDot));
  source.replace(mainDot, aliasDot);
  QString statement = Dialect()->ValueSelect(ValueKind(object.resultType), source) + QLatin1Char(' ') + from;
  // Item conditions, with the same alias rewriting, are added to the relations' where only when
  // the source has items.
  if (currentSource_ && !currentSource_->items.empty()) {
    statement += QLatin1Char(' ') + WithCondition(where, BuildItemConditions(itemValues, tableList).replace(mainDot, aliasDot));
  } else {
    statement += QLatin1Char(' ') + where;
  }
  statements_.push_back({TidyWhere(statement), ValueKind(object.resultType), key, reference});
}

}  // namespace kq
