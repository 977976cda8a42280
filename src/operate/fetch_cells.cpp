#include "operate/fetch_cells.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <utility>

#include "calc/formula_syntax.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_executor.h"
#include "fetch/fetch_expression.h"
#include "schema/frame_book.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

struct Fetched {
  QVariant value;
  QString error;
};

void SetOperatedRange(FetchEngine& engine, const OperatedPeriod& operated) {
  const CurrentPeriod& p = operated.period;
  switch (operated.kind) {
    case ReportKind::Annual: engine.SetYearRange(p.year, p.year); break;
    case ReportKind::Quarterly: engine.SetQuarterRange(p.year, p.quarter, p.quarter); break;
    case ReportKind::Monthly: engine.SetMonthRange(p.year, p.month, p.month); break;
    case ReportKind::TenDay: engine.SetTendayRange(p.year, p.month, p.day, p.day); break;
    case ReportKind::Weekly: engine.SetWeekRange(p.year, p.week, p.week); break;
    case ReportKind::Daily: engine.SetDayRange(p.year, p.month, p.day, p.day); break;
  }
}

Fetched Fetch(FetchEngine& engine, const QString& expression, const OperatedPeriod& period) {
  // Building a fetch moves the range to the expression's own period: each starts afresh.
  SetOperatedRange(engine, period);
  switch (engine.BuildFetch(expression)) {
    case kFetchBuilt:
    case kFetchExternal: break;
    default: return {{}, engine.LastFailure()};
  }
  const FetchOutcome outcome = RunFetch(engine);
  return {outcome.value, outcome.error};
}

// Expressions of one number source made of one field with one plain item (exact values) may
// differ only in that item's single value: they are fetched as a group, and a member is known
// by its expression and its value.
struct GroupMember {
  QString expression;
  QString value;
};

// What the members of a group share, and the member's own item value; none for an expression
// that cannot be grouped.
std::optional<std::pair<QString, QString>> GroupKeyAndValue(FetchEngine& engine, const QString& expression) {
  const std::optional<FetchExpression> split = SplitFetchExpression(expression);
  if (!split) return std::nullopt;
  engine.SetCurrentDB(split->databaseCode);
  const DictDatabase* database = engine.GetDictDB(split->databaseCode);
  if (!database || (database->dictionary && database->dictionary->IsExternal())) return std::nullopt;
  const DictSource* source = engine.GetSource(split->sourceCode);
  if (!source || !source->expression || source->expression->kind != tk::kField || source->DeliversText() ||
      source->items.size() != 1 || source->itemNumbers.empty() || source->itemNumbers[0] % 10 != 0)
    return std::nullopt;
  const FetchArguments arguments =
      SplitFetchArguments(split->arguments, static_cast<int>(source->parameters.size()), 1);
  const QString value = arguments.itemLists.value(0);
  if (value.isEmpty() || value.contains(u';') || value.contains(u'~')) return std::nullopt;
  const QString key = QStringList{split->databaseCode, split->sourceCode, arguments.parameters.join(u','),
                                  arguments.period}
                          .join(u'|');
  return std::pair{key, value};
}

// The expression of the whole group: its item left empty, the statement then names no value.
QString GroupExpression(const QString& first, FetchEngine& engine) {
  const std::optional<FetchExpression> split = SplitFetchExpression(first);
  const DictSource* source = engine.GetSource(split->sourceCode);
  const FetchArguments arguments =
      SplitFetchArguments(split->arguments, static_cast<int>(source->parameters.size()), 1);
  QStringList parts = arguments.parameters;
  parts << QString();
  if (!arguments.period.isEmpty()) parts << arguments.period;
  return split->databaseCode + u'.' + split->sourceCode + u'(' + parts.join(u',') + u')';
}

// "column IN ('A','B',...)", values upper-cased as the single statements write them.
QString InList(const QString& column, const std::vector<GroupMember>& members) {
  QStringList quoted;
  for (const GroupMember& member : members) {
    quoted << u'\'' + member.value.trimmed().toUpper().replace(u'\'', QStringLiteral("''")) + u'\'';
  }
  return column + QStringLiteral(" IN (") + quoted.join(u',') + u')';
}

// Runs the group's statements, one per year, each selecting the members' values of the item
// column and grouping by it;
// false when any cannot run (the members then run one by one, for their own messages).
bool FetchGroup(FetchEngine& engine, const std::vector<GroupMember>& members, const OperatedPeriod& period,
                QHash<QString, Fetched>& fetched) {
  SetOperatedRange(engine, period);
  if (engine.BuildFetch(GroupExpression(members.front().expression, engine)) != kFetchBuilt) return false;
  if (engine.ItemColumns().size() != 1) return false;
  const QString column = engine.ItemColumns().front().toUpper();
  QHash<QString, qint64> tenThousandths;
  for (const FetchStatement& statement : engine.Statements()) {
    const bool number = statement.kind == u'R' || statement.kind == u'I';
    if (!number || !statement.sql.startsWith(QLatin1String("SELECT ")) ||
        statement.sql.contains(QLatin1String("GROUP BY")) || statement.sql.contains(QLatin1String("UNION")))
      return false;
    const std::optional<QSqlDatabase> connection = engine.CachedConnection(statement.connectionKey);
    if (!connection) return false;
    const QString where = statement.sql.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    const QString grouped = QStringLiteral("SELECT ") + column + QStringLiteral(",") + statement.sql.mid(7) + where +
                            InList(column, members) + QStringLiteral(" GROUP BY ") + column;
    std::optional<QSqlQuery> query = engine.OpenOnConnection(*connection, grouped);
    if (!query) return false;
    const int valueColumn = statement.kind == u'I' ? 1 : 2;
    while (query->next()) {
      const QVariant value = query->value(valueColumn);
      if (!value.isNull())
        tenThousandths[query->value(0).toString().trimmed().toUpper()] += std::llround(value.toDouble() * 10000.0);
    }
  }
  for (const GroupMember& member : members) {
    const double value = static_cast<double>(tenThousandths.value(member.value.trimmed().toUpper())) / 10000.0;
    fetched.insert(member.expression, {value, {}});
  }
  return true;
}

// Fetches each distinct expression once: the groups with one statement per year each, the
// others one by one.
QHash<QString, Fetched> FetchAll(FetchEngine& engine, const QStringList& expressions, const OperatedPeriod& period) {
  QHash<QString, Fetched> fetched;
  std::map<QString, std::vector<GroupMember>> groups;
  for (const QString& expression : expressions) {
    if (const auto keyAndValue = GroupKeyAndValue(engine, expression))
      groups[keyAndValue->first].push_back({expression, keyAndValue->second});
  }
  for (const auto& [key, members] : groups) {
    if (members.size() > 1) FetchGroup(engine, members, period, fetched);
  }
  for (const QString& expression : expressions) {
    if (!fetched.contains(expression)) fetched.insert(expression, Fetch(engine, expression, period));
  }
  return fetched;
}

bool IsTextCall(const BBFormula& call) { return call.text.startsWith(u'T', Qt::CaseInsensitive); }

QString CallValueText(const BBFormula& call, const Fetched& fetched) {
  if (IsTextCall(call)) return u'(' + QuoteLiteral(fetched.error.isEmpty() ? fetched.value.toString() : QString()) + u')';
  const double number = fetched.error.isEmpty() ? fetched.value.toDouble() : 0.0;
  return u'(' + QString::number(number, 'g', 15) + u')';
}

}  // namespace

FetchCellsRun RunFetchCalls(Workbook& book, const std::vector<BBFormula>& calls, const OperatedPeriod& period) {
  FetchCellsRun run;
  if (calls.empty()) return run;
  // The calls of each cell in formula order, cells row by row.
  std::map<std::pair<int, int>, std::vector<const BBFormula*>> cells;
  QStringList expressions;
  QSet<QString> seen;
  for (const BBFormula& call : calls) {
    const QString expression = FirstLiteral(call.text).value_or(QString()).trimmed();
    if (!seen.contains(expression)) {
      seen.insert(expression);
      expressions << expression;
    }
    cells[{call.row, call.col}].push_back(&call);
  }
  FetchEngine engine;
  QHash<QString, Fetched> fetched = FetchAll(engine, expressions, period);
  run.expressions = static_cast<int>(expressions.size());
  for (const auto& [position, cellCalls] : cells) {
    const auto [row, col] = position;
    const QString formula = book.formula(kFaceSheet, row, col);
    QString written;
    int copied = 0;
    for (const BBFormula* call : cellCalls) {
      const QString expression = FirstLiteral(call->text).value_or(QString()).trimmed();
      const Fetched& value = fetched[expression];
      if (!value.error.isEmpty()) run.failures.push_back({row, col, expression, value.error});
      written += formula.mid(copied, call->start - 1 - copied) + CallValueText(*call, value);
      copied = call->end;
    }
    written += formula.mid(copied);
    try {
      book.setFormula(kFaceSheet, row, col, written);
      ++run.cells;
    } catch (const FormulaError&) {
      run.failures.push_back({row, col, {}, QStringLiteral("取数结果写不进单元格的公式：") + written});
    }
  }
  return run;
}

QString FetchFailureText(const std::vector<FetchCellFailure>& failures) {
  QStringList lines;
  for (const FetchCellFailure& failure : failures) {
    lines << QStringLiteral("单元格 %1 取数失败（%2）：%3")
                 .arg(CellAddress(failure.row, failure.col), failure.expression, failure.message);
  }
  return lines.join(u'\n');
}

}  // namespace kq
