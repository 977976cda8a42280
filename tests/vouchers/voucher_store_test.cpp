/*
 * Exercises VoucherStore against the demo database. Posting numbers a voucher and stamps each line
 * with its period parts. Deleting lines renumbers the rest as one change that fails as a whole,
 * and an in-use mark holds a voucher against other connections. CheckVoucher runs under
 * ScriptedMessages, which records each message shown and answers queued questions, so balance,
 * refusal and stale-line deletion are checked with their texts. ValidateLine's rule order is
 * checked on drafts that change one field at a time, and the template tests copy a voucher into
 * TBB_PZMB and import it back. Amounts are held in ten-thousandths, so 100.25 becomes 1002500.
 */
#include <QSqlQuery>

#include "scripted_messages.h"
#include "voucher_fixture.h"
#include "vouchers/voucher_rules.h"

namespace kq::test {
namespace {

class VoucherStoreTest : public VoucherDbTest {};

TEST_P(VoucherStoreTest, TheFirstLineNumbersTheVoucherAndStoresItsPeriodParts) {
  // With the report quarterly, the line's month part becomes the quarter (August is quarter 3),
  // while the number still uses the calendar month and gives "2608001".
  Exec("UPDATE TBB_HDBF SET FHBB_DKIND = 'J' WHERE FHBB_NO = ?", {demo::kDemoConsolidatedReport});
  const QString number = PostVoucher({Entry("1", "100.25"), Entry("2", "100.25", 1)}, QDate(2026, 8, 15));
  EXPECT_EQ(number, "2608001");
  const std::vector<VoucherLine> lines = store_->lines(number);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].lineNo, "2");
  EXPECT_EQ(lines[1].direction, "2");
  EXPECT_EQ(lines[1].amount, 1002500);
  EXPECT_EQ(lines[1].description, "内部往来抵销");
  EXPECT_EQ(lines[1].year, 2026);
  EXPECT_EQ(lines[1].month, 3);  // the quarter of a quarterly report
  EXPECT_EQ(lines[1].day, 15);
  EXPECT_TRUE(lines[1].held);
  // A second voucher in the same month takes the next serial, even though its day is earlier.
  EXPECT_EQ(PostVoucher({Entry("1", "1")}, QDate(2026, 8, 1)), "2608002");
}

TEST_P(VoucherStoreTest, DeletingALineClosesTheGap) {
  std::vector<LineEntry> entries;
  // Twelve lines alternate debit and credit, with amounts 1 to 12.
  for (int i = 0; i < 12; ++i) entries.push_back(Entry(i % 2 == 0 ? "1" : "2", QString::number(i + 1)));
  const QString number = PostVoucher(entries);
  ASSERT_TRUE(store_->deleteLines(number, {"2"}));
  const std::vector<VoucherLine> lines = store_->lines(number);
  ASSERT_EQ(lines.size(), 11u);
  // After line "2" is deleted, the remaining lines are renumbered 1 to 11 with no gap and keep
  // their order.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(lines[i].lineNo, QString::number(i + 1));
  EXPECT_EQ(lines[1].amount, 30000);  // the former line 3, in its order
  EXPECT_EQ(lines[10].amount, 120000);
}

TEST_P(VoucherStoreTest, AKeyViolationLeavesTheVoucherAsItWas) {
  const QString number = PostVoucher({Entry("1", "5")});
  // A stray line "2" makes the next line's number (count + 1 = 3) free but "2" taken.
  Exec("UPDATE TBB_DXPZ SET FPZ_FLNO = '2' WHERE FPZ_NO = ?", {number});
  // The insert picks a line number that is already taken and fails with KeyViolation. The only
  // line keeps its number "2", so nothing of the failed insert remains.
  const PostResult result = store_->insertLine(number, Entry("2", "5"), kVoucherDate);
  EXPECT_EQ(result.failure, PostFailure::KeyViolation);
  EXPECT_EQ(LineNumbers(number), QStringList{"2"});
}

// A failing renumbering (a trigger refuses every change of a line) undoes the deletion too.
TEST_P(VoucherStoreTest, AFailedRenumberingLeavesEveryLineInPlace) {
  const QString number = PostVoucher({Entry("1", "1"), Entry("2", "2"), Entry("1", "3")});
  // Each backend gets a trigger that aborts every UPDATE on TBB_DXPZ: SQLite through RAISE, the
  // other backend through a PL/pgSQL function.
  if (backend() == Backend::Sqlite) {
    Exec("CREATE TRIGGER refuse_renumbering BEFORE UPDATE ON TBB_DXPZ BEGIN SELECT RAISE(ABORT, 'refused'); END");
  } else {
    Exec("CREATE FUNCTION refuse_change() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
         "LANGUAGE plpgsql");
    Exec("CREATE TRIGGER refuse_renumbering BEFORE UPDATE ON TBB_DXPZ FOR EACH ROW EXECUTE FUNCTION refuse_change()");
  }
  // Deleting line "1" needs the other lines renumbered. The refused update makes deleteLines fail
  // and sets lastError, and all three lines stay as they were.
  EXPECT_FALSE(store_->deleteLines(number, {"1"}));
  EXPECT_FALSE(store_->lastError().isEmpty());
  EXPECT_EQ(LineNumbers(number), (QStringList{"1", "2", "3"}));
}

TEST_P(VoucherStoreTest, TheInUseMarkHoldsEveryLine) {
  const QString number = PostVoucher({Entry("1", "5"), Entry("2", "5")});
  for (const VoucherLine& line : store_->lines(number)) EXPECT_TRUE(line.held);
  // A second store on its own connection plays the part of another user.
  VoucherStore other(database().openExtraConnection());
  EXPECT_TRUE(other.isHeldElsewhere(number)) << "the poster holds its new voucher";
  EXPECT_EQ(other.claim(number), VoucherClaim::HeldElsewhere);
  // Releasing clears the mark on every line, so the other connection can then claim the voucher.
  // After that claim, the poster itself sees the voucher held elsewhere.
  ASSERT_TRUE(store_->release(number));
  for (const VoucherLine& line : store_->lines(number)) EXPECT_FALSE(line.held);
  EXPECT_FALSE(other.isHeldElsewhere(number));
  EXPECT_EQ(other.claim(number), VoucherClaim::Claimed);
  EXPECT_TRUE(store_->isHeldElsewhere(number));
}

TEST_P(VoucherStoreTest, NumbersAreListedInOrderAndADeletedVoucherIsGone) {
  // Emptying the table first leaves only the two vouchers posted here in the list.
  Exec("DELETE FROM TBB_DXPZ");
  const QString march = PostVoucher({Entry("1", "5")});
  const QString february = PostVoucher({Entry("1", "5")}, QDate(2026, 2, 1));
  // The list is ordered by number, so the February voucher, though posted second, comes first.
  EXPECT_EQ(store_->voucherNumbers(), (QStringList{february, march}));
  ASSERT_TRUE(store_->deleteVoucher(february));
  EXPECT_EQ(store_->voucherNumbers(), QStringList{march});
}

// One balance case holds lines of direction and amount text, the expected result, and the single
// message expected, or an empty text when none is expected.
struct CheckCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> lines;  // direction, amount
  CheckResult result;
  const char* message;
};

class VoucherCheckTest : public VoucherDbTest {};

TEST_P(VoucherCheckTest, BalanceIsExact) {
  // Fixed-point amounts make 0.1 plus 0.2 equal 0.3 exactly, while 99.99 against 100 is a cent
  // short and unbalanced. A zero line is refused with exactly one message.
  const std::vector<CheckCase> cases = {
      {"balanced", {{"1", "100"}, {"2", "100"}}, CheckResult::Balanced, ""},
      {"a cent short", {{"1", "100"}, {"2", "99.99"}}, CheckResult::Unbalanced, ""},
      {"split credit", {{"1", "0.3"}, {"2", "0.1"}, {"2", "0.2"}}, CheckResult::Balanced, ""},
      {"zero amount", {{"1", "100"}, {"2", "100"}, {"2", "0"}}, CheckResult::Refused, "各凭证分录金额都不允许为空！"},
  };
  for (const CheckCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<LineEntry> entries;
    for (const auto& [direction, amount] : test.lines) entries.push_back(Entry(direction, amount));
    const QString number = PostVoucher(entries);
    // The scoped object records the messages shown during this iteration. A balanced or unbalanced
    // voucher shows none.
    ScriptedMessages messages;
    EXPECT_EQ(CheckVoucher(*store_, number), test.result);
    const QString expected = QString::fromUtf8(test.message);
    EXPECT_EQ(messages->calls().size(), expected.isEmpty() ? 0u : 1u);
    if (!expected.isEmpty() && !messages->calls().empty()) {
      EXPECT_EQ(messages->calls()[0].text, expected);
    }
  }
  // A number with no lines gives Empty.
  EXPECT_EQ(CheckVoucher(*store_, "2603999"), CheckResult::Empty);
}

TEST_P(VoucherCheckTest, StaleLinesAreOfferedForDeletion) {
  const QString number = PostVoucher({Entry("1", "7"), Entry("2", "3"), Entry("2", "4"), Entry("1", "9")});
  Exec("UPDATE TBB_DXPZ SET FDW_NO = 'GONE' WHERE FPZ_NO = ? AND FPZ_FLNO = '2'", {number});
  Exec("UPDATE TBB_DXPZ SET FITEM_SID = 'NOCELL' WHERE FPZ_NO = ? AND FPZ_FLNO = '4'", {number});
  const QString question = QStringLiteral(
      "当前凭证中第2,4条分录的合并表、合并项目\r\n或单位代号已不存在，是否为您自动删除？");
  {
    ScriptedMessages messages;
    // Declining the deletion makes the check refuse, and all four lines are kept.
    messages->queueAnswer(false);
    EXPECT_EQ(CheckVoucher(*store_, number), CheckResult::Refused);
    ASSERT_EQ(messages->calls().size(), 1u);
    EXPECT_EQ(messages->calls()[0].text, question);
    EXPECT_EQ(messages->calls()[0].caption, "提示");
    EXPECT_EQ(LineNumbers(number).size(), 4);
  }
  ScriptedMessages messages;
  messages->queueAnswer(true);
  EXPECT_EQ(CheckVoucher(*store_, number), CheckResult::Unbalanced);  // 7 against 4
  EXPECT_EQ(LineNumbers(number), (QStringList{"1", "2"}));
  EXPECT_EQ(store_->lines(number)[1].amount, 40000);
}

KQ_INSTANTIATE_REPORT_DB_TEST(VoucherStoreTest);
KQ_INSTANTIATE_REPORT_DB_TEST(VoucherCheckTest);

// One validation case holds the voucher description, the draft, the expected message (empty when
// the draft passes), and the field the refusal points to.
struct DraftCase {
  const char* description;
  LineDraft draft;
  const char* message;
  const char* field;
};

class LineRulesTest : public ::testing::TestWithParam<DraftCase> {};

// Each failing case breaks a single rule of kGood, so its message and field show which rule fired.
TEST_P(LineRulesTest, TheFirstFailingRuleRefuses) {
  const auto outcome = ValidateLine(QString::fromUtf8(GetParam().description), GetParam().draft);
  const QString message = QString::fromUtf8(GetParam().message);
  if (message.isEmpty()) {
    ASSERT_TRUE(std::holds_alternative<LineEntry>(outcome));
    return;
  }
  ASSERT_TRUE(std::holds_alternative<PostRefusal>(outcome));
  EXPECT_EQ(std::get<PostRefusal>(outcome).message, message);
  EXPECT_EQ(std::get<PostRefusal>(outcome).field, GetParam().field);
}

// This draft passes every rule; "1,200.5", with its thousands separator, parses to 12005000.
const LineDraft kGood{"1", "借", "H001", "10", "0101", "1,200.5"};

// Returns a copy of the draft with one field replaced, the field chosen by a pointer to member;
// With calls can nest to change two fields.
LineDraft With(LineDraft draft, QString LineDraft::*field, const QString& value) {
  draft.*field = value;
  return draft;
}

// A description of only spaces counts as empty. The direction is refused only when both its code
// and its text are empty.
INSTANTIATE_TEST_SUITE_P(
    Rules, LineRulesTest,
    ::testing::Values(DraftCase{"摘要", kGood, "", ""}, DraftCase{"  ", kGood, "凭证\"摘要\"不允许为空!", "FPZ_DESC"},
                      DraftCase{"摘要", With(With(kGood, &LineDraft::direction, ""), &LineDraft::directionText, ""),
                                "\"凭证方向\"不允许为空!", "FPZ_FX"},
                      DraftCase{"摘要", With(kGood, &LineDraft::report, ""), "\"合并报表编号\"不允许为空！", "FHBB_NO"},
                      DraftCase{"摘要", With(kGood, &LineDraft::item, ""), "\"合并项目\"不允许为空!", "HBCHINESE"},
                      DraftCase{"摘要", With(kGood, &LineDraft::unit, ""), "\"单位代号\"不允许为空!", "FDW_NO"},
                      DraftCase{"摘要", With(kGood, &LineDraft::amountText, ""), "\"金额\"不允许为空!", "FPZ_AMT"},
                      DraftCase{"摘要", With(kGood, &LineDraft::amountText, "1x"), "请输入正确金额！", "FPZ_AMT"},
                      DraftCase{"摘要", With(kGood, &LineDraft::amountText, "0.00"), "凭证金额不允许为0！", "FPZ_AMT"}));

// With no direction code the text decides: "借" gives "1", and any other text, here "x", gives "2".
TEST(LineRulesTest, ADirectionComesFromItsText) {
  const auto debit = ValidateLine("摘要", With(kGood, &LineDraft::direction, ""));
  EXPECT_EQ(std::get<LineEntry>(debit).direction, "1");
  const auto credit = ValidateLine("摘要", With(With(kGood, &LineDraft::direction, ""), &LineDraft::directionText, "x"));
  EXPECT_EQ(std::get<LineEntry>(credit).direction, "2");
  EXPECT_EQ(std::get<LineEntry>(debit).amount, 12005000);
}


class VoucherTemplateTest : public VoucherDbTest {};

TEST_P(VoucherTemplateTest, AVoucherBecomesATemplateAndATemplateANewVoucher) {
  // The report is made ten-day, so the imported voucher's day part becomes a ten-day period.
  Exec("UPDATE TBB_HDBF SET FHBB_DKIND = 'X' WHERE FHBB_NO = ?", {demo::kDemoConsolidatedReport});
  const QString source = PostVoucher({Entry("1", "8"), Entry("2", "8", 1)});
  Exec("INSERT INTO TBB_PZMB (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FPZ_DESC, FPZ_FX) VALUES ('T1', '9', 'H001', "
       "'X', 'old', '1')");
  // Copying keeps each line's cell and direction and gives every line the description passed in.
  ASSERT_TRUE(store_->copyLinesToTemplate(source, "T1", "往来模板"));
  QSqlQuery stored(db());
  ASSERT_TRUE(stored.exec("SELECT FPZ_FLNO, FITEM_SID, FPZ_DESC, FPZ_FX FROM TBB_PZMB WHERE FPZ_NO = 'T1' ORDER BY FPZ_FLNO"));
  QStringList rows;
  while (stored.next()) {
    rows << QStringList{stored.value(0).toString(), stored.value(1).toString().trimmed(), stored.value(2).toString(),
                        stored.value(3).toString()}
                .join('|');
  }
  EXPECT_EQ(rows, (QStringList{"1|" + items_[0] + "|往来模板|1", "2|" + items_[1] + "|往来模板|2"}));

  // An import on the 25th gives 2603002, the second serial of March 2026, and the 25th falls in
  // the third ten-day period. Imported lines have amount 0 and unit "11" and are held.
  const std::optional<QString> imported = store_->importTemplate("T1", QDate(2026, 3, 25));
  ASSERT_TRUE(imported.has_value());
  EXPECT_EQ(*imported, "2603002");
  const std::vector<VoucherLine> lines = store_->lines(*imported);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].unit, "11");
  EXPECT_EQ(lines[1].amount, 0);
  EXPECT_EQ(lines[1].direction, "2");
  EXPECT_EQ(lines[1].description, "往来模板");
  EXPECT_EQ(lines[1].day, 3);  // the ten-day period of a ten-day report
  EXPECT_TRUE(lines[1].held);

  // The unit "11" of the demo group does not exist: the check offers the lines for deletion.
  ScriptedMessages messages;
  messages->queueAnswer(false);
  EXPECT_EQ(CheckVoucher(*store_, *imported), CheckResult::Refused);
  ASSERT_EQ(messages->calls().size(), 1u);
  EXPECT_TRUE(messages->calls()[0].text.startsWith("当前凭证中第1,2条分录"));
}

TEST_P(VoucherTemplateTest, ATemplateLineOfAVanishedReportTakesTheDailyParts) {
  // This template line names a report that does not exist.
  Exec("INSERT INTO TBB_PZMB (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FPZ_DESC, FPZ_FX) VALUES ('T2', '1', 'GONE', "
       "'1', 'x', '1')");
  // Without a report kind, the line takes the date's month and day, 8 and 21, and staleLines names
  // it.
  const std::optional<QString> imported = store_->importTemplate("T2", QDate(2026, 8, 21));
  ASSERT_TRUE(imported.has_value());
  const std::vector<VoucherLine> lines = store_->lines(*imported);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].month, 8);
  EXPECT_EQ(lines[0].day, 21);
  EXPECT_EQ(store_->staleLines(*imported), QStringList{"1"});
}

KQ_INSTANTIATE_REPORT_DB_TEST(VoucherTemplateTest);

}  // namespace
}  // namespace kq::test
