// The audit run over a small consolidated report on SQLite and PostgreSQL: every operator,
// sums of cells, whole rows and columns, other units and period tokens, coefficients,
// failures, the stop at an empty side, the explanations and the exact report lines.

#include <gtest/gtest.h>

#include "audit_fixture.h"
#include "calc/audit/audit_run.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

using test::CheckRow;

// One expected outcome per check formula: the row stored in the report, whether its verdict should
// be passed, the exact values line of its block, and the text expected after 差额= in its verdict
// line.
struct Case {
  CheckRow check;
  bool passed;
  QString valueLine;  // empty: not checked
  // An empty difference skips the exact verdict-line comparison, so only the verdict ending is
  // checked; the column cases rely on this.
  QString difference;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {{"合计", "JH(H100,B4)", " =", "JH(H100,B2+B3)"}, true, "      左表达式=300.75    右表达式=300.75", "0"},
      {{"大于", "JH(H100,B4)", ">", "JH(H100,C4)"}, true, "      左表达式=300.75    右表达式=110=110.00", "190.75"},
      {{"小于", "JH(H100,C4)", "<", "JH(H100,B4)"}, true, {}, "-190.75"},
      {{"不等于", "JH(H100,B2)", "<>", "JH(H100,C2)"}, true, {}, "50.25"},
      {{"大于等于", "JH(H100,B4)", ">=", "300.75"}, true, {}, "0"},
      {{"系数", "JH(H100,C4)", "<=", "XS(2.2)*JH(H100,C2)"}, true, "      左表达式=110=110.00    右表达式=(2.2)*50=110.00",
       "0"},
      {{"列", "JH(H100,B1L)", ">=", "JH(H100,C1L)"}, true, {}, {}},
      {{"行", "JH(H100,HA4)", "=", "JH(H100,HA2)+JH(H100,HA3)"}, true, {}, "0"},
      {{"列对常数", "JH(H100,C1L)", ">=", "50"}, true, {}, {}},
      {{"两列之差", "JH(H100,B1L)-JH(H100,C1L)", ">=", "0"}, true, {}, {}},
      {{"其它单位", "DZJH(H100,02,TQ,B4)", "=", "20"}, true, "      左表达式=20=20.00    右表达式=20=20.00", "0"},
      {{"上期", "DZJH(H100,,SQ,B4)", "=", "250"}, true, {}, "0"},
      {{"三位小数相等", "100.004", "=", "100.0040"}, true, "      左表达式=100.004    右表达式=100.0040=100.004", "0"},
      {{"不等", "JH(H100,B2)", "=", "JH(H100,B3)"}, false, "      左表达式=100.25    右表达式=200.5=200.50", "-100.25"},
      {{"三位小数", "100.005", "=", "100.004"}, false, "      左表达式=100.005    右表达式=100.004", "0.001"},
      {{"列未通过", "JH(H100,B1L)", "<", "JH(H100,C1L)"}, false, {}, {}},
      {{"关系无效", "1", "=>", "1"}, false, {}, "0"},
      {{"行列混合", "JH(H100,B1L)", "=", "JH(H100,HA4)"}, false, {}, "#VALUE!"},
      {{"未知函数", "FOO(1)", "=", "1"}, false, "      左表达式=FOO(1)=#NAME?    右表达式=1=1.00", "#NAME?"},
      {{"时期无效", "DZJH(H100,,[20X40300],B4)", "=", "0"}, false, {}, "#VALUE!"},
  };
  return cases;
}

// The lines of one formula in a report: from its formula line through its verdict line.
QStringList Block(const QStringList& report, const QString& name) {
  // The colon must follow the name directly, so looking up "列" does not stop at the lines of
  // "列未通过" or "列对常数".
  const QString start = QStringLiteral("    ") + name + QStringLiteral(": ");
  for (qsizetype i = 0; i < report.size(); ++i) {
    // mid clamps at the end of the list, so a block cut short comes back with fewer than five
    // lines, and the size assertions catch it.
    if (report[i].startsWith(start)) return report.mid(i, 5);
  }
  // No formula line with this name gives an empty list, which the tests use to show that a formula
  // was not reported.
  return {};
}

// Joins the whole report into one text so that a failed assertion prints every line.
std::string Dump(const QStringList& lines) { return lines.join('\n').toStdString(); }

// Runs once for each database the instantiation macro at the end supplies. Each test stores its
// check formulas with Prepare before it constructs an AuditRun.
class AuditRunTest : public ReportDbTest {
 protected:
  void Prepare(const std::vector<CheckRow>& checks) {
    test::AddAuditReport(db(), checks);
  }

  // Audits report H100 for unit 01 in consolidated mode for March 2004. Non-empty periodLines take
  // the place of that period, as PeriodLinesReplaceThePeriod shows.
  Result<bool> Audit(AuditRun& book, const QStringList& periodLines = {}) {
    book.SetMode(AuditMode::Consolidated);
    book.SetPeriod({.year = 2004, .month = 3});
    return book.Run({"H100"}, periodLines, {"01"});
  }

  // Records the prompts shown to the user; only the run without units expects one.
  ScriptedMessages messages_;
};

TEST_P(AuditRunTest, EveryFormulaGetsItsVerdictValuesAndDifference) {
  std::vector<CheckRow> checks;
  for (const Case& c : Cases()) checks.push_back(c.check);
  // A formula with an empty right side stops the audit there. Neither it nor the formula after it,
  // which would fail, may appear in the report.
  checks.push_back({"右侧为空", "JH(H100,B4)", "=", ""});
  checks.push_back({"不再审核", "1", "=", "2"});
  Prepare(checks);
  AuditRun book(db());
  const Result<bool> passed = Audit(book);
  ASSERT_TRUE(passed.ok()) << passed.error().toStdString();
  // The run itself succeeds, because failed formulas are verdicts, not errors. The overall result
  // is false because several cases fail.
  EXPECT_FALSE(*passed);
  const QStringList& full = book.fullReport();
  ASSERT_GE(full.size(), 2);
  // The report opens with a blank line and then a heading for unit 01 and report H100.
  EXPECT_EQ(full[0], "");
  EXPECT_EQ(full[1], "[01]集团公司,报表H100的审核公式的审核情况");

  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.check.name.toStdString());
    const QStringList block = Block(full, c.check.name);
    ASSERT_EQ(block.size(), 5) << Dump(full);
    // The relation is printed trimmed, so the first case's " =" shows as "=".
    EXPECT_EQ(block[0], "    " + c.check.name + ": " + c.check.left + " " + c.check.relation.trimmed() + " " +
                            c.check.right);
    const QString verdict = c.passed ? "    审核通过" : "    审核未通过";
    EXPECT_TRUE(block[4].endsWith(verdict)) << block[4].toStdString();
    if (!c.difference.isEmpty()) {
      EXPECT_EQ(block[4], "      差额=" + c.difference + verdict);
    }
    // Passed: formula, explanations, values. Failed: formula, values, explanations.
    if (!c.valueLine.isEmpty()) {
      EXPECT_EQ(block[c.passed ? 3 : 1], c.valueLine);
    }
    // A formula is listed in the failures report exactly when its verdict is a failure.
    const bool inFailures = !Block(book.failuresReport(), c.check.name).isEmpty();
    EXPECT_EQ(inFailures, !c.passed);
  }
  EXPECT_TRUE(Block(full, "右侧为空").isEmpty());
  EXPECT_TRUE(Block(full, "不再审核").isEmpty());
}

TEST_P(AuditRunTest, ReportLinesOfAPassedAndAFailedFormula) {
  Prepare({{"合计", "JH(H100,B4)", "=", "JH(H100,B2+B3)"}, {"不等", "JH(H100,B2)", "=", "JH(H100,B3)"}});
  AuditRun book(db());
  EXPECT_FALSE(*Audit(book));
  const QString heading = "[01]集团公司,报表H100的审核公式的审核情况";
  const QStringList passed = {"    合计: JH(H100,B4) = JH(H100,B2+B3)",
                              "      左表达式解释：JH(合并测试表,[合计][期末数])",
                              "      右表达式解释：JH(合并测试表,[货币资金][期末数]+[应收账款][期末数])",
                              "      左表达式=300.75    右表达式=300.75", "      差额=0    审核通过"};
  const QString formula = "    不等: JH(H100,B2) = JH(H100,B3)";
  const QString left = "      左表达式解释：JH(合并测试表,[货币资金][期末数])";
  const QString right = "      右表达式解释：JH(合并测试表,[应收账款][期末数])";
  const QString values = "      左表达式=100.25    右表达式=200.5=200.50";
  const QString verdict = "      差额=-100.25    审核未通过";
  // In the full report a failed block has its values right after the formula line.
  const QStringList failed = {formula, values, left, right, verdict};
  EXPECT_EQ(book.fullReport(), QStringList({"", heading}) + passed + failed) << Dump(book.fullReport());
  // The failures report repeats the failed block with its explanations before its values, the
  // order a passed block uses, and leaves out the passed 合计 block entirely.
  EXPECT_EQ(book.failuresReport(), QStringList({"", heading, formula, left, right, values, verdict}))
      << Dump(book.failuresReport());
}

TEST_P(AuditRunTest, ExplanationsNameReportsUnitsPeriodsAndCells) {
  // Each left side paired with its expected explanation. The cases cover an unknown report code,
  // an unknown cell, and cells A2 and B5 explained by the markers shown instead of item names.
  // They also cover another unit with the previous period, where the coefficient is shown at three
  // decimals (0.12345 becomes 0.123). The last two are the audited unit with a row, and an unknown
  // unit with a column.
  const std::vector<std::pair<QString, QString>> sides = {
      {"JH(ZZZZ,B2)", "JH(未知项)"},
      {"JH(H100,Z99+A2+B5)", "JH(合并测试表,[未知项]+表样类型单元格!+文字输入类型单元格!)"},
      {"DZJH(H100,02,SQ,B4)*XS(0.12345)", "DZJH(合并测试表,丙公司,上期,[合计][期末数])*系数(0.123)"},
      {"DZJH(H100,,TQ,HA4)", "DZJH(合并测试表,本单位,同期,[第4行])"},
      {"DZJH(H100,99,TQ,B1L)", "DZJH(合并测试表,未知单位,同期,[B列])"},
  };
  std::vector<CheckRow> checks;
  // Each formula is compared with >= -1000. block[1] holds the left explanation only in a passed
  // block, so every one of these is expected to pass.
  for (size_t i = 0; i < sides.size(); ++i) checks.push_back({QString::number(i + 1), sides[i].first, ">=", "-1000"});
  Prepare(checks);
  AuditRun book(db());
  // The verdict is ignored; only the explanation lines are checked.
  static_cast<void>(Audit(book));
  for (size_t i = 0; i < sides.size(); ++i) {
    SCOPED_TRACE(sides[i].first.toStdString());
    const QStringList block = Block(book.fullReport(), QString::number(i + 1));
    ASSERT_EQ(block.size(), 5) << Dump(book.fullReport());
    EXPECT_EQ(block[1], "      左表达式解释：" + sides[i].second);
  }
}

TEST_P(AuditRunTest, WithoutCheckFormulasOnlyTheHeadingIsWrittenAndTheRunPasses) {
  Prepare({});
  AuditRun book(db());
  EXPECT_TRUE(*Audit(book));
  EXPECT_EQ(book.fullReport(), QStringList({"", "[01]集团公司,报表H100的审核公式的审核情况"}));
  // The failures report gets no heading when no formula fails.
  EXPECT_TRUE(book.failuresReport().isEmpty());
}

TEST_P(AuditRunTest, MissingReportsAndUnreadableFramesAreSkippedAndWithoutUnitsNothingRuns) {
  Prepare({{"不等", "1", "=", "2"}});
  AuditRun book(db());
  book.SetMode(AuditMode::Consolidated);
  book.SetPeriod({.year = 2004, .month = 3});
  // An unknown report is skipped: the run passes and writes nothing.
  EXPECT_TRUE(*book.Run({"ZZZZ"}, {}, {"01"}));
  EXPECT_TRUE(book.fullReport().isEmpty());
  EXPECT_FALSE(*book.Run({"H100"}, {}, {"01"}));
  Exec("UPDATE TBB_HDBF SET FHBB_FRAME = ? WHERE FHBB_NO = 'H100'", {QByteArray("not a frame")});
  // After the frame bytes become unreadable the report is skipped and the report is empty again.
  // Each Run therefore starts a fresh report, since the run before it wrote lines.
  EXPECT_TRUE(*book.Run({"H100"}, {}, {"01"}));
  EXPECT_TRUE(book.fullReport().isEmpty());

  // With no units, no audit runs: the result is false and exactly one prompt is shown.
  EXPECT_FALSE(*book.Run({"H100"}, {}, {}));
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].caption, "提示：");
  EXPECT_EQ(messages_->calls()[0].text, "请您选择需要审核的单位！");
}

TEST_P(AuditRunTest, PeriodLinesReplaceThePeriod) {
  Prepare({{"二月", "JH(H100,B4)", "=", "250"}});
  AuditRun february(db());
  // Period lines for February 2004 give B4 = 250, the same figure the 上期 case reads as the period
  // before March.
  EXPECT_TRUE(*Audit(february, {"2004", "2", "0"})) << Dump(february.fullReport());
  AuditRun incomplete(db());
  // A single year line is not a full period, and the run returns false.
  EXPECT_FALSE(*Audit(incomplete, {"2004"}));
}

// Without SetMode the run reads the base tables (TBB_DBF, TBB_CELL, TBB_DATA) rather than the
// consolidated ones.
TEST_P(AuditRunTest, BaseModeReadsBaseReports) {
  Prepare({});
  Exec("INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND, FBB_RCOU, FBB_CCOU, FBB_FRAME) VALUES ('B100', '基础表', 'Y', 5, 3, ?)",
       {test::AuditFrame({{"基础", "JH(B100,B2+B3)", "=", "12.3456"}})});
  for (const auto& [row, value] : std::vector<std::pair<int, QString>>{{2, "10.1234"}, {3, "2.2222"}}) {
    // One cell in column 2 of rows 2 and 3, with figures for unit 01 in March 2004, day 0.
    Exec("INSERT INTO TBB_CELL (FBB_NO, FCELL_ID, FCELL_RNO, FCELL_CNO) VALUES ('B100', ?, ?, 2)",
         {test::AuditCellId(row, 2), row});
    Exec("INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
         "VALUES ('B100', ?, '01', 2004, 3, 0, ?)",
         {test::AuditCellId(row, 2), value});
  }
  AuditRun book(db());
  book.SetPeriod({.year = 2004, .month = 3});
  EXPECT_TRUE(*book.Run({"B100"}, {}, {"01"})) << Dump(book.fullReport());
  // 10.1234 + 2.2222 = 12.3456 on both sides. Each value is printed in its raw text and then
  // rounded to two decimals, 12.35.
  EXPECT_EQ(Block(book.fullReport(), "基础")[3], "      左表达式=12.3456=12.35    右表达式=12.3456=12.35");
}

// Codes with quotes, "%", "_" and blanks are read as data: their own figures pass, and a
// decoy unit whose code differs only where a wildcard would match is never read.
TEST_P(AuditRunTest, UnitCodesWithQuotesWildcardsAndBlanksAreAudited) {
  const QStringList units = {"3'A", "5%_ B", "Q\"1", "a,b)"};
  std::vector<CheckRow> checks = {{"合计", "JH(H100,B4)", "=", "JH(H100,B2+B3)"},
                                  {"列", "JH(H100,B1L)", ">=", "JH(H100,C1L)"},
                                  {"期末", "JH(H100,B4)", "=", "7"}};
  for (const QString& unit : units) {
    QString quoted = unit;
    // The code is written in double quotes with inner double quotes doubled, so Q"1 becomes
    // "Q""1". replace changes the copy, not the unit.
    checks.push_back({"单位" + unit, "DZJH(H100,\"" + quoted.replace("\"", "\"\"") + "\",TQ,B2)", "=", "3"});
  }
  Prepare(checks);
  const QStringList decoys = {"3'AX", "55%X B", "Q\"12", "a,b))"};
  for (const QString& unit : units + decoys) {
    Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, 'D')", {unit, "单位" + unit});
    const bool decoy = decoys.contains(unit);
    for (const auto& [row, value] : std::vector<std::pair<int, QString>>{{2, "3"}, {3, "4"}, {4, "7"}}) {
      // Real units get B2 = 3, B3 = 4 and B4 = 7 in column 2, and 1 in column 3. So 合计 gives 3 + 4
      // = 7, 期末 equals 7, column B is at least column C, and each 单位 formula reads 3. Decoys hold
      // 1000 and 5000, which would break these checks if they were read.
      test::StoreFigure(db(), unit, row, 2, 2004, 3, decoy ? "1000" : value);
      test::StoreFigure(db(), unit, row, 3, 2004, 3, decoy ? "5000" : "1");
    }
  }
  AuditRun book(db());
  book.SetMode(AuditMode::Consolidated);
  book.SetPeriod({.year = 2004, .month = 3});
  const Result<bool> passed = book.Run({"H100"}, {}, units);
  ASSERT_TRUE(passed) << passed.error().toStdString();
  EXPECT_TRUE(*passed) << Dump(book.failuresReport());
  for (const QString& unit : units) {
    SCOPED_TRACE(unit.toStdString());
    EXPECT_TRUE(book.fullReport().contains("[" + unit + "]单位" + unit + ",报表H100的审核公式的审核情况"));
  }
  const QStringList named = Block(book.fullReport(), "单位3'A");
  ASSERT_EQ(named.size(), 5) << Dump(book.fullReport());
  EXPECT_EQ(named[1], "      左表达式解释：DZJH(合并测试表,单位3'A,同期,[货币资金][期末数])");
  // Every check of every unit passes: 4 units × 7 formulas = 28 passed verdicts.
  EXPECT_EQ(book.fullReport().filter("审核通过").size(), units.size() * checks.size());
}

TEST_P(AuditRunTest, QueryErrorStopsTheRun) {
  Prepare({{"合计", "JH(H100,B4)", "=", "1"}});
  // Without the consolidated figures table the figure query fails. The run then returns an error
  // message instead of a verdict.
  Exec("DROP TABLE TBB_HDATA");
  AuditRun book(db());
  const Result<bool> passed = Audit(book);
  EXPECT_FALSE(passed.ok());
  EXPECT_FALSE(passed.error().isEmpty());
}

// Records each progress callback as text so that the whole sequence can be compared at once.
class RecordingProgress : public AuditProgress {
 public:
  void Start(int maximum, int step) override { events << QString("start %1 %2").arg(maximum).arg(step); }
  void StepBy(int count, const QString& hint) override { events << QString("step %1 %2").arg(count).arg(hint); }
  void Finish() override { events << "finish"; }
  QStringList events;
};

TEST_P(AuditRunTest, ProgressStepsOncePerReportAndUnit) {
  Prepare({});
  AuditRun book(db());
  RecordingProgress progress;
  book.SetProgress(&progress);
  book.SetMode(AuditMode::Consolidated);
  book.SetPeriod({.year = 2004, .month = 3});
  EXPECT_TRUE(*book.Run({"H100"}, {}, {"01", "02"}));
  // One step per unit of the one report, each with a hint naming the unit and the report, between
  // a single start (maximum 2) and finish.
  EXPECT_EQ(progress.events, QStringList({"start 2 5", "step 1 系统正在审核01单位的报表H100,请稍等......",
                                          "step 1 系统正在审核02单位的报表H100,请稍等......", "finish"}));
}

// Registers the fixture's tests once for each database backend.
KQ_INSTANTIATE_REPORT_DB_TEST(AuditRunTest);

}  // namespace
}  // namespace kq
