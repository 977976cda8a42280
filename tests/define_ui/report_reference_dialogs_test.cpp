// The report reference dialogs on the demo group: the report chooser's lists, filters and
// period tokens by kind, the cell picker's headings and answers, and the path from the formula
// dialog's "表间运算数据" to the pseudo-call appended to the formula.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include "calc/cell_attribute.h"
#include "demo/demo_faces.h"
#include "demo/demo_group.h"
#include "define/ui/formula_dialog.h"
#include "define/ui/other_report_dialog.h"
#include "define/ui/report_reference_chooser.h"
#include "demo_database.h"
#include "env/database.h"
#include "frame_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "ui_application.h"

namespace kq {
namespace {

// Presses the first push button whose text matches exactly, mnemonic marker included (so "确定[&Q]"
// and not "确定"), then stops looking; a missing button is a non-fatal failure, so the test goes on
// and later expectations show what went unanswered.
void Click(QWidget& dialog, const QString& text) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == text) {
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << text.toStdString();
}

// Runs `answer` on the modal dialog of type Dialog as soon as it is shown (the dialog before
// it may still be closing); a dialog that never comes is closed by force so the test ends.
template <typename Dialog, typename Answer>
void AnswerNextDialog(Answer answer, int triesLeft = 50) {
  // The 10 ms timer fires once the caller is already inside the modal loop; each miss re-arms
  // another single shot, so with the default 50 tries the wait lasts about half a second before
  // giving up.
  QTimer::singleShot(10, [answer, triesLeft] {
    // Only a modal widget that casts to Dialog counts; any other modal dialog still on top is
    // passed over and the check is retried.
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) return answer(*dialog);
    if (triesLeft > 0) return AnswerNextDialog<Dialog>(answer, triesLeft - 1);
    ADD_FAILURE() << "the expected dialog was not shown";
    // Rejecting whatever modal dialog is up ends its exec loop, so the click that opened it
    // returns and the test does not hang.
    if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
  });
}

// The cash line's value cell on the member balance-sheet face: the picker tests select it, and its
// address is what the formula dialog is expected to append.
const CellPos kCash = demo::BalanceSheetFace(u"资产负债表"_qs).valueCell(demo::bs::kCash);
const QString kCashAddress = CellAddress(kCash.row, kCash.col);

class ReferenceDialogsTest : public ::testing::Test {
 protected:
  // The application has to exist before any widget is built; ASSERT_NO_FATAL_FAILURE stops the
  // test if the demo database could not be opened.
  void SetUp() override {
    test::EnsureApplication();
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoDatabase(database_));
  }

  // The assertion expects empty error text; as it sits in a void helper, a failure returns from
  // Exec only, and the test body goes on.
  void Exec(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(database_->db());
    ASSERT_EQ(ExecQuery(query, sql, values).error(), QString());
  }

  // Reads column 0 of every grid row in display order; each row is expected to have an item there.
  static QStringList GridNumbers(const ReportReferenceChooser& chooser) {
    QStringList numbers;
    for (int row = 0; row < chooser.reportGrid()->rowCount(); ++row) numbers << chooser.reportGrid()->item(row, 0)->text();
    return numbers;
  }

  // Owned per test, so every test starts from a freshly opened demo database.
  std::unique_ptr<ScratchReportDatabase> database_;
  // Records each message raised during the test, read back through calls() with its text and
  // caption.
  ScriptedMessages messages_;
};

// Report 0003 is added as a quarterly report under categories "02" and "03"; "03" is the new 统计报表,
// which is why it alone shows under that category filter.
TEST_F(ReferenceDialogsTest, ChooserListsReportsByKindAndCategoryAndTheUnits) {
  Exec(u"INSERT INTO TBB_KIND (FKIND_NO, FKIND_NAME) VALUES ('03', '统计报表')"_qs);
  Exec(u"INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_TYPE, FBB_DKIND, FBB_KINDS) VALUES ('0003', '产量表', 'Q', 'J', "
       "'02,03')"_qs);
  ReportReferenceChooser chooser(ReportCatalog::Base, u"0002"_qs);
  EXPECT_EQ(chooser.windowTitle(), u"选择报表"_qs);
  EXPECT_EQ(GridNumbers(chooser), (QStringList{u"0001"_qs, u"0002"_qs, u"0003"_qs}));
  // The report number given to the constructor selects its row: "0002" is the second row, index 1.
  EXPECT_EQ(chooser.reportGrid()->currentRow(), 1);
  EXPECT_EQ(chooser.reportGrid()->item(1, 2)->text(), u"月报"_qs);
  EXPECT_EQ(chooser.reportGrid()->item(2, 2)->text(), u"季报"_qs);

  chooser.kindFilter()->setCurrentText(u"季报"_qs);
  EXPECT_EQ(GridNumbers(chooser), QStringList{u"0003"_qs});
  // The kind filter goes back to 全部 first, or the quarterly filter would still hide 0001 and 0002
  // from the category checks.
  chooser.kindFilter()->setCurrentText(u"全部"_qs);
  chooser.categoryFilter()->setCurrentText(u"财务报表"_qs);
  EXPECT_EQ(GridNumbers(chooser), (QStringList{u"0001"_qs, u"0002"_qs}));
  chooser.categoryFilter()->setCurrentText(u"统计报表"_qs);
  EXPECT_EQ(GridNumbers(chooser), QStringList{u"0003"_qs});

  // The demo group has six units; each entry pads the unit number with spaces before the name.
  EXPECT_EQ(chooser.unitList()->count(), 6);
  EXPECT_GE(chooser.unitList()->findText(u"0101       华夏科技有限公司"_qs), 0);

  // The consolidated catalog lists only H001 and needs no preselected report.
  ReportReferenceChooser consolidated(ReportCatalog::Consolidated, {});
  EXPECT_EQ(GridNumbers(consolidated), QStringList{u"H001"_qs});
}

// Accepting the defaults answers the chosen report, an empty unit and the period token "TQ".
TEST_F(ReferenceDialogsTest, ChooserAnswersThisPeriodAndTheUnitChosen) {
  ReportReferenceChooser chooser(ReportCatalog::Base, u"0001"_qs);
  Click(chooser, u"确定[&Q]"_qs);
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
  EXPECT_EQ(chooser.reportNumber(), u"0001"_qs);
  EXPECT_EQ(chooser.unit(), QString());
  EXPECT_EQ(chooser.periodToken(), u"TQ"_qs);

  ReportReferenceChooser other(ReportCatalog::Base, u"0002"_qs);
  other.otherUnitButton()->setChecked(true);
  // Index -1 leaves no unit chosen, so OK must raise exactly one message and leave the dialog
  // unaccepted.
  other.unitList()->setCurrentIndex(-1);
  Click(other, u"确定[&Q]"_qs);
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, u"报表单位不能为空.   "_qs);
  EXPECT_NE(other.result(), QDialog::Accepted);
  // Once a unit is chosen, unit() answers only its number ("0101"), not the padded name.
  other.unitList()->setCurrentIndex(other.unitList()->findText(u"0101       华夏科技有限公司"_qs));
  Click(other, u"确定[&Q]"_qs);
  EXPECT_EQ(other.reportNumber(), u"0002"_qs);
  EXPECT_EQ(other.unit(), u"0101"_qs);
}

TEST_F(ReferenceDialogsTest, PeriodTokensByKindOfTheChosenReport) {
  const struct {
    const char* kind;
    const char* entry;
    const char* fields;  // y year, q quarter, m month, w week, t ten-day, d day
    int year, quarter, month, week, tenDay, day;
    const char* token;
  } cases[] = {
      {"N", "QN   去年", "", 0, 0, 0, 0, 0, 0, "QN"},
      {"N", "???? 某年", "y", 2024, 0, 0, 0, 0, 0, "[2024]"},
      {"J", "QNTQ 去年同期", "", 0, 0, 0, 0, 0, 0, "QNTQ"},
      {"J", "BN?? 本年某季", "q", 0, 3, 0, 0, 0, 0, "BN03"},
      {"J", "QN?? 去年某季", "q", 0, 2, 0, 0, 0, 0, "QN02"},
      {"J", "???? 某年某季", "yq", 2024, 4, 0, 0, 0, 0, "[202404]"},
      {"Y", "QNSQ 去年上期", "", 0, 0, 0, 0, 0, 0, "QNSY"},
      {"Y", "SQ   上期", "", 0, 0, 0, 0, 0, 0, "SQ"},
      {"Y", "BN?? 本年某月", "m", 0, 0, 3, 0, 0, 0, "BN03"},
      {"Y", "???? 某年某月", "ym", 2023, 0, 11, 0, 0, 0, "[202311]"},
      {"Y", "NLJPJ  年平均", "", 0, 0, 0, 0, 0, 0, "NLJPJ"},
      {"X", "BNBY?? 本年本月某旬", "t", 0, 0, 0, 0, 2, 0, "BNBY02"},
      {"X", "BN???? 本年某月某旬", "mt", 0, 0, 3, 0, 3, 0, "BN0303"},
      {"X", "?????? 某年某月某旬", "ymt", 2024, 0, 12, 0, 1, 0, "[20241201]"},
      {"Z", "BNSQ", "", 0, 0, 0, 0, 0, 0, "BNSQ"},
      {"Z", "BN?? 本年某周", "w", 0, 0, 0, 7, 0, 0, "BN07"},
      {"Z", "???? 某年某周", "yw", 2024, 0, 0, 52, 0, 0, "[202452]"},
      {"R", "BNBY?? 本年本月某日", "d", 0, 0, 0, 0, 0, 5, "BNBY05"},
      {"R", "BN???? 本年某月某日", "md", 0, 0, 5, 0, 0, 15, "BN0515"},
      {"R", "?????? 某年某月某日", "ymd", 2024, 0, 2, 0, 0, 29, "[20240229]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.entry);
    // Each case rewrites the kind and then builds a fresh chooser, so its pattern list follows
    // that kind.
    Exec(u"UPDATE TBB_DBF SET FBB_DKIND = ? WHERE FBB_NO = '0002'"_qs, {QString::fromUtf8(c.kind)});
    ReportReferenceChooser chooser(ReportCatalog::Base, u"0002"_qs);
    chooser.otherPeriodButton()->setChecked(true);
    const int index = chooser.patternList()->findText(QString::fromUtf8(c.entry));
    ASSERT_GE(index, 0);
    chooser.patternList()->setCurrentIndex(index);
    const std::pair<char, QWidget*> fields[] = {{'y', chooser.yearSpin()},  {'q', chooser.quarterSpin()},
                                                {'m', chooser.monthSpin()}, {'w', chooser.weekSpin()},
                                                {'t', chooser.tenDayList()}, {'d', chooser.daySpin()}};
    // isHidden is used because the chooser is never shown; isVisible would be false for every
    // field.
    for (const auto& [letter, field] : fields)
      EXPECT_EQ(!field->isHidden(), std::string(c.fields).find(letter) != std::string::npos) << letter;
    if (c.year) chooser.yearSpin()->setValue(c.year);
    if (c.quarter) chooser.quarterSpin()->setValue(c.quarter);
    if (c.month) chooser.monthSpin()->setValue(c.month);
    if (c.week) chooser.weekSpin()->setValue(c.week);
    // The ten-day list is a combo whose index is one less than the ten-day number: ten-day 3 is
    // index 2.
    if (c.tenDay) chooser.tenDayList()->setCurrentIndex(c.tenDay - 1);
    if (c.day) chooser.daySpin()->setValue(c.day);
    Click(chooser, u"确定[&Q]"_qs);
    EXPECT_EQ(chooser.periodToken(), QString::fromUtf8(c.token));
  }
}

// The heading text depends on the target: the first case reads 取本报表数据, the second 取其它报表数据, and a
// target with a unit reads 取其它单位数据 and names that unit.
TEST_F(ReferenceDialogsTest, PickerHeadingsByWhatIsReferred) {
  const struct {
    ReferenceTarget target;
    const char* heading;
  } cases[] = {
      {{u"0001"_qs, {}, u"TQ"_qs, true, true, false}, "      取本报表数据    [ 报表编号: 0001   报表名称: 资产负债表 ]"},
      {{u"0002"_qs, {}, u"SQ"_qs, false, false, false}, "      取其它报表数据    [ 报表编号: 0002   报表名称: 利润表 ]"},
      {{u"0001"_qs, u"0101"_qs, u"TQ"_qs, false, true, false},
       "       取其它单位数据    [ 单位名称: 华夏科技有限公司 -- 报表编号: 0001   报表名称: 资产负债表 ]"},
  };
  for (const auto& c : cases) {
    OtherReportDialog picker(c.target);
    EXPECT_TRUE(picker.isLoaded());
    EXPECT_EQ(picker.heading()->text(), QString::fromUtf8(c.heading));
  }
  // None of the three loadable targets may raise a message.
  EXPECT_TRUE(messages_->calls().empty());

  // An unknown report leaves the picker unloaded and raises one message naming the number.
  OtherReportDialog missing({u"9999"_qs, {}, u"TQ"_qs, false, false, false});
  EXPECT_FALSE(missing.isLoaded());
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, u"无法读取报表格式, 报表 [9999] 可能已损坏.   "_qs);
}

// A cell at (1, 1) is refused with a 提示: message and no formula. The cash cell is accepted and
// answers CHOOSE(它表数据,0,"report","cell id","unit","period"), built from the target and the cell's
// id.
TEST_F(ReferenceDialogsTest, PickerAnswersForTheSelectionOrRefusesIt) {
  OtherReportDialog picker({u"0001"_qs, u"0102"_qs, u"SQ"_qs, false, false, false});
  picker.frame().selectRange(1, 1, 1, 1);
  Click(picker, u"确定"_qs);
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].caption, u"提示:"_qs);
  EXPECT_NE(picker.result(), QDialog::Accepted);
  EXPECT_TRUE(picker.formula().isEmpty());

  picker.frame().selectRange(kCash.row, kCash.col, kCash.row, kCash.col);
  Click(picker, u"确定"_qs);
  // The id is read from the cell attribute in the picker's own frame, so the expected formula
  // follows whatever id that frame carries.
  const QString id = CellIdOf(CellAttributeAt(picker.frame(), kCash.row, kCash.col));
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.formula(), u"CHOOSE(它表数据,0,\"0001\",\""_qs + id + u"\",\"0102\",\"SQ\")"_qs);
}

// "表间运算数据": the chooser's answer decides the form appended to the formula.
TEST_F(ReferenceDialogsTest, FormulaDialogAppendsTheReferenceToTheFormula) {
  // The workbook holds the balance frame the formula dialog edits.
  Workbook book;
  test::BuildBalanceFrame(book);
  const struct {
    const char* name;
    bool otherUnit;
    const char* appended;
  } cases[] = {
      {"the base report itself", false, ""},
      {"another unit", true, "CHOOSE(它表数据,0,\"\",\"%1\",\"0101\",\"TQ\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog starts on B4 with "B2+", so whatever is appended follows the plus.
    FormulaDialog dialog(book, u"B4"_qs, u"B2+"_qs);
    dialog.setBaseReport(u"0001"_qs);
    // The assertion checks that the button is enabled once the base report is set; the cancelled
    // case below never sets one.
    ASSERT_TRUE(dialog.otherReportButton()->isEnabled());
    bool chooserSeen = false;
    // The answer runs from a timer while the click below is still inside the chooser's modal loop,
    // so the chooserSeen reference stays valid for it; otherUnit is copied in.
    const bool otherUnit = c.otherUnit;
    AnswerNextDialog<ReportReferenceChooser>([&chooserSeen, otherUnit](ReportReferenceChooser& chooser) {
      chooserSeen = true;
      // Before OK the chooser answers no report number, though its grid already has the base
      // report 0001 selected.
      EXPECT_EQ(chooser.reportNumber(), QString());
      EXPECT_EQ(chooser.reportGrid()->item(chooser.reportGrid()->currentRow(), 0)->text(), u"0001"_qs);
      if (otherUnit) {
        chooser.otherUnitButton()->setChecked(true);
        chooser.unitList()->setCurrentIndex(chooser.unitList()->findText(u"0101       华夏科技有限公司"_qs));
      }
      // The picker's answer is armed before the chooser's OK, so its timer is already running when
      // OK leads on to the picker.
      AnswerNextDialog<OtherReportDialog>([](OtherReportDialog& picker) {
        picker.frame().selectRange(kCash.row, kCash.col, kCash.row, kCash.col);
        Click(picker, u"确定"_qs);
      });
      Click(chooser, u"确定[&Q]"_qs);
    });
    dialog.otherReportButton()->click();
    EXPECT_TRUE(chooserSeen);
    // An empty expected form means the bare cash address, for example "B2+" plus that address.
    const QString appended = *c.appended ? QString::fromUtf8(c.appended).arg(kCashAddress) : kCashAddress;
    EXPECT_EQ(dialog.formulaEdit()->text(), u"B2+"_qs + appended);
  }

  // Cancelling the chooser must leave the formula as it was and raise no message.
  FormulaDialog cancelled(book, u"B4"_qs, u"B2"_qs);
  AnswerNextDialog<ReportReferenceChooser>([](ReportReferenceChooser& chooser) { Click(chooser, u"取消[&C]"_qs); });
  cancelled.otherReportButton()->click();
  EXPECT_EQ(cancelled.formulaEdit()->text(), u"B2"_qs);
  EXPECT_TRUE(messages_->calls().empty());
}

}  // namespace
}  // namespace kq
