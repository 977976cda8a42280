/*
 * Evaluates one report-reference call. Its arguments are split into fixed slots, from which the
 * target report, the cell or cell rectangle, the unit and the period are worked out. ResolvePeriod
 * turns the period into a selection, and AddPeriodConditions writes that selection as year, month
 * and day conditions of a parameterized query on TBB_HDATA. Its rows are summed or concatenated. A
 * period that cannot be resolved fails the reference; a failed query only sets queryError and
 * leaves 0 or empty text.
 */
#include "calc/report_reference.h"

#include <QSqlQuery>
#include <cmath>
#include <vector>

#include "calc/formula_syntax.h"
#include "env/database.h"

namespace kq {

namespace {

// Keeps the SQL text and its bound values together, so the placeholders of each fragment line up
// with the values added with it.
struct Query {
  QString sql;
  QVariantList values;

  void add(const QString& text, const QVariantList& bound = {}) {
    sql += text;
    values += bound;
  }
};

// Period conditions in the shapes the stored figures are read with: a single value is an
// equality, a range two bounds. A wrapping day range (a week across a month end) takes the
// days from its first day in the first month through its last day in the last month.
void AddPeriodConditions(Query& query, const PeriodSelection& period, const QString& yearColumn) {
  if (period.year.isRange()) {
    query.add(QStringLiteral(" and ") + yearColumn + QStringLiteral(">=? and ") + yearColumn + QStringLiteral("<=?"),
              {period.year.first, period.year.last});
  } else {
    query.add(QStringLiteral(" and ") + yearColumn + QStringLiteral("=?"), {period.year.first});
  }
  const PeriodPart& month = period.month;
  // A wrapping month range such as 11,2 selects months from 11 upward or up to 2.
  if (month.wraps()) {
    query.add(QStringLiteral(" and (TBB_HDATA.FHDATA_MON>=? or TBB_HDATA.FHDATA_MON<=?)"), {month.first, month.last});
  } else if (month.isRange()) {
    query.add(QStringLiteral(" and TBB_HDATA.FHDATA_MON>=? and TBB_HDATA.FHDATA_MON<=?"), {month.first, month.last});
  } else {
    query.add(QStringLiteral(" and  TBB_HDATA.FHDATA_MON=?"), {month.first});
  }
  const PeriodPart& day = period.day;
  // Example: the week 28 February to 6 March has months 2,3 and days 28,6; month 2 then needs day
  // ≥ 28 and month 3 day ≤ 6, and any month strictly between is taken whole.
  if (day.wraps() && month.isRange() && !month.wraps()) {
    query.add(QStringLiteral(" and (TBB_HDATA.FHDATA_MON>? or TBB_HDATA.FHDATA_DAY>=?)"
                             " and (TBB_HDATA.FHDATA_MON<? or TBB_HDATA.FHDATA_DAY<=?)"),
              {month.first, day.first, month.last, day.last});
  } else if (day.wraps()) {
    // A wrap within one month takes days from the first number upward and from 1 up to the last.
    query.add(QStringLiteral(" and (TBB_HDATA.FHDATA_DAY>=? or TBB_HDATA.FHDATA_DAY<=?)"), {day.first, day.last});
  } else if (day.isRange()) {
    query.add(QStringLiteral(" and TBB_HDATA.FHDATA_DAY>=? and TBB_HDATA.FHDATA_DAY<=?"), {day.first, day.last});
  } else {
    // Kinds without a day field select {0, 0} here, so their rows match only when stored with day
    // 0.
    query.add(QStringLiteral(" and TBB_HDATA.FHDATA_DAY=?"), {day.first});
  }
}

struct Target {
  QString report;
  QString firstCell;
  QString lastCell;  // empty for a single cell
  QString unit;
  PeriodSelection period;
  bool numeric = true;
};

Query SingleCellQuery(const Target& target) {
  Query query;
  query.add(QStringLiteral("select ") +
                (target.numeric ? QStringLiteral("FHDATA_VALUE") : QStringLiteral("FHDATA_TEXT")) +
                QStringLiteral(" from TBB_HDATA where FHBB_NO=? and FHCELL_ID = ?"),
            {target.report, target.firstCell});
  AddPeriodConditions(query, target.period, QStringLiteral("FHDATA_YEAR"));
  query.add(QStringLiteral(" and TBB_HDATA.FHDw_NO=? "), {target.unit});
  return query;
}

// The cells of the report whose row and column lie between those of the two corner cells.
Query RectangleQuery(const Target& target) {
  Query query;
  query.add(QStringLiteral("select ") +
                (target.numeric ? QStringLiteral("TBB_HDATA.FHDATA_VALUE") : QStringLiteral("TBB_HDATA.FHDATA_TEXT")) +
                QStringLiteral(
                    " from TBB_HDATA"
                    " inner join TBB_HCELL on TBB_HCELL.FHBB_NO=TBB_HDATA.FHBB_NO"
                    " and TBB_HCELL.FHCELL_ID=TBB_HDATA.FHCELL_ID"
                    " inner join TBB_HCELL FIRSTCELL on FIRSTCELL.FHBB_NO=TBB_HDATA.FHBB_NO and FIRSTCELL.FHCELL_ID=?"
                    " inner join TBB_HCELL LASTCELL on LASTCELL.FHBB_NO=TBB_HDATA.FHBB_NO and LASTCELL.FHCELL_ID=?"
                    " where TBB_HDATA.FHBB_NO=?"
                    " and TBB_HCELL.FHCELL_RNO>=FIRSTCELL.FHCELL_RNO and TBB_HCELL.FHCELL_RNO<=LASTCELL.FHCELL_RNO"
                    " and TBB_HCELL.FHCELL_CNO>=FIRSTCELL.FHCELL_CNO and TBB_HCELL.FHCELL_CNO<=LASTCELL.FHCELL_CNO"),
            {target.firstCell, target.lastCell, target.report});
  AddPeriodConditions(query, target.period, QStringLiteral("TBB_HDATA.FHDATA_YEAR"));
  query.add(QStringLiteral(" and TBB_HDATA.FHDW_NO=? "), {target.unit});
  // Texts are joined in row-then-column order; numeric sums do not depend on order, so they get no
  // ordering.
  if (!target.numeric) query.add(QStringLiteral("order by TBB_HCELL.FHCELL_RNO, TBB_HCELL.FHCELL_CNO "));
  return query;
}

// Sum (numbers) or concatenation (texts) of the first column over all rows. Amounts are
// stored with four decimals, so each is taken in ten-thousandths and summed exactly.
ReferenceValue ReadValue(const OperationContext& context, const Query& statement, bool numeric) {
  ReferenceValue result;
  result.numeric = numeric;
  // The context's connection is used when it is valid, otherwise the report database.
  QSqlQuery query(context.database.isValid() ? context.database : ReportDatabase());
  query.setForwardOnly(true);
  // Any error text stops the read before the first row, leaving the sum at 0.
  result.queryError = OpenOrExec(query, statement.sql + FilterSuffix(1), QueryMode::Open, statement.values).error();
  qint64 sum = 0;
  while (result.queryError.isEmpty() && query.next()) {
    if (numeric) {
      // Example: 1.23456 becomes 12346 ten-thousandths; adding integers keeps binary rounding from
      // piling up across rows.
      sum += std::llround(query.value(0).toDouble() * 10000.0);
    } else {
      result.value += query.value(0).toString();
    }
  }
  // A failed or empty read gives "0" for numbers and "" for texts.
  if (numeric) result.value = AmountText(sum);
  return result;
}

ReferenceValue SystemParameter(const OperationContext& context, const QString& which) {
  const CurrentPeriod& period = context.period.period;
  int value = 0;
  if (which == u"YY") value = period.year;
  if (which == u"MM") value = period.month;
  if (which == u"DD") value = period.day;
  // Any other name yields 0; the day field is the ten-day number when the operated report is
  // ten-day.
  return {QString::number(value), true, {}, {}};
}

}  // namespace

// Only the first call in the text is read. Each argument is trimmed and, when two or more
// characters long, replaced by its first literal if it has one; arguments past the slot count are
// dropped and missing ones stay empty.
ReferenceSlots ReportReferenceSlots(const QString& callText) {
  ReferenceSlots argumentSlots;
  const std::vector<CallSpan> calls = FindCalls(callText);
  if (calls.empty()) return argumentSlots;
  const QStringList arguments = CallArguments(callText, calls.front());
  for (qsizetype i = 0; i < arguments.size() && i < qsizetype(argumentSlots.size()); ++i) {
    const QString argument = arguments[i].trimmed();
    argumentSlots[i] = argument.size() >= 2 ? FirstLiteral(argument).value_or(argument) : argument;
  }
  return argumentSlots;
}

ReferenceValue EvaluateReportReference(const OperationContext& context, const QString& callText) {
  const ReferenceSlots argumentSlots = ReportReferenceSlots(callText);
  // The slot "系统参数" reads YY, MM or DD, named in slot 2 in any case, from the operated period
  // instead of the database.
  if (argumentSlots[0] == u"系统参数") return SystemParameter(context, argumentSlots[2].trimmed().toUpper());

  Target target;
  // A non-empty second argument makes the reference numeric; an empty one reads texts.
  target.numeric = !argumentSlots[1].isEmpty();
  target.report = argumentSlots[2].isEmpty() ? context.report : argumentSlots[2];
  target.unit = argumentSlots[4].isEmpty() ? context.unit : argumentSlots[4];
  const QString cells = argumentSlots[3];
  // A tilde splits "A1~C3" into the corners of a rectangle; without one the whole slot is a single
  // cell.
  const qsizetype tilde = cells.indexOf(u'~');
  target.firstCell = (tilde < 0 ? cells : cells.left(tilde)).trimmed();
  if (tilde >= 0) target.lastCell = cells.mid(tilde + 1).trimmed();

  // A lookup supplied by the context replaces the database one.
  const ReportKindLookup lookup = context.kindLookup ? context.kindLookup : ReportKindsIn(ReportTable::Consolidated);
  const PeriodResolution period = ResolvePeriod(target.report, argumentSlots[5], context.period, lookup);
  // A period that cannot be resolved fails the whole reference, unlike a query error.
  if (!period.ok()) return {{}, target.numeric, period.error, {}};
  target.period = *period.selection;

  const Query statement = tilde < 0 ? SingleCellQuery(target) : RectangleQuery(target);
  return ReadValue(context, statement, target.numeric);
}

// Writes ten-thousandths as a decimal with trailing zeros dropped: 12340 gives "1.234" and -50000
// gives "-5". The negation is done in unsigned arithmetic, so the most negative value still has a
// magnitude.
QString AmountText(qint64 tenThousandths) {
  const bool negative = tenThousandths < 0;
  const quint64 magnitude = negative ? quint64(0) - quint64(tenThousandths) : quint64(tenThousandths);
  QString text = QString::number(magnitude / 10000);
  const quint64 fraction = magnitude % 10000;
  if (fraction != 0) {
    QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (digits.endsWith(u'0')) digits.chop(1);
    text += u'.' + digits;
  }
  return negative ? u'-' + text : text;
}

}  // namespace kq
