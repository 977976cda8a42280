/*
 * Turns the query window's condition texts into one SQL statement with positional bound values. It
 * reads the selected TBB_DXPZ lines with unit names, report names and kinds, and cell rows and
 * columns looked up from three side tables. Periods are compared as one number,
 * year*10000+month*100+day, computed in SQL, so the bounds come from the period parts of the
 * report kind rather than from calendar dates. All statements except the empty one end with
 * FilterSuffix(0). The helpers at the end format a line's period and break long texts.
 */
#include "vouchers/voucher_query.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

#include "env/database.h"
#include "operate/voucher_period.h"
#include "vouchers/amount_text.h"

namespace kq {
namespace {

// Fixes the order of the time type box; PeriodLetterOfType returns the code of the first kind
// whose name matches.
constexpr ReportKind kKinds[] = {ReportKind::Annual, ReportKind::Quarterly, ReportKind::Monthly,
                                 ReportKind::TenDay, ReportKind::Weekly,    ReportKind::Daily};

QString TwoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

// The month and day are padded to two digits, so year 2025, month 3, day 5 gives "2025-03-05".
QString KeyText(const PeriodKey& key) {
  return QString::number(key.year) + u'-' + TwoDigits(key.month) + u'-' + TwoDigits(key.day);
}

// The date key as a number orders like its text: four-digit years, months and days below 100.
qint64 KeyNumber(const PeriodKey& key) { return qint64(key.year) * 10000 + key.month * 100 + key.day; }

// Only an exact yyyy-MM-dd date, after trimming, is accepted; any other text makes
// BuildVoucherQuery return std::nullopt.
std::optional<QDate> DateOf(const QString& text) {
  const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return std::nullopt;
  return date;
}

// Widens the period parts of both ends so that every line of the end periods matches. Annual
// bounds span months 1 to 12 and days 0 to 31; J, Y and Z bounds span days 1 to 31; other letters
// keep the parts as VoucherPeriodParts gives them. For example, Y parts of year 2025, month 3 at
// both ends give the numbers 20250301 and 20250331.
std::pair<PeriodKey, PeriodKey> BoundKeys(const QString& letter, const QDate& start, const QDate& end) {
  PeriodKey from = VoucherPeriodParts(letter, start);
  PeriodKey to = VoucherPeriodParts(letter, end);
  if (letter == u"N") {
    from.month = 1, to.month = 12;
    from.day = 0, to.day = 31;
  } else if (letter == u"J" || letter == u"Y" || letter == u"Z") {
    from.day = 1, to.day = 31;
  }
  return {from, to};
}

// An entered amount as the bound value; std::nullopt when it is no number.
std::optional<QVariant> AmountValue(const QString& text) {
  const std::optional<Amount> amount = ParseEnteredAmount(text.trimmed());
  if (!amount) return std::nullopt;
  return QVariant(AmountToDouble(*amount));
}

struct ReportInfo {
  QString name;
  QString kind;
};

QString Trimmed(const QVariant& value) { return value.toString().trimmed(); }

}  // namespace

// The order must match fromTexts, which reads the texts back by position.
QStringList VoucherQueryConditions::texts() const {
  return {timeType, startDate, endDate, description, unit, direction, amountFrom, amountTo, voucherNo};
}

VoucherQueryConditions VoucherQueryConditions::fromTexts(const QStringList& texts) {
  // A shorter list leaves the missing conditions empty, so a list saved with fewer texts still
  // loads.
  const auto at = [&texts](int index) { return index < texts.size() ? texts[index] : QString(); };
  return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8)};
}

QString PeriodLetterOfType(const QString& timeType) {
  for (const ReportKind kind : kKinds) {
    if (ReportKindName(kind) == timeType) return ReportKindCode(kind);
  }
  return {};
}

QStringList VoucherQueryTimeTypes() {
  QStringList names;
  for (const ReportKind kind : kKinds) names << ReportKindName(kind);
  return names;
}

DateKeyBounds QueryBounds(const QString& letter, const QDate& start, const QDate& end) {
  const auto [from, to] = BoundKeys(letter, start, end);
  return {KeyText(from), KeyText(to)};
}

// "[001]Head office" gives "001"; when there is no "[" or the "]" comes first, the whole trimmed
// text is taken as the code.
QString CodeOfListText(const QString& text) {
  const qsizetype open = text.indexOf(u'[');
  const qsizetype close = text.indexOf(u']');
  if (open < 0 || close < open) return text.trimmed();
  return text.mid(open + 1, close - open - 1).trimmed();
}

QString NameOfListText(const QString& text) {
  // Everything after the first "]", trimmed, or the whole trimmed text when there is none.
  const qsizetype close = text.indexOf(u']');
  return (close < 0 ? text : text.mid(close + 1)).trimmed();
}

BoundStatement AllVoucherLinesStatement() {
  return {QStringLiteral("select * from TBB_DXPZ ") + FilterSuffix(0), {}};
}

BoundStatement NoVoucherLinesStatement() { return {QStringLiteral("select * from TBB_DXPZ where 1=0"), {}}; }

// The prefix is matched with LIKE and a trailing %; only the first row the database returns is
// used, and no order is requested.
Result<std::optional<QString>> FindVoucherDescription(QSqlDatabase db, const QString& prefix) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("select FPZ_DESC from TBB_DXPZ where FPZ_DESC like ?");
  if (const QString error = OpenOrExec(query, sql, QueryMode::Open, {prefix + u'%'}).error(); !error.isEmpty())
    return Failure(error);
  if (!query.next()) return std::optional<QString>();
  return std::optional<QString>(query.value(0).toString().trimmed());
}

std::optional<BoundStatement> BuildVoucherQuery(const VoucherQueryConditions& conditions,
                                                const VoucherQueryScope& scope) {
  const QString letter = PeriodLetterOfType(conditions.timeType);
  const std::optional<QDate> start = DateOf(conditions.startDate);
  const std::optional<QDate> end = DateOf(conditions.endDate);
  // An unknown time type or an unreadable date gives std::nullopt before any SQL is built.
  if (letter.isEmpty() || !start || !end) return std::nullopt;
  const auto [from, to] = BoundKeys(letter, *start, *end);

  // The join keeps only lines whose report has the chosen kind. The three placeholders take the
  // kind letter and the numeric from and to keys.
  BoundStatement statement{QStringLiteral("select TBB_DXPZ.* from TBB_DXPZ,TBB_HDBF where TBB_HDBF.FHBB_DKIND=?"
                                          " and TBB_HDBF.FHBB_NO=TBB_DXPZ.FHBB_NO"
                                          " and (FPZ_YEAR*10000+FPZ_MON*100+FPZ_DAY) between ? and ?"),
                           {letter, KeyNumber(from), KeyNumber(to)}};
  // Appends each condition together with its value, so the placeholders and the values stay in
  // step.
  const auto add = [&statement](const char* condition, const QVariant& value) {
    statement.sql += QLatin1String(condition);
    statement.values << value;
  };
  const QString description = conditions.description;
  // The unit box holds "[code]name", and only the code is compared with FDW_NO; the checks below
  // test the box text itself.
  const QString unit = CodeOfListText(conditions.unit);
  // Without the detailed part only the description and the unit narrow the lines; the voucher
  // number, direction, amounts, report and cell are ignored even when set.
  if (!scope.detailed) {
    if (!description.isEmpty()) add(" and FPZ_DESC=?", description);
    if (!conditions.unit.isEmpty()) add(" and TBB_DXPZ.FDW_NO=?", unit);
    statement.sql += u' ' + FilterSuffix(0);
    return statement;
  }
  if (!conditions.voucherNo.isEmpty()) add(" and FPZ_NO=?", conditions.voucherNo);
  if (!description.isEmpty()) add(" and FPZ_DESC=?", description);
  if (!conditions.direction.isEmpty()) add(" and FPZ_FX=?", DirectionCode(conditions.direction));
  // Each non-empty amount bound must parse. An unreadable one makes the whole query std::nullopt
  // instead of being skipped.
  for (const auto& [text, condition] : {std::pair{conditions.amountFrom, " and FPZ_AMT>=?"},
                                        std::pair{conditions.amountTo, " and FPZ_AMT<=?"}}) {
    if (text.isEmpty()) continue;
    const std::optional<QVariant> amount = AmountValue(text);
    if (!amount) return std::nullopt;
    add(condition, *amount);
  }
  if (!conditions.unit.isEmpty()) add(" and TBB_DXPZ.FDW_NO=?", unit);
  if (!scope.report.isEmpty()) add(" and TBB_HDBF.FHBB_NAME=?", NameOfListText(scope.report));
  // The lines of the chosen cell: the cell id names a cell within its report only.
  if (!scope.cellId.isEmpty()) {
    add(" and TBB_DXPZ.FHBB_NO=?", scope.cellReport);
    add(" and TBB_DXPZ.FITEM_SID=?", scope.cellId);
  }
  statement.sql += u' ' + FilterSuffix(0);
  return statement;
}

// The year is always compared; every letter except N adds the month field, and X and R add the day
// field. X with year 2025, month 8, day 2 binds the report, the unit, 2025, 8 and 2.
BoundStatement PeriodLinesStatement(const QString& report, const QString& unit, const QString& letter,
                                    const PeriodKey& key) {
  BoundStatement statement{QStringLiteral("select * from TBB_DXPZ where FHBB_NO=? and FDW_NO=? and FPZ_YEAR=?"),
                           {report, unit, key.year}};
  if (letter != u"N") {
    statement.sql += QStringLiteral(" and FPZ_MON=?");
    statement.values << key.month;
  }
  if (letter == u"X" || letter == u"R") {
    statement.sql += QStringLiteral(" and FPZ_DAY=?");
    statement.values << key.day;
  }
  statement.sql += u' ' + FilterSuffix(0);
  return statement;
}

std::optional<std::vector<VoucherQueryRow>> ReadVoucherQueryLines(QSqlDatabase db, const BoundStatement& statement,
                                                                  QString* error) {
  // The three lookup tables are read whole first, and the statement is run last. The first failure
  // skips every later step and is the one reported.
  QHash<QString, QString> units;
  QHash<QString, ReportInfo> reports;
  // Keyed by report number and cell id joined with "/", because a cell id names a cell only within
  // its report.
  QHash<QString, std::pair<int, int>> cells;  // report + "/" + cell id
  QSqlQuery query(db);
  QString failure = OpenOrExec(query, QStringLiteral("select FDW_NO,FDW_Name from TBB_DW"), QueryMode::Open).error();
  while (failure.isEmpty() && query.next()) units.insert(Trimmed(query.value(0)), Trimmed(query.value(1)));
  if (failure.isEmpty()) {
    failure = OpenOrExec(query, QStringLiteral("Select FHBB_NO,FHBB_NAME,FHBB_DKIND from TBB_HDBF"), QueryMode::Open).error();
    while (failure.isEmpty() && query.next()) {
      reports.insert(Trimmed(query.value(0)), {Trimmed(query.value(1)), Trimmed(query.value(2))});
    }
  }
  if (failure.isEmpty()) {
    failure = OpenOrExec(query, QStringLiteral("Select FHBB_NO,FHCELL_ID,FHCELL_RNO,FHCELL_CNO from TBB_HCELL"), QueryMode::Open).error();
    while (failure.isEmpty() && query.next()) {
      cells.insert(Trimmed(query.value(0)) + u'/' + Trimmed(query.value(1)),
                   {query.value(2).toInt(), query.value(3).toInt()});
    }
  }
  // The same query object runs the main statement, so this must come after the lookups have been
  // read out.
  if (failure.isEmpty()) failure = OpenOrExec(query, statement.sql, QueryMode::Open, statement.values).error();
  if (!failure.isEmpty()) {
    if (error != nullptr) *error = failure;
    return std::nullopt;
  }

  std::vector<VoucherQueryRow> rows;
  while (query.next()) {
    VoucherQueryRow row;
    VoucherLine& line = row.line;
    line.number = Trimmed(query.value(QStringLiteral("FPZ_NO")));
    line.lineNo = Trimmed(query.value(QStringLiteral("FPZ_FLNO")));
    line.report = Trimmed(query.value(QStringLiteral("FHBB_NO")));
    line.item = Trimmed(query.value(QStringLiteral("FITEM_SID")));
    line.unit = Trimmed(query.value(QStringLiteral("FDW_NO")));
    line.amount = AmountFromVariant(query.value(QStringLiteral("FPZ_AMT"))).value_or(0);
    line.description = Trimmed(query.value(QStringLiteral("FPZ_DESC")));
    line.direction = Trimmed(query.value(QStringLiteral("FPZ_FX")));
    line.year = query.value(QStringLiteral("FPZ_YEAR")).toInt();
    line.month = query.value(QStringLiteral("FPZ_MON")).toInt();
    line.day = query.value(QStringLiteral("FPZ_DAY")).toInt();
    line.held = query.value(QStringLiteral("FPZ_USED")).toInt() != 0;
    // A line whose report, unit or cell is missing from the lookups gets empty names and row and
    // column 0; an unreadable amount becomes 0.
    const ReportInfo report = reports.value(line.report);
    row.kind = report.kind;
    row.reportName = report.name;
    row.unitName = units.value(line.unit);
    const std::pair<int, int> cell = cells.value(line.report + u'/' + line.item, {0, 0});
    row.row = cell.first;
    row.column = cell.second;
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const VoucherQueryRow& a, const VoucherQueryRow& b) {
    if (a.line.number != b.line.number) return a.line.number < b.line.number;
    return a.line.lineNo.toInt() < b.line.lineNo.toInt();
  });
  return rows;
}

QString QueryDateText(const QString& kind, const VoucherLine& line) {
  const QString year = QString::number(line.year);
  const QString letter = kind.trimmed();
  if (letter == u"N") return year;
  if (letter == u"Y" || letter == u"J" || letter == u"Z") return year + u'-' + QString::number(line.month);
  if (letter == u"X" || letter == u"R") {
    return year + u'-' + QString::number(line.month) + u'-' + QString::number(line.day);
  }
  return {};
}

QString QueryPeriodWords(const QString& kind, const VoucherLine& line) {
  const QString year = QString::number(line.year) + QStringLiteral("年");
  const QString month = QString::number(line.month);
  const QString letter = kind.trimmed();
  if (letter == u"N") return year;
  if (letter == u"J") return year + month + QStringLiteral("季");
  if (letter == u"Y") return year + month + QStringLiteral("月");
  if (letter == u"Z") return year + month + QStringLiteral("周");
  if (letter == u"R") return year + month + QStringLiteral("月") + QString::number(line.day) + QStringLiteral("日");
  if (letter == u"X") {
    static const QStringList kTenDays = {QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")};
    // The day field of a ten-day line picks 上, 中 or 下 for 1, 2 or 3. Any other value leaves that
    // part empty.
    const QString part = line.day >= 1 && line.day <= 3 ? kTenDays[line.day - 1] : QString();
    return year + month + QStringLiteral("月") + part + QStringLiteral("旬");
  }
  return {};
}

QString BreakOnce(const QString& text, int width) {
  // BreakOnce("abcdefg", 3) gives "abc" and "defg" on two lines; the rest is not broken again.
  if (text.size() <= width) return text;
  return text.left(width) + u'\n' + text.mid(width);
}

QString BreakIntoLines(const QString& text, int width) {
  QStringList lines;
  // BreakIntoLines("abcdefg", 3) gives "abc", "def" and "g"; an empty text gives an empty string.
  for (qsizetype at = 0; at < text.size(); at += width) lines << text.mid(at, width);
  return lines.join(u'\n');
}

}  // namespace kq
