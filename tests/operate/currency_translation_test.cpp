// A group whose parent reports in CNY and whose 80 % subsidiary reports in HKD, on SQLite and
// PostgreSQL: the subsidiary's figures are translated before they are summed, the translation
// difference keeps the consolidated balance sheet balanced, and a missing rate stops the run.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "operate/cell_explanation.h"
#include "operate/report_operation.h"
#include "operate_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq::translation_test {

using test::Sql;

constexpr CurrentPeriod kMarch2004{.year = 2004, .month = 3};
// The rates are kept as text with exactly six decimals, so that Scaled(rate, 6) reads them without
// loss.
const QString kClosing = "0.912345";
const QString kAverage = "0.903456";
const QString kHistorical = "0.876543";

// The consolidated balance sheet "H002" of unit "01": one item per row, item cell "2r" over base cell "B2r".
struct BalanceRow {
  int row;
  QString cell;
  QString label;
  // The amounts have up to four decimals, which is what Product's Scaled(amount, 4) needs.
  QString parent;      // member 0101, CNY
  QString subsidiary;  // member 0102, HKD
  // "L" picks the historical rate and "P" the average rate. Any other value picks closing, as
  // RateOf shows.
  QString rule;        // empty: the report's default, closing
};

const std::vector<BalanceRow>& BalanceRows() {
  // Both members balance: 5000000 = 1999999.9951 + 2500000 + 500000.0049, and 1234567.8912 =
  // 234567.8912 + 800000 + 200000. Row 6 is the difference item, and it starts at 0 for both.
  static const std::vector<BalanceRow> rows = {
      {2, "20", "资产", "5000000", "1234567.8912", ""},
      {3, "21", "负债", "1999999.9951", "234567.8912", ""},
      {4, "22", "实收资本", "2500000", "800000", "L"},
      {5, "23", "未分配利润", "500000.0049", "200000", "P"},
      {6, "24", "外币报表折算差额", "0", "0", ""},
  };
  return rows;
}

// Exact decimal arithmetic of the test's own: texts scaled to whole tenths of a billionth.
using Wide = __int128;
// Reads the digits of the whole part and of the fraction, padding the fraction with zeros to
// `decimals`. For example, Scaled("0.5", 6) = 500000 and Scaled("800000", 4) = 8000000000. The
// text must be non-negative and have no more than `decimals` fraction digits, since leftJustified
// does not cut longer fractions.
Wide Scaled(const QString& text, int decimals) {
  const QString whole = text.section('.', 0, 0);
  QString fraction = text.section('.', 1, 1);
  fraction = fraction.leftJustified(decimals, '0');
  Wide value = 0;
  for (QChar digit : whole + fraction) value = value * 10 + digit.digitValue();
  return value;
}
// Four amount decimals times six rate decimals give ten decimals, the same scale as AmountExact.
// This lets parent and translated figures be added exactly.
Wide Product(const QString& amount, const QString& rate) { return Scaled(amount, 4) * Scaled(rate, 6); }
Wide AmountExact(const QString& amount) { return Scaled(amount, 10); }
// Cents, half away from zero (every figure here is positive).
qint64 Cents(Wide exact) { return static_cast<qint64>((exact + 50000000) / 100000000); }

QString RateOf(const BalanceRow& row) {
  if (row.rule == "L") return kHistorical;
  if (row.rule == "P") return kAverage;
  return kClosing;
}

// Sheet 1 holds each row's label in column 1. Sheet 2 holds, at the same row and column 2, the
// attribute record that gives the cell its id and kind 'C'.
QByteArray BalanceFrame() {
  Workbook book;
  book.insertSheets(2, 2);
  for (const BalanceRow& row : BalanceRows()) {
    book.setText(1, row.row, 1, row.label);
    book.setText(2, row.row, 2, test::AttributeRecord({row.row, 2, row.cell, u'C', ""}));
  }
  return SaveFrameToBytes(book);
}

class CurrencyTranslationTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    // The group 01 with members 0101 and 0102, and the ownership row linking 0102 to 0101.
    for (const auto& [code, name] : std::vector<std::pair<QString, QString>>{
             {"01", "集团"}, {"0101", "母公司"}, {"0102", "香港子公司"}})
      Sql(db(), "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, 'D')", {code, name});
    Sql(db(), "INSERT INTO TBB_ZCBL (FHDW_NO, FHDW_ZNO, FBL_ZCBL) VALUES ('0102', '0101', 0.8)");
    Sql(db(), "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND) VALUES ('B002', '资产负债表', 'Y')");
    Sql(db(),
        "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
        "VALUES ('H002', 'B002', '合并资产负债表', '01', 'Y', 6, 2, ?)",
        {BalanceFrame()});
    // Each row gets its cell, an item mapping cell "2r" onto base cell "B2r", and base figures for
    // both members.
    for (const BalanceRow& row : BalanceRows()) {
      Sql(db(), "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_KIND) VALUES (?, 'H002', ?, 2, 'C')",
          {row.cell, row.row});
      Sql(db(), "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H002', ?, ?, '0')",
          {row.cell, "B" + row.cell});
      AddBase("0101", row, row.parent);
      AddBase("0102", row, row.subsidiary);
    }
  }

  void AddBase(const QString& unit, const BalanceRow& row, const QString& value) {
    Sql(db(),
        "INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
        "VALUES ('B002', ?, ?, 2004, 3, 0, ?)",
        {"B" + row.cell, unit, value});
  }

  // The subsidiary in HKD with the period's rates, the rules and the difference item.
  void MakeSubsidiaryForeign() {
    // After this, 0102 reports in HKD and has March 2004 closing and average rates. Item 22 has a
    // historical rate, items 22 and 23 carry rules L and P, and the report's default is Q with
    // difference item 24.
    Sql(db(), "INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) VALUES ('0102', 'HKD')");
    Sql(db(),
        "INSERT INTO TBB_HL (FHL_BZ, FHL_KIND, FHL_YEAR, FHL_MON, FHL_DAY, FHL_QMHL, FHL_PJHL) "
        "VALUES ('HKD', 'Y', 2004, 3, 0, ?, ?)",
        {kClosing, kAverage});
    Sql(db(), "INSERT INTO TBB_LSHL (FHBB_NO, FITEM_SID, FDW_NO, FLSHL_HL) VALUES ('H002', '22', '0102', ?)",
        {kHistorical});
    for (const BalanceRow& row : BalanceRows()) {
      if (!row.rule.isEmpty())
        Sql(db(), "INSERT INTO TBB_ZSGZ (FHBB_NO, FITEM_SID, FZS_GZ) VALUES ('H002', ?, ?)", {row.cell, row.rule});
    }
    Sql(db(), "INSERT INTO TBB_ZSBB (FHBB_NO, FZS_MRGZ, FZS_CEITEM) VALUES ('H002', 'Q', '24')");
  }

  std::unique_ptr<ReportOperation> Open() {
    auto operation = std::make_unique<ReportOperation>(db());
    // Fetch calls are turned off, so only the stored figures feed the run.
    operation->setRunsFetches(false);
    const QString error = operation->Open("H002", "01", kMarch2004);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return operation;
  }

  static qint64 CentsOf(ReportOperation& operation, int row) {
    // Dividing by 100 gives cents. This matches the later comparison of an explanation total with
    // Cents(exact) * 100.
    return AmountFromDouble(operation.book().number(1, row, 2)) / 100;
  }

  QString StoredValue(const QString& cell) {
    QSqlQuery query(db());
    query.prepare("SELECT FHDATA_VALUE FROM TBB_HDATA WHERE FHBB_NO = 'H002' AND FHCELL_ID = ?");
    query.addBindValue(cell);
    if (!query.exec() || !query.next()) return {};
    // Returns an empty text when there is no stored row for the cell.
    return AmountToText(AmountFromVariant(query.value(0)).value_or(-1));
  }

  ScriptedMessages messages_;
};

TEST_P(CurrencyTranslationTest, TranslatedFiguresMatchAnExactCalculationAndTheBalanceSheetBalances) {
  MakeSubsidiaryForeign();
  auto operation = Open();
  ASSERT_TRUE(operation->RunConsolidation()) << operation->lastError().toStdString();

  // Only rows 4 and 5 add to the difference. Row 4 gives 800000 × (0.912345 − 0.876543) = 28641.6
  // and row 5 gives 200000 × (0.912345 − 0.903456) = 1777.8. The total of 30419.4 is the 3041940
  // cents checked below.
  Wide difference = 0;
  for (const BalanceRow& row : BalanceRows()) {
    const Wide translated = Product(row.subsidiary, RateOf(row));
    difference += Product(row.subsidiary, kClosing) - translated;
  }
  for (const BalanceRow& row : BalanceRows()) {
    // Each expected cell is the parent's own amount plus the subsidiary's amount times its rule's
    // rate, rounded to cents once.
    Wide exact = AmountExact(row.parent) + Product(row.subsidiary, RateOf(row));
    if (row.cell == "24") exact += difference;
    EXPECT_EQ(CentsOf(*operation, row.row), Cents(exact)) << row.label.toStdString();
  }
  // Capital 800000 × (closing − historical) and retained earnings 200000 × (closing − average).
  EXPECT_EQ(Cents(difference), 3041940);
  const qint64 assets = CentsOf(*operation, 2);
  const qint64 liabilitiesAndEquity =
      CentsOf(*operation, 3) + CentsOf(*operation, 4) + CentsOf(*operation, 5) + CentsOf(*operation, 6);
  // Assets must equal the sum of rows 3 to 6. This holds only because the difference item absorbs
  // the gap between the closing rate and the other rates.
  EXPECT_EQ(assets, liabilitiesAndEquity);
  EXPECT_EQ(CentsOf(*operation, 6), assets - (CentsOf(*operation, 3) + CentsOf(*operation, 4) + CentsOf(*operation, 5)));
  ASSERT_EQ(operation->foreignMembers().size(), 1u);
  EXPECT_EQ(operation->foreignMembers()[0].currency.toStdString(), "HKD");
  // Cell 20 uses the default closing rate. In its explanation, only the line for 0102 may name HKD
  // and the closing rate.
  const Result<CellExplanation> explained = ExplainCell(*operation, "20");
  ASSERT_TRUE(explained.ok()) << explained.error().toStdString();
  int rateLines = 0;
  for (const ExplanationLine& line : explained->lines) {
    if (line.part != ExplanationPart::Member) continue;
    const bool shown = line.unitName.contains("HKD") && line.unitName.contains(kClosing);
    EXPECT_EQ(shown, line.unit == "0102") << line.unitName.toStdString();
    rateLines += shown;
  }
  EXPECT_EQ(rateLines, 1);
}

TEST_P(CurrencyTranslationTest, MissingRateStopsTheRunNamingWhatIsMissingAndSavesNothing) {
  MakeSubsidiaryForeign();
  {
    // A successful save first, so there is a stored assets figure that the failed runs must leave
    // unchanged.
    auto operation = Open();
    ASSERT_TRUE(operation->RunConsolidation()) << operation->lastError().toStdString();
    ASSERT_EQ(operation->SaveReportData(), "");
  }
  const QString savedAssets = StoredValue("20");
  ASSERT_FALSE(savedAssets.isEmpty());
  const struct {
    const char* removal;
    std::vector<std::string> named;
  } cases[] = {
      {"DELETE FROM TBB_LSHL", {"0102", "22", "历史汇率"}},
      {"DELETE FROM TBB_HL", {"HKD", "2004-03"}},
  };
  for (const auto& c : cases) {
    Sql(db(), c.removal);
    auto operation = Open();
    EXPECT_FALSE(operation->RunConsolidation()) << c.removal;
    const std::string message = operation->lastError().toStdString();
    for (const std::string& part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
    EXPECT_EQ(StoredValue("20"), savedAssets) << c.removal;
  }
}

TEST_P(CurrencyTranslationTest, MembersInTheGroupCurrencyAreSummedUntranslated) {
  // No currency rows at all (a database from before translation), a member marked with the
  // group's own currency, and a group currency of HKD making the HKD member domestic.
  const char* setups[] = {"", "INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) VALUES ('0102', 'CNY')",
                          "INSERT INTO TBB_JTBZ (FJT_BZ) VALUES ('HKD')"};
  for (const char* setup : setups) {
    // Each setup starts with no unit currency rows. For the JTBZ setup, 0102 is first marked HKD
    // so that the group's HKD makes it domestic.
    Sql(db(), "DELETE FROM TBB_DWBZ");
    if (QString(setup).contains("JTBZ")) Sql(db(), "INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) VALUES ('0102', 'HKD')");
    if (*setup != '\0') Sql(db(), setup);
    auto operation = Open();
    ASSERT_TRUE(operation->RunSummation()) << operation->lastError().toStdString();
    EXPECT_TRUE(operation->foreignMembers().empty()) << setup;
    // The members' own figures are summed untranslated: 500000.0049 + 200000 = 700000.0049 for row
    // 5, and 5000000 + 1234567.8912 = 6234567.8912 for row 2.
    EXPECT_EQ(AmountFromDouble(operation->book().number(1, 5, 2)), *AmountFromVariant(QString("700000.0049")))
        << "retained earnings keep their four decimals: " << setup;
    EXPECT_EQ(AmountFromDouble(operation->book().number(1, 2, 2)), *AmountFromVariant(QString("6234567.8912")))
        << setup;
  }
}

// The foreign member's translated figures are summed with the domestic members' own: a member
// marked with the group's currency counts as domestic, a unit in another currency outside
// the group counts nowhere.
TEST_P(CurrencyTranslationTest, DomesticMembersBesideAForeignOneKeepTheirFiguresAndOutsidersStayOut) {
  MakeSubsidiaryForeign();
  const QString domestic = "123.4567";
  // 0103 is in CNY and 02 is in HKD. Both get 123.4567 on every row.
  for (const auto& [code, currency] : std::vector<std::pair<QString, QString>>{{"0103", "CNY"}, {"02", "HKD"}}) {
    Sql(db(), "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, '单位', 'D')", {code});
    Sql(db(), "INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) VALUES (?, ?)", {code, currency});
    for (const BalanceRow& row : BalanceRows()) AddBase(code, row, domestic);
  }
  auto operation = Open();
  ASSERT_TRUE(operation->RunConsolidation()) << operation->lastError().toStdString();
  // 02 is in HKD but is not counted as a foreign member, and the expected figures below leave its
  // 123.4567 out.
  ASSERT_EQ(operation->foreignMembers().size(), 1u);
  Wide difference = 0;
  for (const BalanceRow& row : BalanceRows()) difference += Product(row.subsidiary, kClosing) - Product(row.subsidiary, RateOf(row));
  for (const BalanceRow& row : BalanceRows()) {
    // Only the domestic 0103 adds its 123.4567 untranslated.
    Wide exact = AmountExact(row.parent) + AmountExact(domestic) + Product(row.subsidiary, RateOf(row));
    if (row.cell == "24") exact += difference;
    EXPECT_EQ(CentsOf(*operation, row.row), Cents(exact)) << row.label.toStdString();
  }
}

// The explanation of a cell lists each member's own figure (a foreign one in its currency, with
// the rates) and, as the total, the translated sum the report holds.
TEST_P(CurrencyTranslationTest, ExplanationTotalIsTheTranslatedSum) {
  MakeSubsidiaryForeign();
  auto operation = Open();
  ASSERT_TRUE(operation->RunConsolidation()) << operation->lastError().toStdString();
  Wide difference = 0;
  for (const BalanceRow& row : BalanceRows()) difference += Product(row.subsidiary, kClosing) - Product(row.subsidiary, RateOf(row));
  for (const BalanceRow& row : BalanceRows()) {
    const Result<CellExplanation> explained = ExplainCell(*operation, row.cell);
    ASSERT_TRUE(explained.ok()) << explained.error().toStdString();
    QStringList members;
    std::optional<Amount> total;
    for (const ExplanationLine& line : explained->lines) {
      // Member lines carry each member's own figure, in its own currency. The Summed line carries
      // the total.
      if (line.part == ExplanationPart::Member) members << line.unit + "=" + AmountToText(line.amount);
      if (line.part == ExplanationPart::Summed) total = line.amount;
      if (line.part == ExplanationPart::Member && line.unit == "0102") {
        // The line for 0102 must name its currency and the average rate on every row, including
        // the rows that use the closing rate.
        EXPECT_TRUE(line.unitName.contains("原币 HKD") && line.unitName.contains(kAverage)) << line.unitName.toStdString();
      }
    }
    QStringList expectedMembers;
    for (const auto& [unit, value] : {std::pair{"0101", row.parent}, std::pair{"0102", row.subsidiary}}) {
      const Amount amount = *AmountFromVariant(value);
      // Zero figures get no member line, so row 6 expects an empty list.
      if (amount != 0) expectedMembers << QString(unit) + "=" + AmountToText(amount);
    }
    EXPECT_EQ(members, expectedMembers) << row.label.toStdString();
    Wide exact = AmountExact(row.parent) + Product(row.subsidiary, RateOf(row));
    if (row.cell == "24") exact += difference;
    ASSERT_TRUE(total.has_value()) << row.label.toStdString();
    // The total is the translated sum rounded to cents, expressed as an Amount.
    EXPECT_EQ(*total, Cents(exact) * 100) << row.label.toStdString();
  }
}

TEST_P(CurrencyTranslationTest, DefaultRuleFollowsTheBaseReportUntilTheAuthorStoresOne) {
  const struct {
    const char* baseName;
    const char* expected;
  } cases[] = {{"资产负债表", "Q"}, {"利润表", "P"}, {"损益表", "P"}};
  // With nothing stored, the default rule comes from the base report's name: Q for the first name,
  // P for the other two.
  for (const auto& c : cases) {
    Sql(db(), "UPDATE TBB_DBF SET FBB_NAME = ? WHERE FBB_NO = 'B002'", {QString::fromUtf8(c.baseName)});
    EXPECT_EQ(ReadTranslationSetup(db(), "H002")->defaultRule.toStdString(), c.expected) << c.baseName;
  }
  TranslationSetup stored;
  stored.defaultRule = kRuleHistorical;
  stored.differenceItem = "24";
  stored.itemRules.insert("23", kRuleNone);
  ASSERT_TRUE(StoreTranslationSetup(db(), "H002", stored).ok());
  // The second store holds only item 22's rule. Reading back only that rule shows the store
  // replaced item 23's rule instead of merging.
  stored.itemRules.clear();
  stored.itemRules.insert("22", kRuleAverage);
  ASSERT_TRUE(StoreTranslationSetup(db(), "H002", stored).ok()) << "storing again replaces";
  const TranslationSetup read = *ReadTranslationSetup(db(), "H002");
  // kRuleHistorical reads back as "L".
  EXPECT_EQ(read.defaultRule.toStdString(), "L");
  EXPECT_EQ(read.differenceItem.toStdString(), "24");
  EXPECT_EQ(read.itemRules, stored.itemRules);
}

KQ_INSTANTIATE_REPORT_DB_TEST(CurrencyTranslationTest);

}  // namespace kq::translation_test
