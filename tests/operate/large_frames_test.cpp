// Two consolidated reports of one unit, with frames far above 64 KiB, consolidated and saved
// at the same moment by two runs of the host program, on SQLite and PostgreSQL: each keeps
// its own frame and figures (frames once went through one file named after the unit), and
// links planted at the module's old scratch names change nothing. Two runs saving the same
// report, unit and period at once both succeed (the second once failed on the first's rows).

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "operate_fixture.h"
#include "planted_links.h"
#include "report_db.h"
#include "schema/frame_storage.h"

namespace kq {
namespace {

// The fixture's report with every cell id moved up by `shift`, and a sheet of random numbers
// that takes the frame far above 64 KiB.
QByteArray LargeFrame(int shift, quint32 seed) {
  Workbook book;
  book.insertSheets(2, 3);
  book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
  for (test::FixtureCell cell : test::FixtureCells()) {
    cell.id = QString::number(cell.id.toInt() + shift);
    cell.entry.replace("\"10\"", QStringLiteral("\"%1\"").arg(10 + shift));
    if (!cell.entry.isEmpty()) book.setEntry(1, cell.row, cell.col, cell.entry);
    book.setText(2, cell.row, cell.col, test::AttributeRecord(cell));
  }
  QRandomGenerator random(seed);
  for (int row = 1; row <= 200; ++row)
    for (int col = 1; col <= 50; ++col) book.setNumber(4, row, col, random.generateDouble());
  return SaveFrameToBytes(book);
}

void AddLargeReport(QSqlDatabase db, const QString& report, int shift) {
  const QByteArray frame = LargeFrame(shift, shift + 1);
  ASSERT_GT(frame.size(), 65536);
  test::Sql(db,
            "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
            "VALUES (?, 'B001', '合并资产负债表', '01', 'Y', 7, 2, ?)",
            {report, frame});
  for (const test::FixtureCell& cell : test::FixtureCells()) {
    test::Sql(db, "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_KIND) VALUES (?, ?, ?, ?, ?)",
              {QString::number(cell.id.toInt() + shift), report, cell.row, cell.col, QString(cell.kind)});
  }
  for (const auto& [cell, base, mode] : {std::tuple{10, "B10", "1"}, std::tuple{11, "B11", "2"}}) {
    if (report == "H001") break;  // the fixture's units come with H001's items
    test::Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES (?, ?, ?, ?)",
              {report, QString::number(cell + shift), base, mode});
  }
  test::Sql(db,
            "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, FPZ_YEAR, "
            "FPZ_MON, FPZ_DAY, FPZ_USED) VALUES (?, '1', ?, ?, '0101', 100, '抵销', '1', 2004, 3, 5, 0)",
            {QStringLiteral("04030%1").arg(shift), report, QString::number(10 + shift)});
}

// The figures "合并" gives either report: the fixture's, with the report's own cell ids.
QString ExpectedCsv(int shift) {
  QString csv = "row,col,cell_id,kind,value\n";
  for (const auto& [row, id, kind, value] :
       {std::tuple{2, 10, "C", "2334.5"}, {3, 11, "C", "300"}, {4, 12, "B", "2634.5"}, {5, 13, "B", "1"},
        {6, 14, "D", ""}, {7, 15, "B", "0"}})
    csv += QStringLiteral("%1,2,%2,%3,%4\n").arg(row).arg(id + shift).arg(kind, value);
  return csv;
}

class LargeFramesTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddUnitsAndItems(db());
    test::AddBase(db(), "0101", "B10", 2004, 3, 0, 1234.5);
    test::AddBase(db(), "0102", "B10", 2004, 3, 0, 1000);
    test::AddBase(db(), "0102", "B11", 2004, 3, 0, 300);
    AddLargeReport(db(), "H001", 0);
    AddLargeReport(db(), "H002", 10);
    WriteHostSettings(database(), scratch_.filePath("KQTYBB.INI"));
  }

  void Start(QProcess& process, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", links_.temp());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{"--ini", scratch_.filePath("KQTYBB.INI")} + args);
  }

  static QStringList Args(const char* command, const QString& report) {
    QStringList args{command, "--report", report, "--unit", "01", "--period", "2004-03", "--format", "csv"};
    if (QLatin1String(command) == "consolidate") args << "--save";
    return args;
  }

  QTemporaryDir scratch_;
  test::PlantedLinks links_{scratch_.path()};
};

TEST_P(LargeFramesTest, TwoReportsOfOneUnitConsolidateAtOnceEachWithItsOwnFrame) {
  constexpr int kRounds = 3;
  const QStringList reports{"H001", "H002"};
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    for (const char* command : {"consolidate", "show"}) {
      SCOPED_TRACE(command);
      QProcess runs[2];
      for (int i = 0; i < 2; ++i) Start(runs[i], Args(command, reports[i]));
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(runs[i].waitForFinished(60000));
        EXPECT_EQ(runs[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(runs[i].exitCode(), 0) << runs[i].readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(runs[i].readAllStandardOutput()), ExpectedCsv(i * 10)) << reports[i].toStdString();
      }
    }
  }
  links_.ExpectUntouched();
}

TEST_P(LargeFramesTest, TwoSavesOfOneReportUnitAndPeriodAtOnceBothSucceed) {
  constexpr int kRounds = 3;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    QProcess runs[2];
    for (QProcess& run : runs) Start(run, Args("consolidate", "H001"));
    for (QProcess& run : runs) {
      ASSERT_TRUE(run.waitForFinished(60000));
      EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
      EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()), ExpectedCsv(0));
    }
    QProcess show;
    Start(show, Args("show", "H001"));
    ASSERT_TRUE(show.waitForFinished(60000));
    EXPECT_EQ(show.exitCode(), 0) << show.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(show.readAllStandardOutput()), ExpectedCsv(0));
  }
  links_.ExpectUntouched();
}

KQ_INSTANTIATE_REPORT_DB_TEST(LargeFramesTest);

}  // namespace
}  // namespace kq
