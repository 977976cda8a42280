// Saving a definition: the frame and its size in TBB_HDBF, one TBB_HCELL row per record,
// old rows replaced, and a failed save that leaves the stored definition whole.

#include "define/definition_store.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>

#include "calc/cell_attribute.h"
#include "define/definition_frame.h"
#include "define/definition_params.h"
#include "define/definition_structure.h"
#include "report_db.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "ten_row_frame.h"

namespace kq {
namespace {

using test::BuildTenRowFrame;
using test::SetReportCell;

// The report number every test uses; the SQL literals below repeat it as 'H001'.
const QString kReport = QStringLiteral("H001");

class DefinitionStoreTest : public ReportDbTest {
 protected:
  // SetUp stores only H001's header row in TBB_HDBF, recorded as 10 rows by 4 columns with the
  // frame bytes; TBB_HCELL starts empty for it.
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    BuildTenRowFrame(book_);
    Exec(
        "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_KINDS, "
        "FHBB_FRAME) VALUES (?, '0001', '合并资产负债表', '01', 'Y', 10, 4, '资产负债', ?)",
        {kReport, SaveFrameToBytes(book_)});
  }

  // Returns -1 when the count query yields no row.
  int CellRows() {
    QSqlQuery query(db());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM TBB_HCELL WHERE FHBB_NO = 'H001'"));
    return query.next() ? query.value(0).toInt() : -1;
  }

  QString StoredKind(const QString& id) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT FHCELL_KIND FROM TBB_HCELL WHERE FHBB_NO = 'H001' AND FHCELL_ID = ?"));
    query.addBindValue(id);
    query.exec();
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
  }

  // A failed load is recorded as a test failure, but the empty workbook is still returned so
  // callers can go on.
  std::unique_ptr<Workbook> StoredFrame() {
    auto stored = std::make_unique<Workbook>();
    EXPECT_EQ(LoadDefinitionFrame(db(), *stored, kReport), FrameLoad::Loaded);
    return stored;
  }

  Workbook book_;
};

TEST_P(DefinitionStoreTest, FrameSizeAndOneCellRowPerRecord) {
  // This stale row must disappear when the definition is saved.
  Exec("INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO) VALUES ('9999', 'H001', 50, 50)");
  InsertBand(book_, DeletedBand::Rows, 1, 1);
  // Cell (5,3) gets a record with id 777, and its name and code are written at offsets 41 and 73
  // of the record.
  book_.setText(2, 5, 3, test::AttributeRecord("777", u'C', "C5").replace(41, 4, "现金余额").replace(73, 2, "X1"));
  book_.clearRange(2, {7, 4, 7, 4});  // no record: no id, no row
  book_.modifyFormat(1, {5, 3, 5, 3}, [](CellFormat& format) { format.numberFormat = "#,##0.00"; });

  int progressed = 0;
  // After one inserted row the frame has 11 rows, and the progress callback reports each row out
  // of 11. Four columns less the cleared cell give 43 cell rows.
  ASSERT_EQ(SaveDefinition(db(), kReport, book_,
                           [&](int done, int total) {
                             progressed = done;
                             EXPECT_EQ(total, 11);
                           }).error(),
            QString());
  EXPECT_EQ(progressed, 11);
  EXPECT_EQ(CellRows(), 11 * 4 - 1);
  EXPECT_EQ(StoredKind("9999"), "<none>");

  QSqlQuery query(db());
  query.exec(
      QStringLiteral("SELECT FHCELL_RNO, FHCELL_CNO, FHCELL_QSM, FHCELL_NAME, FHCELL_SBM, FHCELL_KIND, "
                     "FCELL_NFMT FROM TBB_HCELL WHERE FHBB_NO = 'H001' AND FHCELL_ID = '777'"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 5);
  EXPECT_EQ(query.value(1).toInt(), 3);
  EXPECT_EQ(query.value(2).toString(), "C5");
  EXPECT_EQ(query.value(3).toString(), "现金余额");
  EXPECT_EQ(query.value(4).toString(), "X1");
  EXPECT_EQ(query.value(5).toString(), "C");
  EXPECT_EQ(query.value(6).toString(), "#,##0.00");

  query.exec(QStringLiteral("SELECT FHBB_RCOU, FHBB_CCOU FROM TBB_HDBF WHERE FHBB_NO = 'H001'"));
  ASSERT_TRUE(query.next());
  // The header's stored size follows the edited frame, now 11 by 4.
  EXPECT_EQ(query.value(0).toInt(), 11);
  EXPECT_EQ(query.value(1).toInt(), 4);
  // The frame itself is stored too; the old row 10's label now sits in row 11.
  EXPECT_EQ(StoredFrame()->value(1, 11, 1).asText(), "行10");
}

TEST_P(DefinitionStoreTest, FailedSaveLeavesTheStoredDefinitionWhole) {
  // A first save stores 40 cell rows (10 by 4).
  ASSERT_EQ(SaveDefinition(db(), kReport, book_).error(), QString());
  // An edited frame whose records share an id cannot be stored.
  SetReportCell(book_, 2, 4, u'D', QStringLiteral("改动"));
  // Copying (2,2)'s record onto (3,4) gives two records the same id.
  book_.setText(2, 3, 4, CellAttributeAt(book_, 2, 2));

  // The save fails, and the cell rows, id 204's kind and the stored frame cell all keep their
  // values from the first save.
  EXPECT_FALSE(SaveDefinition(db(), kReport, book_).error().isEmpty());
  EXPECT_EQ(CellRows(), 40);
  EXPECT_EQ(StoredKind("204"), " ");
  EXPECT_TRUE(StoredFrame()->value(1, 2, 4).asText().isEmpty());
}

TEST_P(DefinitionStoreTest, UnknownReportIsNotSaved) {
  // An unknown report number is refused with this text, and no cell rows are written.
  EXPECT_EQ(SaveDefinition(db(), QStringLiteral("H999"), book_).error(), "报表[ H999 ]不存在.   ");
  QSqlQuery query(db());
  query.exec(QStringLiteral("SELECT COUNT(*) FROM TBB_HCELL"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 0);
}

TEST_P(DefinitionStoreTest, ParamsOfTheStoredReport) {
  Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME) VALUES ('01', '集团本部')");
  // The parameters come from H001's header row. Base report 0001 has no TBB_DBF row here, so its
  // name falls back to 未知报表, and the caption takes unit 01's name from TBB_DW.
  const std::optional<DefinitionParams> params = ReadDefinitionParams(db(), kReport);
  ASSERT_TRUE(params);
  EXPECT_EQ(params->rowCount, 10);
  EXPECT_EQ(params->columnCount, 4);
  EXPECT_EQ(params->baseReportName, "未知报表");
  EXPECT_EQ(DefinitionCaption(*params), " 合并报表定义 [ H001  合并资产负债表     01单位  集团本部 ] ");
  EXPECT_FALSE(ReadDefinitionParams(db(), QStringLiteral("H999")));
}

KQ_INSTANTIATE_REPORT_DB_TEST(DefinitionStoreTest);

}  // namespace
}  // namespace kq
