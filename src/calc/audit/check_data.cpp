/*
 * Builds and runs the bound SQL statements behind CheckData, taking every table and column name
 * from the consolidated or the base set according to the audit mode. Each method assembles a
 * Statement by appending SQL text and its values together. Period conditions are added through
 * AddPeriod, and the statement is run through Open, which throws on failure. Sum and Vector
 * convert each stored value with TenThousandths before adding, so totals stay whole integers.
 */
#include "calc/audit/check_data.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "env/database.h"

namespace kq {

namespace {

// The names of one side's tables and columns.
struct Names {
  QString reports, reportNo, reportName, kind, rows, cols, frame;
  QString cells, cellId, cellRow, cellCol;
  QString data, unit, year, month, day, value;
};

const Names& NamesOf(AuditMode mode) {
  static const Names consolidated{"TBB_HDBF",  "FHBB_NO",   "FHBB_NAME",  "FHBB_DKIND",  "FHBB_RCOU",
                                  "FHBB_CCOU", "FHBB_FRAME", "TBB_HCELL", "FHCELL_ID",   "FHCELL_RNO",
                                  "FHCELL_CNO", "TBB_HDATA", "FHDW_NO",   "FHDATA_YEAR", "FHDATA_MON",
                                  "FHDATA_DAY", "FHDATA_VALUE"};
  static const Names base{"TBB_DBF",  "FBB_NO",    "FBB_NAME",  "FBB_DKIND", "FBB_RCOU",   "FBB_CCOU",
                          "FBB_FRAME", "TBB_CELL", "FCELL_ID",  "FCELL_RNO", "FCELL_CNO",  "TBB_DATA",
                          "FDW_NO",   "FDATA_YEAR", "FDATA_MON", "FDATA_DAY", "FDATA_VALUE"};
  // Only AuditMode::Consolidated picks the consolidated names; any other mode reads the base
  // tables. Both lists follow the field order of Names.
  return mode == AuditMode::Consolidated ? consolidated : base;
}

struct Statement {
  QString sql;
  QVariantList values;

  // Text and values travel together, so the n-th `?` pairs with the n-th value. Each add must
  // bring exactly as many values as its text has placeholders.
  void add(const QString& text, const QVariantList& bound = {}) {
    sql += text;
    values += bound;
  }
};

// One part of the period: an equality, two bounds, or (a range that wraps past the end of
// its field) either bound.
void AddPart(Statement& statement, const QString& column, const PeriodPart& part) {
  if (part.wraps()) {
    statement.add(QStringLiteral(" and (%1>=? or %1<=?)").arg(column), {part.first, part.last});
  } else if (part.isRange()) {
    statement.add(QStringLiteral(" and %1>=? and %1<=?").arg(column), {part.first, part.last});
  } else {
    statement.add(QStringLiteral(" and %1=?").arg(column), {part.first});
  }
}

// A day range that wraps within a month range (a week across a month end) runs from its first
// day in the first month to its last day in the last month.
void AddPeriod(Statement& statement, const Names& names, const QString& prefix, const PeriodSelection& period) {
  const QString month = prefix + names.month;
  const QString day = prefix + names.day;
  AddPart(statement, prefix + names.year, period.year);
  AddPart(statement, month, period.month);
  // The month bounds and day bounds are combined. With months 1..2 and days 28..3 the condition is
  // (month>1 or day>=28) and (month<2 or day<=3): month 1 day 30 and month 2 day 2 pass, while
  // month 1 day 5 fails. The day part alone would also let in month 1 day 2.
  if (period.day.wraps() && period.month.isRange() && !period.month.wraps()) {
    statement.add(QStringLiteral(" and (%1>? or %2>=?) and (%1<? or %2<=?)").arg(month, day),
                  {period.month.first, period.day.first, period.month.last, period.day.last});
  } else {
    AddPart(statement, day, period.day);
  }
}

QSqlQuery Open(QSqlDatabase db, const Statement& statement) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  // FilterSuffix(1) comes after every other condition, and any non-empty error text becomes an
  // AuditQueryError.
  if (const QString error = OpenQuery(query, statement.sql + QLatin1Char(' ') + FilterSuffix(1), statement.values).error();
      !error.isEmpty()) {
    throw AuditQueryError(error);
  }
  return query;
}

// A stored amount in ten-thousandths: decimal texts digit by digit, other numbers rounded.
qint64 TenThousandths(const QVariant& value) {
  static const QRegularExpression plain(QStringLiteral("^\\s*([-+]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
  const QString text = value.toString();
  const QRegularExpressionMatch match = plain.match(text);
  // Only a string that is a plain decimal with at least one digit takes the exact path. Numeric
  // types and texts such as "1e3" are rounded through double.
  if (value.typeId() != QMetaType::QString || !match.hasMatch() ||
      (match.captured(2).isEmpty() && match.captured(3).isEmpty())) {
    return std::llround(value.toDouble() * 10000.0);
  }
  const QString fraction = match.captured(3);
  qint64 amount = match.captured(2).isEmpty() ? 0 : match.captured(2).toLongLong();
  // Four fraction digits are taken, missing ones as zero, and the fifth rounds the magnitude
  // before the sign is applied: "-12.34567" gives 123456, then 123457, then -123457.
  for (int i = 0; i < 4; ++i) amount = amount * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);
  if (fraction.size() > 4 && fraction[4].digitValue() >= 5) ++amount;
  return match.captured(1) == u"-" ? -amount : amount;
}

// A stored kind, "R" when empty: a report without a kind is daily, as the tables define it.
QString StoredKind(const QVariant& value) {
  const QString kind = value.toString().trimmed();
  return kind.isEmpty() ? QStringLiteral("R") : kind;
}

}  // namespace

std::optional<AuditedReport> CheckData::Report(const QString& report) const {
  const Names& n = NamesOf(mode_);
  Statement statement;
  statement.add(QStringLiteral("Select %1,%2,%3,%4,%5,%6 from %7 where %1=?")
                    .arg(n.reportNo, n.reportName, n.kind, n.rows, n.cols, n.frame, n.reports),
                {report});
  QSqlQuery query = Open(db_, statement);
  if (!query.next()) return std::nullopt;
  return AuditedReport{query.value(0).toString().trimmed(),
                       query.value(1).toString().trimmed(),
                       StoredKind(query.value(2)),
                       static_cast<int>(query.value(3).toDouble()),
                       static_cast<int>(query.value(4).toDouble()),
                       query.value(5).toByteArray()};
}

QString CheckData::KindCode(const QString& report) const {
  const Names& n = NamesOf(mode_);
  Statement statement;
  statement.add(QStringLiteral("select %1 from %2 where %3=?").arg(n.kind, n.reports, n.reportNo), {report});
  QSqlQuery query = Open(db_, statement);
  // Empty only for a missing row, since StoredKind turns an empty stored kind into "R".
  return query.next() ? StoredKind(query.value(0)) : QString();
}

std::optional<QString> CheckData::UnitName(const QString& unit) const {
  Statement statement;
  // TBB_DW is read in both modes.
  statement.add(QStringLiteral("select FDW_NAME from TBB_DW where FDW_NO=?"), {unit});
  QSqlQuery query = Open(db_, statement);
  if (!query.next()) return std::nullopt;
  return query.value(0).toString().trimmed();
}

QStringList CheckData::CellIds(const QString& report, const QStringList& pieces) const {
  const Names& n = NamesOf(mode_);
  QStringList ids;
  for (const QString& text : pieces) {
    const CellPiece piece = ParseCellPiece(text);
    // Invalid pieces are dropped, and id pieces are kept without checking that such a cell exists.
    if (!piece.valid) continue;
    if (!piece.id.isEmpty()) {
      ids << piece.id;
      continue;
    }
    // Each address costs one lookup; an address with no cell adds nothing, so the result can be
    // shorter than `pieces`.
    Statement statement;
    statement.add(QStringLiteral("select %1 from %2 where %3=? and %4=? and %5=?")
                      .arg(n.cellId, n.cells, n.reportNo, n.cellRow, n.cellCol),
                  {report, piece.row, piece.col});
    QSqlQuery query = Open(db_, statement);
    if (query.next()) ids << query.value(0).toString().trimmed();
  }
  return ids;
}

qint64 CheckData::Sum(const QString& report, const QString& unit, const PeriodSelection& period,
                      const QStringList& ids) const {
  // An empty id list returns 0 without running a query, which also avoids an empty `in ()`.
  if (ids.isEmpty()) return 0;
  const Names& n = NamesOf(mode_);
  Statement statement;
  statement.add(QStringLiteral("select %1 from %2 where %3=? and %4=?").arg(n.value, n.data, n.reportNo, n.unit),
                {report, unit});
  AddPeriod(statement, n, QString(), period);
  QStringList marks;
  QVariantList bound;
  for (const QString& id : ids) {
    marks << QStringLiteral("?");
    bound << id;
  }
  // An id listed twice ("B5+B5") matches each stored row once, so it is summed once.
  statement.add(QStringLiteral(" and %1 in (%2)").arg(n.cellId, marks.join(u',')), bound);
  QSqlQuery query = Open(db_, statement);
  qint64 sum = 0;
  while (query.next()) {
    // Null values are skipped, and rows of every period in the selection add into one total.
    if (!query.value(0).isNull()) sum += TenThousandths(query.value(0));
  }
  return sum;
}

std::map<int, qint64> CheckData::Vector(const QString& report, const QString& unit, const PeriodSelection& period,
                                        VectorKind kind, int index) const {
  const Names& n = NamesOf(mode_);
  const bool column = kind == VectorKind::Column;
  Statement statement;
  statement.add(QStringLiteral("Select D.%1,C.%2,C.%3 FROM %4 C,%5 D WHERE C.%6=D.%6 and C.%7=D.%7 and D.%6=? "
                               "and D.%8=?")
                    .arg(n.value, n.cellCol, n.cellRow, n.cells, n.data, n.reportNo, n.cellId, n.unit),
                {report, unit});
  AddPeriod(statement, n, QStringLiteral("D."), period);
  // The index fixes the column of a column vector or the row of a row vector. The position read is
  // the other coordinate, which also orders the rows.
  statement.add(QStringLiteral(" and C.%1=? order by C.%2").arg(column ? n.cellCol : n.cellRow,
                                                                 column ? n.cellRow : n.cellCol),
                {index});
  QSqlQuery query = Open(db_, statement);
  std::map<int, qint64> values;
  while (query.next()) {
    const int position = static_cast<int>(query.value(column ? 2 : 1).toDouble());
    // Indexing creates the entry first, so a position whose values are all null still appears with
    // 0, and several periods at one position add up.
    qint64& value = values[position];
    if (!query.value(0).isNull()) value += TenThousandths(query.value(0));
  }
  return values;
}

}  // namespace kq
