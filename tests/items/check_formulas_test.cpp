// Check formulas typed as one line: the refusals in their order, the split at the relation,
// rows added and deleted with their count, the listing appended to a file, and the words of
// a formula and of an address.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "formula_fixture.h"
#include "items/check_explanation_text.h"
#include "items/check_formulas.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// Sheets are inserted before any append, and the formulas are appended in the given order.
std::unique_ptr<Workbook> BookWithChecks(const std::vector<CheckFormula>& formulas) {
  auto book = std::make_unique<Workbook>();
  book->insertSheets(2, 2);
  for (const CheckFormula& formula : formulas) AppendCheckFormula(*book, formula);
  return book;
}

// The cases follow the order of the checks. An empty or blank name is refused in both modes, but a
// name already used is refused only in New mode. Next come empty text, a missing relation, an
// empty left side, invalid relations (=<, =>, ><, ==), and an empty right side after CRLF is
// trimmed. A formula already stored is recognised even with blanks inside a side ("A 1"), and
// again only in New mode. Accepted formulas have a trimmed name and sides stripped of blanks.
TEST(TypedCheckTest, RefusesInTheListOrderAndSplitsAtTheRelation) {
  const auto book = BookWithChecks({{"甲", "A1", "=", "B1"}});
  const struct {
    const char* name;
    const char* text;
    CheckEntryMode mode;
    const char* refusal;
    CheckFormula stored;
  } cases[] = {
      {"", "A1=B1", CheckEntryMode::New, "审核公式名称不能为空!   ", {}},
      {"  ", "A1=B1", CheckEntryMode::Edit, "审核公式名称不能为空!   ", {}},
      {" 甲 ", "C1=D1", CheckEntryMode::New, "该审核公式名称已经存在!   ", {}},
      {" 甲 ", "C1=D1", CheckEntryMode::Edit, "", {"甲", "C1", "=", "D1"}},
      {"乙", "  ", CheckEntryMode::New, "审核公式不能为空!   ", {}},
      {"乙", "A1+B1", CheckEntryMode::New, "审核公式录入不完整, 请重新输入.   ", {}},
      {"乙", " =B1", CheckEntryMode::New, "审核公式左子式不能为空!   ", {}},
      {"乙", "A1=<B1", CheckEntryMode::New, "无效的审核关系, 请重新输入.   ", {}},
      {"乙", "A1=>B1", CheckEntryMode::New, "无效的审核关系, 请重新输入.   ", {}},
      {"乙", "A1><B1", CheckEntryMode::New, "无效的审核关系, 请重新输入.   ", {}},
      {"乙", "A1== B1", CheckEntryMode::New, "无效的审核关系, 请重新输入.   ", {}},
      {"乙", "A1>= \r\n", CheckEntryMode::New, "审核公式右子式不能为空!   ", {}},
      {"乙", " A 1 = B1\r\n", CheckEntryMode::New, "审核公式已经存在!   ", {}},
      {"乙", " A 1 = B1", CheckEntryMode::Edit, "", {"乙", "A1", "=", "B1"}},
      {"乙", "JH(H001,C5) >= JH(H001,C6)+ 1", CheckEntryMode::New, "", {"乙", "JH(H001,C5)", ">=", "JH(H001,C6)+1"}},
      {"乙", "A<>B", CheckEntryMode::New, "", {"乙", "A", "<>", "B"}},
      {"乙", "A<B", CheckEntryMode::New, "", {"乙", "A", "<", "B"}},
      {"乙", "A<=B", CheckEntryMode::New, "", {"乙", "A", "<=", "B"}},
      {"乙", "A>B", CheckEntryMode::New, "", {"乙", "A", ">", "B"}},
  };
  for (const auto& entry : cases) {
    const TypedCheck typed = ReadTypedCheck(*book, entry.name, entry.text, entry.mode);
    EXPECT_EQ(typed.refusal, QString::fromUtf8(entry.refusal)) << entry.text;
    // A formula is returned exactly when there is no refusal.
    EXPECT_EQ(typed.formula.has_value(), typed.refusal.isEmpty()) << entry.text;
    if (typed.formula) EXPECT_EQ(*typed.formula, entry.stored) << entry.text;
  }
}

TEST(CheckRowsTest, DeletingRowsOneAndThreeOfFiveMovesTheOthersUpAndCountsThree) {
  auto book = BookWithChecks({});
  for (const char* name : {"一", "二", "三", "四", "五"}) AppendCheckFormula(*book, {name, "A1", "=", "B1"});
  ASSERT_EQ(ReadCheckFormulas(*book).size(), 5u);

  // Row numbers start at 1, so the formulas 一 and 三 are removed.
  DeleteCheckFormulas(*book, {1, 3});

  const std::vector<CheckFormula> left = ReadCheckFormulas(*book);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].name, "二");
  EXPECT_EQ(left[1].name, "四");
  EXPECT_EQ(left[2].name, "五");
  EXPECT_EQ(book->definedNameValue("审核公式").toString(), "3");
  // The old fourth row is cleared once only three formulas remain.
  EXPECT_TRUE(book->value(kCheckSheet, 4, 1).toString().isEmpty());
}

// A count that is not a number reads as no formulas at all, and the next append goes to row 1.
TEST(CheckRowsTest, AnUnreadableCountMeansNoFormulasAndTheNextGoesToRowOne) {
  auto book = BookWithChecks({});
  book->setDefinedName("审核公式", "\"x\"");
  EXPECT_TRUE(ReadCheckFormulas(*book).empty());
  EXPECT_EQ(AppendCheckFormula(*book, {"甲", "A1", ">", "0"}), 1);
  // The entry text is the name in "[ ]" followed by the left side, the relation and the right side
  // with no blanks.
  EXPECT_EQ(CheckEntryText(ReadCheckFormulas(*book).at(0)), "[ 甲 ]A1>0");
}

TEST(CheckRowsTest, StoredFormulaIsRecognisedWithoutItsBlanks) {
  const auto book = BookWithChecks({{"甲", "JH(H001,C5)", ">=", "0"}});
  // Blanks and CRLF anywhere are ignored, but the relation must match, so ">=" stored does not
  // match ">".
  EXPECT_TRUE(CheckFormulaStored(*book, " JH(H001, C5) >=\r\n0 "));
  EXPECT_FALSE(CheckFormulaStored(*book, "JH(H001,C5)>0"));
}

TEST(CheckExportTest, AppendingTwiceKeepsBothListingsAndTheNameGetsTxt) {
  QTemporaryDir dir;
  // A name without an extension gets ".Txt", while one that already has an extension ("a.txt.bak")
  // is kept unchanged.
  const QString path = CheckExportFileName(dir.filePath("checks"));
  EXPECT_EQ(path, dir.filePath("checks.Txt"));
  EXPECT_EQ(CheckExportFileName("a.txt.bak"), "a.txt.bak");
  const FormulaListing listing = CheckListing("H001", "合并资产负债表", {{"甲", "A1", "=", "B1"}, {"乙", "C1", ">", "0"}});

  ASSERT_TRUE(AppendListing(path, listing));
  // The second call appends rather than overwrites, so the file holds the listing twice.
  ASSERT_TRUE(AppendListing(path, listing));

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Each listing starts with CRLF, then the title and a blank line. The one-character names here
  // are followed by three blanks and then the formula without blanks.
  const QString once = "\r\n       H001    合并资产负债表审核公式\r\n\r\n甲   A1=B1\r\n乙   C1>0\r\n";
  EXPECT_EQ(QString::fromUtf8(file.readAll()), once + once);
}

class CheckWordsTest : public test::DemoFrameTest {};

TEST_F(CheckWordsTest, TheEditedFrameNamesItsOwnCellsAndOtherReportsAreRead) {
  const QString cash = At(demo::bs::kCash);
  const CellPos cashCell = face_.valueCell(demo::bs::kCash);
  // This label exists only in the open frame, so the explainer must read its own report's cells
  // from frame_ rather than from the database.
  frame_.setText(1, cashCell.row, 1, "现金(改)");  // not stored: only the open frame knows it
  CheckFormulaExplainer explainer(db(), frame_, {"H001", "合并资产负债表", ReportSide::Consolidated});

  // The report code becomes its name, the cell becomes its label, and XS becomes 系数.
  const QString own = explainer.ExplainCheckSide("JH(H001," + cash + ")*XS(2)");
  EXPECT_TRUE(own.startsWith("JH(合并资产负债表,[现金(改)]")) << own.toStdString();
  EXPECT_TRUE(own.endsWith(")*系数(2)")) << own.toStdString();
  // An unknown report code gives JH(未知项).
  EXPECT_EQ(explainer.ExplainCheckSide("JH(H009," + cash + ")"), "JH(未知项)");
  // A row term HA5 reads as [第5行] and a column term B1L as [B列].
  EXPECT_EQ(explainer.ExplainCheckSide("JH(H001,HA5)+JH(H001,B1L)"), "JH(合并资产负债表,[第5行])+JH(合并资产负债表,[B列])");

  // A call left open is reported instead of explained.
  for (const QString side : {"JH(H001,HA5", "DZJH(H001,0102,TQ,HA5+JH(H001,HA5)", "JH(H001,HA5)*xs(2"})
    EXPECT_EQ(explainer.ExplainCheckSide(side), side + ",括号不对称");

  // The relation is put into words (">=" becomes 大于等于), and the three parts are separated by blank
  // lines.
  const QString words = explainer.ExplainCheckFormula({"甲", "JH(H001,HA5)", ">=", "0"});
  EXPECT_EQ(words, "审核公式左子式：JH(合并资产负债表,[第5行])\r\n\r\n审核关系      ：大于等于\r\n\r\n审核公式右子式：0");
}

TEST_F(CheckWordsTest, AnAddressIsExplainedByItsHeadingsOrRefused) {
  const CellPos cash = face_.valueCell(demo::bs::kCash);
  // The address is accepted in lower case. The meaning starts with the row heading and continues
  // on the next line.
  const QString meaning = ExplainCellMeaning(frame_, At(demo::bs::kCash).toLower());
  EXPECT_TRUE(meaning.startsWith("[货币资金]\r\n[")) << meaning.toStdString();
  // Column 1 of the same row is a template cell and gets that message instead of headings.
  EXPECT_EQ(ExplainCellMeaning(frame_, CellAddress(cash.row, 1)), "表样类型单元格!");
  // The refused addresses are row 0, a missing row, three letters, a column too far, a leading
  // zero, and a row or column just past the frame.
  for (const QString& refused : QStringList{"C0", "A", "ABC1", "CV1", "A01", CellAddress(face_.rowCount + 1, 1),
                                 CellAddress(1, face_.colCount + 1)}) {
    EXPECT_EQ(ExplainCellMeaning(frame_, refused), " 无效的输入项!") << refused.toStdString();
  }
}

}  // namespace
}  // namespace kq
