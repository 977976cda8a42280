/*
 * Tests the elimination-cell chooser and the code-name chooser on the demo group through the
 * editor fixture. PickerTest finds, for a given FITEM_DXFS mode, the first cell of the demo
 * consolidated report in row-then-column order. It also builds that report's face as a Workbook by
 * saving the loaded frame to bytes and loading it back. The tests drive the chooser on that face:
 * refusing a plain cell, accepting an elimination cell by choose() or by Enter, reporting a cell
 * missing from TBB_HCELL, and opening nothing for a report without a frame or without elimination
 * items.
 */
#include <QTableWidget>
#include <QtTest/QTest>

#include "editor_fixture.h"
#include "sheet/cell_range.h"
#include "schema/frame_storage.h"
#include "sheet/ui/workbook_view.h"
#include "vouchers/ui/code_name_chooser.h"
#include "vouchers/ui/elimination_cell_chooser.h"

namespace kq::test {
namespace {

// A report cell's id, row and column; the default value, with row 0, means no cell matched.
struct CellOfMode {
  QString id;
  int row = 0;
  int column = 0;
};

class PickerTest : public EditorTest {
 protected:
  // Joins the report's cells to the items of the same report by item id, keeps those whose item
  // has the given mode, and takes the lowest row, then the lowest column; returns the default
  // value when the query fails or finds nothing.
  CellOfMode CellWithMode(const char* mode) const {
    QSqlQuery query(db());
    query.prepare("SELECT C.FHCELL_ID, C.FHCELL_RNO, C.FHCELL_CNO FROM TBB_HCELL C JOIN TBB_ITEM I "
                  "ON I.FHBB_NO = C.FHBB_NO AND I.FITEM_SID = C.FHCELL_ID WHERE C.FHBB_NO = ? AND I.FITEM_DXFS = ? "
                  "ORDER BY C.FHCELL_RNO, C.FHCELL_CNO");
    query.addBindValue(demo::kDemoConsolidatedReport);
    query.addBindValue(mode);
    if (!query.exec() || !query.next()) return {};
    return {query.value(0).toString().trimmed(), query.value(1).toInt(), query.value(2).toInt()};
  }

  // Round-trips the loaded frame through SaveFrameToBytes and LoadFrameFromBytes, so the chooser
  // gets a Workbook of its own; EXPECT is used because gtest's ASSERT cannot sit in a function
  // that returns a value.
  std::shared_ptr<Workbook> Frame() const {
    LineCaptions captions(db());
    EXPECT_TRUE(captions.loadFrame(demo::kDemoConsolidatedReport));
    auto frame = std::make_shared<Workbook>();
    LoadFrameFromBytes(*frame, SaveFrameToBytes(captions.frame()));
    return frame;
  }
};

TEST_F(PickerTest, ThePlainItemCellIsRefusedAndTheChooserStaysOpen) {
  const CellOfMode plain = CellWithMode("0");
  const CellOfMode elimination = CellWithMode("1");
  ASSERT_GT(plain.row, 0);
  ASSERT_GT(elimination.row, 0);
  // The chooser opens on the plain cell, so the first choose() is made on a cell that is not an
  // elimination cell.
  EliminationCellChooser chooser(db(), demo::kDemoConsolidatedReport, Frame(), plain.row, plain.column);
  chooser.show();
  chooser.choose();
  EXPECT_EQ(messages_->calls().back().text, "您所选的并非抵销单元，请重新选择！");
  // A refused choice leaves the chooser open and without a pick, so the user can choose again.
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_FALSE(chooser.pick().has_value());

  chooser.view()->moveTo(elimination.row, elimination.column);
  chooser.choose();
  ASSERT_TRUE(chooser.pick().has_value());
  EXPECT_EQ(chooser.pick()->id, elimination.id);
  // The pick's text starts with the cell's address followed by "=[", and the dialog ends accepted.
  EXPECT_TRUE(chooser.pick()->text.startsWith(CellAddress(elimination.row, elimination.column) + "=["));
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

// The chooser shows the face as the user knows it: no sheet tabs, the title macros written
// out, the cells that can be chosen filled; Enter chooses as a double click does.
TEST_F(PickerTest, TheChooserShowsTheFaceMarksTheChoosableCellsAndTakesEnter) {
  const CellOfMode plain = CellWithMode("0");
  const CellOfMode elimination = CellWithMode("1");
  EliminationCellChooser chooser(db(), demo::kDemoConsolidatedReport, Frame(), plain.row, plain.column);
  chooser.show();
  EXPECT_FALSE(chooser.view()->view().ShowTabs);
  const Workbook& face = chooser.view()->book();
  EXPECT_EQ(face.Sheet(), 1);
  // No used cell of the face may still show a title macro, such as YYYY or DW, in its formatted
  // text.
  for (const CellPos cell : face.usedCells(1)) {
    const QString text = face.formattedText(1, cell.row, cell.col);
    EXPECT_FALSE(text.contains("YYYY") || text.contains("DW")) << text.toStdString();
  }
  // Choosable cells are marked with fill pattern 1, and the plain cell is not.
  EXPECT_EQ(face.format(1, elimination.row, elimination.column).fill.pattern, 1);
  EXPECT_NE(face.format(1, plain.row, plain.column).fill.pattern, 1);

  chooser.view()->moveTo(elimination.row, elimination.column);
  QTest::keyClick(chooser.view(), Qt::Key_Return);
  ASSERT_TRUE(chooser.pick().has_value());
  EXPECT_EQ(chooser.pick()->id, elimination.id);
  EXPECT_EQ(face.Row(), elimination.row);  // Enter did not move down
}

TEST_F(PickerTest, ACellMissingFromTheStructureGivesError) {
  // The mode-2 cell's row is deleted from TBB_HCELL, so the chosen position has no entry in the
  // structure table.
  const CellOfMode elimination = CellWithMode("2");
  QSqlQuery remove(db());
  remove.prepare("DELETE FROM TBB_HCELL WHERE FHBB_NO = ? AND FHCELL_ID = ?");
  remove.addBindValue(demo::kDemoConsolidatedReport);
  remove.addBindValue(elimination.id);
  ASSERT_TRUE(remove.exec());
  EliminationCellChooser chooser(db(), demo::kDemoConsolidatedReport, Frame(), elimination.row, elimination.column);
  chooser.choose();
  ASSERT_TRUE(chooser.pick().has_value());
  // Such a cell is still picked, with the id "Error" and its address followed by the unknown-item
  // text, after a message naming report H001.
  EXPECT_EQ(chooser.pick()->id, "Error");
  EXPECT_EQ(chooser.pick()->text, CellAddress(elimination.row, elimination.column) + "=[未知项]");
  EXPECT_EQ(messages_->calls().back().text,
            "合并报表H001对应固定报表结构有误，请对产生\n此张合并报表的固定报表进行“报表修复”,\n再重新生成合并报表！");
}

TEST_F(PickerTest, AReportWithoutFrameOrEliminationItemsOpensNoChooser) {
  // The static Choose gives no pick for a report code that does not exist; after every item's mode
  // is set to '0', it gives none for the demo report either, and each case shows its own message.
  EXPECT_FALSE(EliminationCellChooser::Choose(db(), "NONE", 1, 1).has_value());
  EXPECT_EQ(messages_->calls().back().text, "此合并报表已被删除，因此没有合并抵销项目！");
  QSqlQuery plain(db());
  ASSERT_TRUE(plain.exec("UPDATE TBB_ITEM SET FITEM_DXFS = '0'"));
  EXPECT_FALSE(EliminationCellChooser::Choose(db(), demo::kDemoConsolidatedReport, 1, 1).has_value());
  EXPECT_EQ(messages_->calls().back().text, "您所选的合并报表没有合并抵销项目！");
}

TEST_F(PickerTest, TheCodePickerStartsAtTheLineCodeAndReturnsCodeAndName) {
  const Result<std::vector<CodeAndName>> units = ListUnits(db());
  ASSERT_TRUE(units.ok()) << units.error().toStdString();
  // Picker over all units, opened on code 0102 and showing the two given column titles.
  CodeNameChooser picker(*units, "0102", "单位代号", "单位名称");
  EXPECT_EQ(picker.windowTitle(), "请选择单位代号");
  // choose() without moving takes the starting row, so the choice carries 0102 and that unit's
  // name.
  picker.choose();
  ASSERT_TRUE(picker.choice().has_value());
  EXPECT_EQ(picker.choice()->code, "0102");
  EXPECT_EQ(picker.choice()->name, "华夏贸易有限公司");
}

}  // namespace
}  // namespace kq::test
