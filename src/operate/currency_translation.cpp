#include "operate/currency_translation.h"

#include <QSet>
#include <QSqlQuery>

#include "calc/period_text.h"
#include "env/kept_statements.h"
#include "operate/exchange_rates.h"
#include "schema/units.h"

namespace kq {

namespace {

// Amounts (ten-thousandths) times rates (millionths): tenths of a billionth. Products are
// summed in SQL as whole numbers, split at a million so that no product leaves 64 bits.
using Wide = __int128;
constexpr qint64 kRateScale = 1000000;
constexpr Wide kPerTenThousandth = kRateScale;
constexpr Wide kPerCent = Wide(kRateScale) * 100;

const QString kGroupCurrency =
    QStringLiteral("COALESCE((SELECT MAX(FJT_BZ) FROM TBB_JTBZ), '%1')").arg(QLatin1String(kDefaultGroupCurrency));

// A whole number as SQLite (integer) or PostgreSQL (numeric text) returns a sum; 0 for NULL.
Wide WholeFromVariant(const QVariant& value) {
  if (value.isNull()) return 0;
  if (value.typeId() != QMetaType::QString) return value.toLongLong();
  const QString text = value.toString().trimmed();
  return text.section(u'.', 0, 0).toLongLong();
}

// Half a cent away from zero.
Amount RoundedToCent(Wide exact) {
  const Wide magnitude = exact < 0 ? -exact : exact;
  const Wide cents = (magnitude + kPerCent / 2) / kPerCent;
  const Amount amount = static_cast<Amount>(cents * 100);
  return exact < 0 ? -amount : amount;
}

QString Micro(const QString& column) {
  return QStringLiteral("CAST(ROUND(%1 * %2) AS BIGINT)").arg(column).arg(kRateScale);
}

QString RateExpression(const QString& rule) {
  return QStringLiteral("CASE %1 WHEN '%2' THEN %3 WHEN '%4' THEN %5 WHEN '%6' THEN %7 ELSE %8 END")
      .arg(rule, QLatin1String(kRuleNone), QString::number(kRateScale), QLatin1String(kRuleHistorical),
           Micro(QStringLiteral("H.FLSHL_HL")), QLatin1String(kRuleAverage), Micro(QStringLiteral("R.FHL_PJHL")),
           Micro(QStringLiteral("R.FHL_QMHL")));
}

// Closing rate less the rate applied, for the items whose rule is not the closing rate: summed
// over a translated balance sheet it is the amount that keeps it balanced.
QString GapExpression(const QString& rule) {
  return QStringLiteral("CASE WHEN %1 IN ('%2', '%3') THEN %4 - (%5) ELSE 0 END")
      .arg(rule, QLatin1String(kRuleAverage), QLatin1String(kRuleHistorical), Micro(QStringLiteral("R.FHL_QMHL")),
           RateExpression(rule));
}

}  // namespace

QString TranslatedFigureKey(const QString& unit, const QString& baseCell) {
  return unit.trimmed() + u'\x1f' + CellIdKey(baseCell);
}

Result<std::vector<ForeignMember>> ReadForeignMembers(QSqlDatabase db, const QString& unit, ReportKind kind,
                                                      const PeriodKey& key) {
  std::vector<ForeignMember> members;
  // The usual group has no unit in another currency: one short look decides that, before the
  // unit's tag is read for its members.
  {
    const Result<KeptQuery> any = RunKeptStatement(
        db, QStringLiteral("SELECT COUNT(*) FROM TBB_DWBZ WHERE FDW_BZ <> %1").arg(kGroupCurrency), {});
    if (!any) return Failure(any.error());
    if (!(*any)->next() || (*any)->value(0).toLongLong() == 0) return members;
  }
  const std::optional<BoundSql> condition = MemberUnitCondition(
      QStringLiteral("U.FDW_NO"), unit, UnitTag(db, unit), MemberPurpose::Summation, ReportDbDialect::Of(db));
  if (!condition) return members;
  QVariantList values{ReportKindCode(kind), key.year, key.month, key.day};
  values += condition->values;
  const Result<KeptQuery> run = RunKeptStatement(
      db,
      QStringLiteral("SELECT U.FDW_NO, U.FDW_BZ, R.FHL_QMHL, R.FHL_PJHL FROM TBB_DWBZ U LEFT JOIN TBB_HL R"
                     " ON R.FHL_BZ = U.FDW_BZ AND R.FHL_KIND = ? AND R.FHL_YEAR = ? AND R.FHL_MON = ? AND R.FHL_DAY = ?"
                     " WHERE U.FDW_BZ <> %1 AND %2 ORDER BY U.FDW_NO")
          .arg(kGroupCurrency, condition->sql),
      values);
  if (!run) return Failure(run.error());
  QSqlQuery& query = **run;
  while (query.next()) {
    // PostgreSQL gives the declared six decimals: the rates are shown as they were entered.
    const auto rate = [&query](int column) {
      const QString text = query.value(column).toString().trimmed();
      return CanonicalRate(text).valueOr(text);
    };
    ForeignMember member{query.value(0).toString().trimmed(), query.value(1).toString().trimmed(), rate(2), rate(3)};
    if (query.value(2).isNull() || query.value(3).isNull() || member.closingRate.isEmpty() ||
        member.averageRate.isEmpty()) {
      return Failure(QStringLiteral("缺少币种 %1 在 %2 的期末汇率或平均汇率（单位 %3），未汇总，数据未保存")
                         .arg(member.currency, FormatPeriodText(kind, PeriodOfKey(kind, key)), member.unit));
    }
    members.push_back(std::move(member));
  }
  return members;
}

namespace {

// Each base cell the report's items name, with the FITEM_SID and the rule of its first item (a
// base cell takes the rule of its first item, as the summation takes its sum). DISTINCT keeps
// SQLite from merging it into the statement that joins it, which would then look the rule up
// in TBB_ZSGZ once per data row.
BoundSql ItemRules(const QString& report, const QString& defaultRule) {
  return {QStringLiteral("(SELECT DISTINCT I.FITEM_DID, I.FITEM_SID, COALESCE(G.FZS_GZ, ?) AS FZS_GZ FROM"
                         " (SELECT FITEM_DID, MIN(FITEM_SID) AS FITEM_SID FROM TBB_ITEM WHERE FHBB_NO = ?"
                         " GROUP BY FITEM_DID) I LEFT JOIN TBB_ZSGZ G ON G.FHBB_NO = ? AND G.FITEM_SID = I.FITEM_SID)"),
          {defaultRule, report, report}};
}

// `select` over the foreign members' figures of the period (F: FCELL_ID, FITEM_SID, FZS_GZ,
// FDW_NO, V the value in whole ten-thousandths) with the rate each is translated at (Z.RATE)
// and the closing rate less that rate (Z.GAP), both in millionths. Each foreign unit's rows
// are reached through the data table's key (SQLite keeps the order of CROSS JOIN: units, their
// rows, then the item of each row). The values are added up per currency and cell, and per
// unit only where the rule is historical (`perUnit`: always), so that the rates are applied
// to a few sums rather than to every row; F.FDW_NO is empty where the sum is not per unit.
// std::nullopt when the unit has no members.
std::optional<BoundSql> TranslatedRows(QSqlDatabase db, QString select, bool perUnit, const QString& report,
                                       const QString& baseReport, const QString& unit, ReportKind kind,
                                       const PeriodKey& key, const QString& defaultRule) {
  const std::optional<BoundSql> members = MemberUnitCondition(QStringLiteral("U.FDW_NO"), unit, UnitTag(db, unit),
                                                              MemberPurpose::Summation, ReportDbDialect::Of(db));
  if (!members) return std::nullopt;
  const BoundSql rules = ItemRules(report, defaultRule);
  const QString rule = QStringLiteral("F.FZS_GZ");
  select.replace(QStringLiteral("Z.RATE"), RateExpression(rule)).replace(QStringLiteral("Z.GAP"), GapExpression(rule));
  const QString unitColumn = perUnit ? QStringLiteral("D.FDW_NO")
                                     : QStringLiteral("CASE WHEN C.FZS_GZ = '%1' THEN D.FDW_NO END")
                                           .arg(QLatin1String(kRuleHistorical));
  QVariantList values = rules.values;
  values << baseReport << key.year << key.month << key.day;
  values += members->values;
  values << ReportKindCode(kind) << key.year << key.month << key.day << report;
  // Summed before the cast: one conversion per group, and on SQLite the same float sum
  // rounded to four decimals that the member-sum statement's reader takes.
  return BoundSql{
      select +
          QStringLiteral(
              " FROM (SELECT D.FCELL_ID, C.FITEM_SID, C.FZS_GZ, U.FDW_BZ, %1 AS FDW_NO,"
              " CAST(ROUND(SUM(D.FDATA_VALUE) * 10000) AS BIGINT) AS V"
              " FROM TBB_DWBZ U CROSS JOIN TBB_DATA D CROSS JOIN %2 C"
              " WHERE C.FITEM_DID = D.FCELL_ID AND D.FDW_NO = U.FDW_NO AND D.FBB_NO = ? AND D.FDATA_YEAR = ?"
              " AND D.FDATA_MON = ? AND D.FDATA_DAY = ? AND D.FDATA_VALUE <> 0 AND U.FDW_BZ <> %3 AND %4"
              " GROUP BY D.FCELL_ID, C.FITEM_SID, C.FZS_GZ, U.FDW_BZ, %1) F"
              " JOIN TBB_HL R ON R.FHL_BZ = F.FDW_BZ AND R.FHL_KIND = ? AND R.FHL_YEAR = ? AND R.FHL_MON = ?"
              " AND R.FHL_DAY = ?"
              " LEFT JOIN TBB_LSHL H ON H.FHBB_NO = ? AND H.FITEM_SID = F.FITEM_SID AND H.FDW_NO = F.FDW_NO")
              .arg(unitColumn, rules.sql, kGroupCurrency, members->sql),
      values};
}

}  // namespace

Result<QHash<QString, Amount>> ReadTranslatedMemberFigures(QSqlDatabase db, const QString& report,
                                                           const QString& baseReport, const QString& unit,
                                                           ReportKind kind, const PeriodKey& key) {
  const Result<TranslationSetup> setup = ReadTranslationSetup(db, report);
  if (!setup) return Failure(setup.error());
  QHash<QString, Amount> figures;
  const std::optional<BoundSql> rows = TranslatedRows(
      db, QStringLiteral("SELECT F.FDW_NO, F.FCELL_ID, (F.V / %1) * Z.RATE, (F.V % %1) * Z.RATE").arg(kRateScale),
      true, report, baseReport, unit, kind, key, setup->defaultRule);
  if (!rows) return figures;
  const Result<KeptQuery> run = RunKeptStatement(db, rows->sql, rows->values);
  if (!run) return Failure(run.error());
  while ((*run)->next()) {
    const QVariant high = (*run)->value(2);
    if (high.isNull()) continue;  // no historical rate: the run says so
    figures.insert(TranslatedFigureKey((*run)->value(0).toString(), (*run)->value(1).toString()),
                   RoundedToCent(WholeFromVariant(high) * kRateScale + WholeFromVariant((*run)->value(3))));
  }
  return figures;
}

Result<std::vector<MemberSum>> TranslateMemberSums(QSqlDatabase db, const QString& report, const QString& baseReport,
                                                   const QString& unit, ReportKind kind, const PeriodKey& key,
                                                   const std::vector<ItemMapping>& items,
                                                   const std::vector<MemberSum>& sums) {
  const Result<TranslationSetup> setup = ReadTranslationSetup(db, report);
  if (!setup) return Failure(setup.error());
  const std::optional<BoundSql> rows =
      TranslatedRows(db,
                     QStringLiteral("SELECT F.FCELL_ID, MIN(CASE WHEN Z.RATE IS NULL THEN F.FDW_NO END),"
                                    " SUM((F.V / %1) * (Z.RATE - %1)), SUM((F.V % %1) * (Z.RATE - %1)),"
                                    " SUM((F.V / %1) * Z.GAP), SUM((F.V % %1) * Z.GAP)")
                         .arg(kRateScale),
                     false, report, baseReport, unit, kind, key, setup->defaultRule);
  if (!rows) return sums;
  const Result<KeptQuery> run =
      RunKeptStatement(db, rows->sql + QStringLiteral(" GROUP BY F.FCELL_ID"), rows->values);
  if (!run) return Failure(run.error());

  QHash<QString, QString> itemOfBaseCell;
  for (const ItemMapping& item : items) {
    const QString baseKey = CellIdKey(item.baseCell);
    if (!itemOfBaseCell.contains(baseKey)) itemOfBaseCell.insert(baseKey, item.cell);
  }
  QHash<QString, Wide> added;  // base cell key -> what the translation adds
  std::vector<QString> addedOrder;
  Wide difference = 0;
  QSqlQuery& query = **run;
  while (query.next()) {
    const QString baseCell = query.value(0).toString().trimmed();
    if (!query.value(1).isNull()) {
      return Failure(QStringLiteral("缺少单位 %1 项目 %2 的历史汇率，未汇总，数据未保存")
                         .arg(query.value(1).toString().trimmed(), itemOfBaseCell.value(CellIdKey(baseCell))));
    }
    const QString baseKey = CellIdKey(baseCell);
    added.insert(baseKey, WholeFromVariant(query.value(2)) * kRateScale + WholeFromVariant(query.value(3)));
    addedOrder.push_back(baseCell);
    difference += WholeFromVariant(query.value(4)) * kRateScale + WholeFromVariant(query.value(5));
  }
  query.finish();

  if (!setup->differenceItem.isEmpty() && difference != 0) {
    for (const ItemMapping& item : items) {
      if (CellIdKey(item.cell) != CellIdKey(setup->differenceItem)) continue;
      const QString baseKey = CellIdKey(item.baseCell);
      if (!added.contains(baseKey)) addedOrder.push_back(item.baseCell);
      added[baseKey] += difference;
      break;
    }
  }

  std::vector<MemberSum> translated;
  translated.reserve(sums.size() + addedOrder.size());
  QSet<QString> seen;
  for (const MemberSum& sum : sums) {
    const QString baseKey = CellIdKey(sum.baseCell);
    seen.insert(baseKey);
    const auto extra = added.constFind(baseKey);
    const Amount value = extra == added.cend() ? sum.sum : RoundedToCent(Wide(sum.sum) * kPerTenThousandth + *extra);
    if (value != 0) translated.push_back({sum.baseCell, value});
  }
  for (const QString& baseCell : addedOrder) {
    if (seen.contains(CellIdKey(baseCell))) continue;
    seen.insert(CellIdKey(baseCell));
    const Amount value = RoundedToCent(added.value(CellIdKey(baseCell)));
    if (value != 0) translated.push_back({baseCell, value});
  }
  return translated;
}

}  // namespace kq
