// Lookups, report references and the formula export against the report database, on
// SQLite and PostgreSQL.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "define/formula_services.h"
#include "frame_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "define/report_frame.h"
#include "schema/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {
namespace {

// Each test gets book_ built as the balance frame, unit 0102, base reports 0001 and 0002, and two
// cells recorded for both base report 0001 and consolidated report 0101.
class DatabaseServicesTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // Returning on a fatal failure keeps inserts from running after the base SetUp has already
    // failed an assertion.
    if (IsSkipped() || HasFatalFailure()) return;
    test::BuildBalanceFrame(book_);
    // The unit name is stored with surrounding spaces; UnitName is expected to return it trimmed.
    Exec(QStringLiteral("insert into TBB_DW (FDW_NO, FDW_NAME, FDW_TAG, FDW_DATA) values (?, ?, 'D', '1')"),
         {QStringLiteral("0102"), QStringLiteral("  华东公司  ")});
    // The base report 0001 (monthly) has the same face as the edited consolidated report 0101.
    Exec(QStringLiteral("insert into TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND, FBB_RCOU, FBB_CCOU, FBB_FRAME)"
                        " values (?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("0001"), QStringLiteral("资产负债表"), QStringLiteral("Y"), 7, 5, SaveFrameToBytes(book_)});
    // Report 0002's frame bytes are not a frame, so loading it later yields the "已损坏" message and
    // ReadBaseReportFrame refuses it.
    Exec(QStringLiteral("insert into TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND, FBB_RCOU, FBB_CCOU, FBB_FRAME)"
                        " values (?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("0002"), QStringLiteral("损益表"), QStringLiteral("J"), 7, 5, QByteArray("damaged")});
    // Cells (2,2) and (3,3) get records in both TBB_CELL for 0001 and TBB_HCELL for 0101, with
    // "base-" and "own-" codes, so each lookup shows which table answered.
    for (const auto& [row, col] : {std::pair{2, 2}, {3, 3}}) {
      Exec(QStringLiteral("insert into TBB_CELL (FBB_NO, FCELL_ID, FCELL_RNO, FCELL_CNO, FCELL_KIND, FCELL_QSM)"
                          " values ('0001', ?, ?, ?, 'C', ?)"),
           {test::CellIdAt(row, col), row, col, QStringLiteral("base-") + test::CellIdAt(row, col)});
      Exec(QStringLiteral("insert into TBB_HCELL (FHBB_NO, FHCELL_ID, FHCELL_RNO, FHCELL_CNO, FHCELL_QSM)"
                          " values ('0101', ?, ?, ?, ?)"),
           {test::CellIdAt(row, col), row, col, QStringLiteral("own-") + test::CellIdAt(row, col)});
    }
  }

  // The context pairs book_ and consolidated report 0101 with base report 0001.
  ExplainContext Context() const {
    return {book_, QStringLiteral("0101"), QStringLiteral("X"), QStringLiteral("0001")};
  }

  Workbook book_;
};

TEST_P(DatabaseServicesTest, NamesFallBackWhenAbsent) {
  EXPECT_EQ(UnitName(QStringLiteral("0102")), QStringLiteral("华东公司"));
  EXPECT_EQ(UnitName(QStringLiteral("9999")), QStringLiteral("未知单位"));
  // A number containing quotes and SQL text finds no unit and gets the fallback name, just like an
  // absent number.
  EXPECT_EQ(UnitName(QStringLiteral("0102' or '1'='1")), QStringLiteral("未知单位"));
  EXPECT_EQ(ReportName(QStringLiteral("0002")), QStringLiteral("损益表"));
  EXPECT_EQ(ReportName(QStringLiteral("0009")), QStringLiteral("未知报表"));
  EXPECT_EQ(ReportKindCode(QStringLiteral("0001")), QStringLiteral("Y"));
  // An unknown report's kind code falls back to a single space.
  EXPECT_EQ(ReportKindCode(QStringLiteral("0009")), QStringLiteral(" "));
}

TEST_P(DatabaseServicesTest, CellsOfBaseAndConsolidatedReports) {
  EXPECT_EQ(CellPosition(QStringLiteral("303"), QStringLiteral("0001"), ReportSide::Base), (CellPlace{3, 3}));
  EXPECT_EQ(CellPosition(QStringLiteral("202"), QStringLiteral("0101"), ReportSide::Consolidated), (CellPlace{2, 2}));
  // Id 202 exists for 0101 only in the consolidated table, so asking the base side gives an empty
  // CellPlace, as does the unknown id 999.
  EXPECT_EQ(CellPosition(QStringLiteral("202"), QStringLiteral("0101"), ReportSide::Base), (CellPlace{}));
  EXPECT_EQ(CellPosition(QStringLiteral("999"), QStringLiteral("0001"), ReportSide::Base), (CellPlace{}));
  EXPECT_EQ(CellCode(QStringLiteral("303"), QStringLiteral("0001"), ReportSide::Base), QStringLiteral("base-303"));
  EXPECT_EQ(CellCode(QStringLiteral("303"), QStringLiteral("0101"), ReportSide::Consolidated),
            QStringLiteral("own-303"));
  EXPECT_EQ(CellCode(QStringLiteral("404"), QStringLiteral("0101"), ReportSide::Consolidated), QString());
  // A "202~303" id spans rows 2–3 and columns 2–3, described row by row and joined with " + ". If
  // either end is unknown, the whole description becomes "[未知项]".
  EXPECT_EQ(DescribeCellById(book_, QStringLiteral("202~303"), QStringLiteral("0101"), ReportSide::Consolidated),
            QStringLiteral("[货币资金][期初] + [货币资金][期末] + [应收账款][期初] + [应收账款][期末]"));
  EXPECT_EQ(DescribeCellById(book_, QStringLiteral("303"), QStringLiteral("0001"), ReportSide::Base),
            QStringLiteral("[应收账款][期末]"));
  EXPECT_EQ(DescribeCellById(book_, QStringLiteral("202~999"), QStringLiteral("0101"), ReportSide::Consolidated),
            QStringLiteral("[未知项]"));
}

// Each CHOOSE call becomes 取报表数据 with the report name, unit, period and cells. An empty unit reads
// 本单位. An unknown report collapses to "[未知项]". Report 0002 still gives its name even though its
// cells fail. BN03 reads as a quarter on 0002, while BN07 reads as a month on 0001, whose kind
// code differs.
TEST_P(DatabaseServicesTest, ExplainsReportReferences) {
  const std::pair<const char*, const char*> cases[] = {
      {"CHOOSE(它表数据,0,\"0001\",\"202~303\",\"0102\",\"BN07\")",
       "取报表数据( [资产负债表], 华东公司, 本年07月, "
       "[货币资金][期初] + [货币资金][期末] + [应收账款][期初] + [应收账款][期末] )"},
      {"CHOOSE(它表数据,\"\",\"0001\",\"303\",\"9999\",\"QNTQ\")",
       "取报表数据( [资产负债表], 未知单位, 去年同期, [应收账款][期末] )"},
      {"CHOOSE(它表数据,0,\"0009\",\"303\",\"\",\"TQ\")", "取报表数据( [未知项] )"},
      {"CHOOSE(它表数据,0,\"0002\",\"303\",\"\",\"BN03\")", "取报表数据( [损益表], 本单位, 本年第3季, [未知项] )"},
      // The report itself: the base report's name, the edited report's ten-day periods.
      {"CHOOSE(它表数据,0,\"\",\"SUM(B2:B3)\",\"0102\",\"BNBY02\")",
       "取报表数据( [资产负债表], 华东公司, 本年本月中旬, [货币资金][期初] + [应收账款][期初] )"},
      {"CHOOSE(它表数据,0,\"\",\"C3\",\"\",\"SQ\")", "取报表数据( [资产负债表], 本单位, 上期, [应收账款][期末] )"},
      {"CHOOSE(它表数据,0,\"\",\"202\",\"\",\"SQ\")", "取报表数据( [资产负债表], 本单位, 上期, [货币资金][期初] )"},
  };
  // The failing call is printed with each mismatch so the case can be found.
  for (const auto& [call, text] : cases)
    EXPECT_EQ(ExplainReportReference(Context(), QString::fromUtf8(call)), QString::fromUtf8(text)) << call;
}

TEST_P(DatabaseServicesTest, ExplainsReferencesInsideFormulas) {
  // Plain cell references and each embedded CHOOSE call are replaced in place, and the operators
  // between them are kept.
  EXPECT_EQ(ExplainFormula(Context(), QStringLiteral("B2+CHOOSE(它表数据,0,\"0001\",\"303\",\"0102\",\"TQ\")*2")),
            QStringLiteral("[货币资金][期初]+取报表数据( [资产负债表], 华东公司, 同期, [应收账款][期末] )*2"));
}

TEST_P(DatabaseServicesTest, ExportAppendsToTheFile) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const QString fileName = directory.filePath(QStringLiteral("公式"));
  // The heading joins report number and name, unit number and name, and the export mode; its exact
  // spacing is checked below.
  const QString heading = FormulaListHeading(QStringLiteral("0101"), QStringLiteral("合并资产负债表"),
                                             QStringLiteral("0102"), UnitName(QStringLiteral("0102")));
  // The lambda re-reads book_ on each call, so the second export reflects the formula edited in
  // between.
  const auto exportNow = [&] {
    return AppendFormulaExport(fileName, heading,
                               ExportFormulas(Context(), QStringLiteral("0102"), FormulaExportMode::Calculation));
  };
  const Result<QString> first = exportNow();
  ASSERT_TRUE(first) << first.error().toStdString();
  // The returned path is the given name with ".TXT" added.
  EXPECT_EQ(*first, fileName + QStringLiteral(".TXT"));
  // Changing B4 on sheet 1 to "B2" changes only the second export's first formula and its
  // description.
  book_.setFormula(1, 4, 2, QStringLiteral("B2"));
  ASSERT_TRUE(exportNow());

  QFile file(fileName + QStringLiteral(".TXT"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(heading, QStringLiteral("       0101  合并资产负债表     0102单位  华东公司  计算公式"));
  // Each formula takes two lines, its text and then its description, separated by blank lines; SUM
  // is described as 求和( … + … ).
  const QStringList firstLines{QString(), heading, QString(),
                               QStringLiteral("B4=B2+B3"), QStringLiteral("[合计][期初]=[货币资金][期初]+[应收账款][期初]"),
                               QString(), QStringLiteral("C4=SUM(C2:C3)"),
                               QStringLiteral("[合计][期末]=求和( [货币资金][期末] + [应收账款][期末] )"), QString()};
  QStringList secondLines = firstLines;
  secondLines[3] = QStringLiteral("B4=B2");
  secondLines[4] = QStringLiteral("[合计][期初]=[货币资金][期初]");
  // Both exports appear back to back, which shows the second call appended rather than overwrote;
  // lines end in CRLF, with a final CRLF.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), (firstLines + secondLines).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_P(DatabaseServicesTest, ExportToAFileThatCannotBeOpenedFails) {
  QTemporaryDir directory;
  // The "missing" directory does not exist, so the file cannot be opened.
  const QString fileName = directory.filePath(QStringLiteral("missing/list.txt"));
  const Result<QString> written = AppendFormulaExport(fileName, QStringLiteral("标题"), {QStringLiteral("B4=B2")});
  ASSERT_FALSE(written);
  // The error names the file, and no file is left behind.
  EXPECT_TRUE(written.error().startsWith(fileName)) << written.error().toStdString();
  EXPECT_FALSE(QFile::exists(fileName));
}

TEST_P(DatabaseServicesTest, DialogsLoadFramesByNumber) {
  // Report 0101 is recorded as 6 rows by 4 columns even though its frame is 7 by 5; the loads
  // below show the stored size becomes the frame's area.
  Exec(QStringLiteral("insert into TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU,"
                      " FHBB_FRAME) values ('0101', '0001', ?, '0102', 'Y', 6, 4, ?)"),
       {QStringLiteral("合并资产负债表"), SaveFrameToBytes(book_)});
  ScriptedMessages messages;
  const struct {
    const char* report;
    ReportSide side;
    // Each failing case must add exactly one message with the given text; a loaded case adds none.
    const char* message;  // nullptr: loaded
  } cases[] = {
      {"0101", ReportSide::Consolidated, nullptr},
      {"0001", ReportSide::Base, nullptr},
      {" ", ReportSide::Base, "报表编号为空."},
      {"0101", ReportSide::Base, "报表[ 0101 ]不存在."},
      {"0002", ReportSide::Base, "报表[ 0002 ]已损坏."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    Workbook frame;
    const size_t before = messages->calls().size();
    EXPECT_EQ(LoadReportFrame(frame, QString::fromUtf8(c.report), c.side), c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(messages->calls().size(), before + 1);
      EXPECT_EQ(messages->calls().back().text, QString::fromUtf8(c.message));
      continue;
    }
    EXPECT_EQ(messages->calls().size(), before);
    // A loaded frame must describe cell (3,3) the same way book_ does.
    EXPECT_EQ(DescribeCell(frame, 3, 3), QStringLiteral("[应收账款][期末]"));
  }
  // The other-report dialog's reading: the base report's name, its frame with the stored area.
  Workbook base;
  // ReadBaseReportFrame returns the base report's name and fills the frame with its stored 7×5
  // area. It refuses 0101, which is not in the base table, and the damaged 0002.
  const Result<QString> name = ReadBaseReportFrame(db(), QStringLiteral("0001"), base);
  ASSERT_TRUE(name.ok()) << name.error().toStdString();
  EXPECT_EQ(*name, QStringLiteral("资产负债表"));
  EXPECT_EQ(base.worksheet(1).MaxRow(), 7);
  EXPECT_EQ(base.worksheet(1).MaxCol(), 5);
  for (const char* refused : {"0101", "0002"}) {
    Workbook frame;
    EXPECT_FALSE(ReadBaseReportFrame(db(), QString::fromUtf8(refused), frame).ok()) << refused;
  }

  Workbook consolidated;
  ASSERT_TRUE(LoadReportFrame(consolidated, QStringLiteral("0101"), ReportSide::Consolidated));
  EXPECT_EQ(consolidated.worksheet(1).MaxRow(), 6);
  EXPECT_EQ(consolidated.worksheet(1).MaxCol(), 4);
  // Cell (7,5) lies outside the consolidated report's 6×4 area, so the dialogs' service set
  // describes it as a cell that does not exist.
  EXPECT_EQ(DescribeCell(consolidated, 7, 5, ServiceSet::Dialogs), QStringLiteral("[不存在的报表单元]"));
}

KQ_INSTANTIATE_REPORT_DB_TEST(DatabaseServicesTest);

}  // namespace
}  // namespace kq
