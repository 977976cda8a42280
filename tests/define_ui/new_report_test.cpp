// A new consolidated report derived from a base report: the frame conversion, the dialog's
// checks with their messages (nothing written when refused), and the stored definition on
// SQLite and PostgreSQL.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QKeyEvent>
#include <functional>

#include "calc/cell_attribute.h"
#include "demo/demo_group.h"
#include "define/new_report.h"
#include "define/ui/new_report_dialog.h"
#include "env/database.h"
#include "frame_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "schema/frame_storage.h"
#include "ui_application.h"

namespace kq {
namespace {

// A base frame: title in row 2, fetch, input and calculation cells, a per-unit fetch sheet.
//        A        B                   C
//   2             (title "利润表")
//   3    收入     F N("...")          B =B3*2
//   4    备注     E T("...")          A ="x"
//   5             C 12                D "note"
void BuildBaseFrame(Workbook& frame) {
  // Sheet 4 must exist to carry the name SHEET_0101. After conversion the book has four sheets,
  // sheet 4 is called SHEET_BALANCE, and SHEET_0101 is no longer found.
  frame.insertSheets(2, 2);
  frame.insertSheets(4, 2);
  frame.setSheetName(4, u"SHEET_0101"_qs);
  frame.worksheet(1).setMaxRow(8);
  frame.worksheet(1).setMaxCol(3);
  // Arguments are row, column, kind letter and content, matching the picture above. Kind '1' marks
  // the label cells.
  test::SetReportCell(frame, 2, 2, u'1', u"利润表"_qs);
  test::SetReportCell(frame, 3, 1, u'1', u"收入"_qs);
  test::SetReportCell(frame, 4, 1, u'1', u"备注"_qs);
  test::SetReportCell(frame, 3, 2, u'F', u"=N(\"ZW.KMYE(1001)\")"_qs);
  test::SetReportCell(frame, 3, 3, u'B', u"=B3*2"_qs);
  test::SetReportCell(frame, 4, 2, u'E', u"=T(\"ZW.KMMC(1001)\")"_qs);
  test::SetReportCell(frame, 4, 3, u'A', u"=\"x\""_qs);
  test::SetReportCell(frame, 5, 2, u'C', u"12"_qs);
  test::SetReportCell(frame, 5, 3, u'D', u"note"_qs);
  // A3 gets a 14-point font so the test can check that conversion keeps existing formats, while an
  // untouched cell such as B6 comes out at 10 points.
  CellFormat large = frame.format(1, 3, 1);
  large.font.size = 14;
  frame.setFormat(1, 3, 1, large);
  // Defined names are stored as quoted literals. Index number and audit formula must survive
  // conversion, and the report name must be replaced by the request's name.
  frame.setDefinedName(u"索引号"_qs, u"\"42\""_qs);
  frame.setDefinedName(u"审核公式"_qs, u"\"3\""_qs);
  frame.setDefinedName(u"报表名称"_qs, u"\"利润表\""_qs);
}

// Reads the value of a defined name as text. A literal stored as "\"42\"" reads back as 42,
// without quotes.
QString NameText(const Workbook& frame, const char* name) {
  return frame.definedNameValue(QString::fromUtf8(name)).toString();
}

// The whole check runs once with formulas kept and once with them dropped. Only the calculation
// cells C3 and C4 differ between the passes. MaxRow was set to 8 on the base frame but must become
// 7 from `shape.rowCount`. Fetch cells turn into number or text inputs, and the fetch and input
// cells lose both value and formula.
TEST(ConvertBaseFrame, FetchCellsBecomeInputsAndTheBookBecomesAConsolidatedFrame) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "formulas kept" : "formulas dropped");
    Workbook frame;
    BuildBaseFrame(frame);
    const NewReportRequest request{u"H-2"_qs, u"合并利润表"_qs, u"0002"_qs, u"01"_qs, keep};
    DerivedReport shape;
    shape.timeKind = u"Y"_qs;
    shape.rowCount = 7;
    shape.columnCount = 3;
    shape.kinds = u"01"_qs;
    ConvertBaseFrame(frame, request, shape);

    EXPECT_EQ(CellKindOf(CellAttributeAt(frame, 3, 2)), CellKind::NumberInput);
    EXPECT_EQ(CellKindOf(CellAttributeAt(frame, 4, 2)), CellKind::TextInput);
    EXPECT_EQ(CellIdOf(CellAttributeAt(frame, 3, 2)), u"302"_qs);
    for (const CellPos cell : {CellPos{3, 2}, CellPos{4, 2}, CellPos{5, 2}, CellPos{5, 3}}) {
      EXPECT_TRUE(frame.value(1, cell.row, cell.col).isEmpty()) << cell.row << "," << cell.col;
      EXPECT_FALSE(frame.hasFormula(1, cell.row, cell.col));
    }
    EXPECT_EQ(frame.formula(1, 3, 3), keep ? u"B3*2"_qs : QString());
    EXPECT_EQ(frame.formula(1, 4, 3), keep ? u"\"x\""_qs : QString());

    ASSERT_EQ(frame.NumSheets(), 4);
    EXPECT_EQ(frame.sheetName(4), u"SHEET_BALANCE"_qs);
    EXPECT_EQ(frame.findSheet(u"SHEET_0101"_qs), 0);
    EXPECT_EQ(frame.worksheet(1).MaxRow(), 7);

    EXPECT_EQ(NameText(frame, "索引号"), u"42"_qs);
    EXPECT_EQ(NameText(frame, "审核公式"), u"3"_qs);
    EXPECT_EQ(NameText(frame, "平衡公式"), u"0"_qs);
    EXPECT_EQ(NameText(frame, "报表编号"), u"H-2"_qs);
    EXPECT_EQ(NameText(frame, "报表名称"), u"合并利润表"_qs);
    EXPECT_EQ(NameText(frame, "报表种类"), u"A"_qs);
    EXPECT_EQ(NameText(frame, "报表类别"), u"01"_qs);
    EXPECT_EQ(NameText(frame, "报表行数"), u"7"_qs);
    EXPECT_EQ(NameText(frame, "它表数据"), u"1"_qs);

    EXPECT_EQ(frame.value(1, 2, 2).toString(), u"合并利润表"_qs);
    EXPECT_EQ(frame.value(1, 3, 1).toString(), u"收入"_qs);
    EXPECT_FALSE(frame.view().ShowGridLines);
    EXPECT_EQ(frame.format(1, 6, 2).font.size, 10);
    EXPECT_EQ(frame.format(1, 3, 1).font.size, 14);
  }
}

// Types the text into the edit one key press at a time, as a user would.
void Type(QLineEdit* edit, const QString& text) {
  // Each character goes in as a key press carrying that character as its text. The edit handles it
  // as typed input, so any filtering the dialog applies to typing acts here, which `setText` would
  // bypass.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

// The fixture is instantiated once per database backend. If the base setup skipped or failed, the
// demo group is not created. Otherwise every test starts from the demo group, and any creation
// error fails the setup.
class NewReportTest : public ReportDbTest {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    ReportDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
  }

  // Returns the first column of the first row, or -1 when the query yields no row. An open error
  // is recorded as a failure but does not stop the test.
  int Count(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db());
    EXPECT_EQ(OpenQuery(query, sql, values).error(), QString());
    return query.next() ? query.value(0).toInt() : -1;
  }
  // Rows of the definition tables, to see that nothing was written.
  std::pair<int, int> StoredRows() {
    // The pair holds the header rows and the cell rows of all consolidated definitions. It is
    // compared before and after a refused request.
    return {Count(u"SELECT COUNT(*) FROM TBB_HDBF"_qs), Count(u"SELECT COUNT(*) FROM TBB_HCELL"_qs)};
  }

  // Fills the dialog for a good request: 0002 for the parent unit 01.
  static void FillGood(NewReportDialog& dialog) {
    // The number is typed in lower case. The tests below expect `createdReport()` and the stored
    // row to keep exactly "h-2".
    dialog.numberEdit()->setText(u"h-2"_qs);
    dialog.baseReportList()->setCurrentIndex(dialog.baseReportList()->findData(u"0002"_qs));
    dialog.unitList()->setCurrentIndex(dialog.unitList()->findData(u"01"_qs));
  }

  ScriptedMessages messages_;
};

// The constructor argument preselects base report 0002. The new name is derived from the base name
// and follows a change of base, as 0001 shows. An unknown number falls back to the first entry.
TEST_P(NewReportTest, DialogListsTheBaseReportsAndUnitsAndNamesTheNewReport) {
  NewReportDialog dialog(u"0002"_qs);
  EXPECT_EQ(dialog.windowTitle(), u"新建合并报表"_qs);
  EXPECT_EQ(dialog.baseReportList()->count(), 2);
  EXPECT_EQ(dialog.baseReportList()->currentText(), u"[0002]利润表"_qs);
  EXPECT_EQ(dialog.baseReportName()->text(), u"利润表"_qs);
  EXPECT_EQ(dialog.nameEdit()->text(), u"合并利润表"_qs);
  EXPECT_TRUE(dialog.keepFormulasCheck()->isChecked());
  EXPECT_EQ(dialog.unitList()->count(), 6);
  EXPECT_GE(dialog.unitList()->findText(u"[0101]华夏科技有限公司"_qs), 0);

  dialog.baseReportList()->setCurrentIndex(dialog.baseReportList()->findData(u"0001"_qs));
  EXPECT_EQ(dialog.nameEdit()->text(), u"合并资产负债表"_qs);
  dialog.unitList()->setCurrentIndex(dialog.unitList()->findData(u"0102"_qs));
  EXPECT_EQ(dialog.unitName()->text(), u"华夏贸易有限公司"_qs);

  NewReportDialog unknown(u"9999"_qs);
  EXPECT_EQ(unknown.baseReportList()->currentIndex(), 0);
}

// "h 中2" loses the space and the wide character, leaving "h2". Both kinds of quote are dropped
// from the name.
TEST_P(NewReportTest, TypingDropsSpacesAndWideCharactersFromTheNumberAndQuotesFromTheName) {
  NewReportDialog dialog(u"0002"_qs);
  dialog.numberEdit()->clear();
  Type(dialog.numberEdit(), u"h 中2"_qs);
  EXPECT_EQ(dialog.numberEdit()->text(), u"h2"_qs);
  dialog.nameEdit()->clear();
  Type(dialog.nameEdit(), u"合并'利\"润"_qs);
  EXPECT_EQ(dialog.nameEdit()->text(), u"合并利润"_qs);
}

// The header's row count, column count and kinds are copied from the base report's TBB_DBF row.
// The kinds are compared trimmed on both sides.
TEST_P(NewReportTest, CreatesTheDefinitionFromTheBaseReport) {
  NewReportDialog dialog(u"0002"_qs);
  FillGood(dialog);
  dialog.okButton()->click();
  EXPECT_TRUE(messages_->calls().empty()) << messages_->calls().front().text.toStdString();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.createdReport(), u"h-2"_qs);

  QSqlQuery row(db());
  ASSERT_EQ(OpenQuery(row,
                      u"SELECT FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_KINDS, FHBB_FRAME "
                      "FROM TBB_HDBF WHERE FHBB_NO = ?"_qs,
                      {u"h-2"_qs}).error(),
            QString());
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.value(0).toString(), u"0002"_qs);
  EXPECT_EQ(row.value(1).toString(), u"合并利润表"_qs);
  EXPECT_EQ(row.value(2).toString(), u"01"_qs);
  EXPECT_EQ(row.value(3).toString(), u"Y"_qs);
  QSqlQuery base(db());
  ASSERT_EQ(OpenQuery(base, u"SELECT FBB_RCOU, FBB_CCOU, FBB_KINDS FROM TBB_DBF WHERE FBB_NO = '0002'"_qs).error(), QString());
  ASSERT_TRUE(base.next());
  EXPECT_EQ(row.value(4).toInt(), base.value(0).toInt());
  EXPECT_EQ(row.value(5).toInt(), base.value(1).toInt());
  EXPECT_EQ(row.value(6).toString().trimmed(), base.value(2).toString().trimmed());

  Workbook frame;
  // The stored frame blob must load back into a book that carries the balance sheet and the new
  // number.
  LoadFrameFromBytes(frame, row.value(7).toByteArray());
  EXPECT_EQ(frame.sheetName(4), u"SHEET_BALANCE"_qs);
  EXPECT_EQ(frame.definedNameValue(u"报表编号"_qs).toString(), u"h-2"_qs);

  // One TBB_HCELL row per cell record of the stored frame, with its id, address and kind.
  QSqlQuery cells(db());
  ASSERT_EQ(OpenQuery(cells,
                      u"SELECT FHCELL_ID, FHCELL_RNO, FHCELL_CNO, FHCELL_QSM, FHCELL_KIND FROM TBB_HCELL "
                      "WHERE FHBB_NO = ?"_qs,
                      {u"h-2"_qs}).error(),
            QString());
  // Each TBB_HCELL row must match the frame's cell record at its row and column: the id, the
  // address text from `CellAddress`, and the kind, which is character 8 of the record.
  int stored = 0;
  int formulas = 0;
  while (cells.next()) {
    ++stored;
    const int r = cells.value(1).toInt();
    const int c = cells.value(2).toInt();
    const QString record = CellAttributeAt(frame, r, c);
    EXPECT_EQ(cells.value(0).toString(), CellIdOf(record));
    EXPECT_EQ(cells.value(3).toString(), CellAddress(r, c));
    EXPECT_EQ(cells.value(4).toString(), QString(record.at(8)));
    if (frame.hasFormula(1, r, c)) ++formulas;
  }
  // Counts every cell of sheet 1 whose record has an id. Equal counts mean no cell record was left
  // without a stored row, and no row was stored without a record.
  int records = 0;
  for (int r = 1; r <= frame.worksheet(1).MaxRow(); ++r)
    for (int c = 1; c <= frame.worksheet(1).MaxCol(); ++c) records += CellIdOf(CellAttributeAt(frame, r, c)).isEmpty() ? 0 : 1;
  EXPECT_GT(stored, 10);
  EXPECT_EQ(stored, records);
  EXPECT_GT(formulas, 0);  // the income statement's totals are kept
}

// One refused request. `setUp` spoils one field of the filled dialog or the database. `answers`
// are queued for Yes/No questions. `closes` says whether the dialog finishes.
struct Refusal {
  const char* name;
  std::function<void(NewReportDialog&, ReportDbTest&)> setUp;
  std::vector<bool> answers;
  MessageKind kind;
  const char* message;
  bool closes;
};

class NewReportRefusalTest : public NewReportTest {};

TEST_P(NewReportRefusalTest, RefusedRequestsWriteNothing) {
  // A Yes/No answer of true keeps the dialog open for retyping, and false closes it. For a unit
  // without sub-units, false only stops this attempt and the dialog stays open. Info messages
  // never close it.
  const Refusal cases[] = {
      {"empty number, retype", [](NewReportDialog& d, ReportDbTest&) { d.numberEdit()->clear(); }, {true},
       MessageKind::YesNo, "合并报表编号不能为空,是否重新输入?   ", false},
      {"empty number, give up", [](NewReportDialog& d, ReportDbTest&) { d.numberEdit()->clear(); }, {false},
       MessageKind::YesNo, "合并报表编号不能为空,是否重新输入?   ", true},
      {"bad character", [](NewReportDialog& d, ReportDbTest&) { d.numberEdit()->setText(u"H.1"_qs); }, {},
       MessageKind::Info, "合并报表编号只能由字母、数字或下划线组成.  ", false},
      {"number taken", [](NewReportDialog& d, ReportDbTest&) { d.numberEdit()->setText(u"H001"_qs); }, {true},
       MessageKind::YesNo, "合并报表编号已存在,是否重新输入?   ", false},
      {"empty name", [](NewReportDialog& d, ReportDbTest&) { d.nameEdit()->setText(u"  "_qs); }, {false},
       MessageKind::YesNo, "合并报表名称不能为空,是否重新输入?   ", true},
      {"no base report", [](NewReportDialog& d, ReportDbTest&) { d.baseReportList()->setCurrentIndex(-1); }, {true},
       MessageKind::YesNo, "对应报表编号不能为空,是否重新输入?   ", false},
      {"no unit", [](NewReportDialog& d, ReportDbTest&) { d.unitList()->setCurrentIndex(-1); }, {false},
       MessageKind::YesNo, "请输入合并单位代号,是否重新输入?   ", true},
      {"unit without sub-units, stop",
       [](NewReportDialog& d, ReportDbTest&) { d.unitList()->setCurrentIndex(d.unitList()->findData(u"0101"_qs)); },
       {false}, MessageKind::YesNo, "[ 0101 ]单位无下级单位, 是否继续?   ", false},
      {"base report already consolidated for the unit",
       [](NewReportDialog& d, ReportDbTest&) {
         d.baseReportList()->setCurrentIndex(d.baseReportList()->findData(u"0001"_qs));
       },
       {}, MessageKind::Info, "个别报表[ 0001 ]已被< 合并单位:  01 >产生合并报表[ H001 ].   ", false},
      // Last: the base report's row is deleted once the dialog has listed it.
      {"base report gone",
       [](NewReportDialog&, ReportDbTest&) {
         // The deletion persists in the shared database. Earlier cases rely on report 0002 still
         // being there.
         QSqlQuery query(ReportDatabase());
         ASSERT_EQ(ExecQuery(query, u"DELETE FROM TBB_DBF WHERE FBB_NO = ?"_qs, {u"0002"_qs}).error(), QString());
       },
       {}, MessageKind::Info, "对应报表编号不存在.   ", false},
  };
  // Each case builds its own dialog and message recorder, so exactly one message is expected per
  // case. `setUp` runs after `FillGood` so it overrides a single field of a good request.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::pair<int, int> before = StoredRows();
    ScriptedMessages messages;
    for (const bool answer : c.answers) messages->queueAnswer(answer);
    NewReportDialog dialog(u"0002"_qs);
    FillGood(dialog);
    bool closed = false;
    QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
    c.setUp(dialog, *this);
    dialog.okButton()->click();
    ASSERT_EQ(messages->calls().size(), 1u);
    EXPECT_EQ(messages->calls()[0].kind, c.kind);
    EXPECT_EQ(messages->calls()[0].caption, u"提示:"_qs);
    EXPECT_EQ(messages->calls()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(closed, c.closes);
    EXPECT_TRUE(dialog.createdReport().isEmpty());
    EXPECT_EQ(StoredRows(), before);
  }
}

// The queued true answers the sub-unit question. Creation then proceeds, and the header row is
// stored under unit 0101.
TEST_P(NewReportTest, AUnitWithoutSubUnitsServesOnceTheUserAgrees) {
  messages_->queueAnswer(true);
  NewReportDialog dialog(u"0002"_qs);
  FillGood(dialog);
  dialog.unitList()->setCurrentIndex(dialog.unitList()->findData(u"0101"_qs));
  dialog.okButton()->click();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, u"[ 0101 ]单位无下级单位, 是否继续?   "_qs);
  EXPECT_EQ(dialog.createdReport(), u"h-2"_qs);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM TBB_HDBF WHERE FHBB_NO = ? AND FHDW_NO = ?"_qs, {u"h-2"_qs, u"0101"_qs}), 1);
}

// Afterwards no header row exists for h-2, and only the stray cell row remains. This shows the
// header and the cell rows written before the collision were undone together.
TEST_P(NewReportTest, AFailedCellRowLeavesNothingOfTheNewReport) {
  // A stray cell row under the new number makes the cell inserts collide half-way.
  Exec(u"INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO) VALUES ('5', 'h-2', 0, 0)"_qs);
  NewReportDialog dialog(u"0002"_qs);
  FillGood(dialog);
  dialog.okButton()->click();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, u"保存失败, 请在固定报表定义中修复对应报表再新建合并报表."_qs);
  EXPECT_TRUE(dialog.createdReport().isEmpty());
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM TBB_HDBF WHERE FHBB_NO = ?"_qs, {u"h-2"_qs}), 0);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM TBB_HCELL WHERE FHBB_NO = ?"_qs, {u"h-2"_qs}), 1);
}

TEST_P(NewReportTest, ADamagedBaseFrameIsReported) {
  // The base report's frame column is overwritten with bytes that do not load as a frame. The
  // message names report 0002, and no header row is written.
  Exec(u"UPDATE TBB_DBF SET FBB_FRAME = ? WHERE FBB_NO = '0002'"_qs, {QByteArray("not a frame")});
  NewReportDialog dialog(u"0002"_qs);
  FillGood(dialog);
  dialog.okButton()->click();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, u"对应报表[ 0002 ]已损坏.   "_qs);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM TBB_HDBF WHERE FHBB_NO = ?"_qs, {u"h-2"_qs}), 0);
}

// Both suites run against every backend the macro instantiates.
KQ_INSTANTIATE_REPORT_DB_TEST(NewReportTest);
KQ_INSTANTIATE_REPORT_DB_TEST(NewReportRefusalTest);

}  // namespace
}  // namespace kq
