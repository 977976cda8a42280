#include "operate/fetch_cells.h"

#include <QHash>
#include <map>
#include <utility>

#include "calc/formula_syntax.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_executor.h"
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
    case kFetchBuilt: break;
    case kFetchExternal: return {{}, QStringLiteral("取数数据库的取数字典是外部字典，没有可用的取数插件")};
    default: return {{}, engine.LastFailure()};
  }
  const FetchOutcome outcome = RunFetch(engine);
  return {outcome.value, outcome.error};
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
  FetchEngine engine;
  QHash<QString, Fetched> fetched;
  // The calls of each cell in formula order; cells in the order met.
  std::map<std::pair<int, int>, std::vector<const BBFormula*>> cells;
  for (const BBFormula& call : calls) {
    const QString expression = FirstLiteral(call.text).value_or(QString()).trimmed();
    if (!fetched.contains(expression)) {
      fetched.insert(expression, Fetch(engine, expression, period));
      ++run.expressions;
    }
    cells[{call.row, call.col}].push_back(&call);
  }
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
