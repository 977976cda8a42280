// The item list of the items command on the demo group, and the command run as the built host
// program: items with their cells, descriptions and modes, as a table and as CSV.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "cli/text_table.h"
#include "commands/item_list.h"
#include "demo/demo_group.h"
#include "item_fixture.h"
#include "items/item_context.h"
#include "items/item_rows.h"
#include "report_db.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// Every test gets a fresh SQLite scratch database holding the demo group. The fixture keeps the
// item count from the demo summary, which both tests compare against.
class ItemListTest : public ::testing::Test {
 protected:
  // One QCoreApplication serves the whole suite. Its argc and argv are static because
  // QCoreApplication keeps referring to them for as long as it lives.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "item_list_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  // Resetting here destroys the application only after the suite's last test has finished.
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
    items_ = summary.items;
  }
  QSqlDatabase db() const { return database_->db(); }

  static std::unique_ptr<QCoreApplication> app_;
  std::unique_ptr<ScratchReportDatabase> database_;
  int items_ = 0;
};

std::unique_ptr<QCoreApplication> ItemListTest::app_;

TEST_F(ItemListTest, ListsEveryItemWithItsCellsDescriptionsAndMode) {
  // Dereferencing without a check relies on the demo group having created report H001.
  const ItemContext context = *ReadItemContext(db(), "H001");
  Workbook frame, baseFrame;
  ASSERT_EQ(LoadStoredFrame(db(), frame, "H001", ReportSide::Consolidated), FrameLoad::Loaded);
  ASSERT_EQ(LoadStoredFrame(db(), baseFrame, "0001", ReportSide::Base), FrameLoad::Loaded);
  // ItemScope::All returns plain and elimination items alike, so the row count must equal the
  // demo's item count.
  const std::vector<ItemRow> rows = *ReadItemRows(db(), context, ItemScope::All, frame, baseFrame);
  ASSERT_EQ(static_cast<int>(rows.size()), items_);

  const QStringList csv = commands::ItemCsvText(rows).split(u'\n', Qt::SkipEmptyParts);
  // One more line than there are items, for the header.
  ASSERT_EQ(csv.size(), items_ + 1);
  EXPECT_EQ(csv[0], "合并单元,合并项目名称,对应单元,对应单元项目,抵消方式");
  // The first item is a plain one: its mode field is empty, which leaves the trailing comma.
  EXPECT_EQ(csv[1], "C5,[货币资金][期末余额],C5,[货币资金][期末余额],");
  EXPECT_TRUE(csv.contains("F6,[应付账款][期末余额],F6,[应付账款][期末余额],加贷减借"));
  EXPECT_TRUE(csv.contains("C6,[应收账款][期末余额],C6,[应收账款][期末余额],加借减贷"));

  // The table lines its columns up: every mode starts where the header's does (Chinese
  // characters taking two columns).
  const QStringList table = commands::ItemTableText(rows).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(table.size(), items_ + 1);
  // The display width of the text before an index is measured, so each Chinese character counts as
  // two columns.
  const auto displayColumn = [](const QString& line, qsizetype index) { return cli::DisplayWidth(line.left(index)); };
  const int modeColumn = displayColumn(table[0], table[0].indexOf("抵消方式"));
  int eliminations = 0;
  for (const QString& line : table) {
    // Only lines ending in one of the two mode texts are checked; plain items carry no mode text.
    const qsizetype mode = line.indexOf(QRegularExpression("加(借减贷|贷减借)$"));
    if (mode < 0) continue;
    ++eliminations;
    EXPECT_EQ(displayColumn(line, mode), modeColumn) << line.toStdString();
  }
  // The number of checked lines must equal H001's items with FITEM_DXFS other than '0', so no
  // elimination row can slip past the pattern.
  EXPECT_EQ(eliminations, test::Count(db(), "SELECT COUNT(*) FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND FITEM_DXFS <> '0'"));
  EXPECT_GT(eliminations, 0);
}

#ifdef KQ_KQTYBB_PATH
// This test is built only when the build supplies the program's path. It writes an INI in GB18030
// that points the program at the scratch database, then runs it as a separate process.
TEST_F(ItemListTest, CommandPrintsTheListOrRefuses) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("KQTYBB.INI");
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringEncoder("GB18030")("[Data]\nTYPE=sqlite\nDATABASE NAME=" + database_->databaseName() + "\n"));
  file.close();
  const auto run = [&](const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{"--ini", ini} + args);
    // Each run is given up to 60000 ms to finish.
    EXPECT_TRUE(process.waitForFinished(60000));
    return std::make_tuple(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                           QString::fromUtf8(process.readAllStandardError()));
  };
  const auto [code, out, err] = run({"items", "--report", "H001", "--format", "csv"});
  ASSERT_EQ(code, 0) << err.toStdString();
  // The header plus one newline-terminated line per item.
  EXPECT_EQ(out.count(u'\n'), items_ + 1);
  EXPECT_TRUE(out.startsWith("合并单元,合并项目名称,对应单元,对应单元项目,抵消方式\nC5,"));

  const struct {
    QStringList args;
    int code;
    QString err;
  } refusals[] = {{{"items", "--report", "H404"}, 2, "报表[ H404 ]不存在.\n"},
                  {{"items"}, 2,
                   "kqtybb items: missing option --report\n"
                   "usage: kqtybb [--ini PATH] items --report R [--format table|csv]\n"},
                  {{"items", "--report", "H001", "--format", "xml"}, 2,
                   "kqtybb items: invalid --format \"xml\" (use table or csv)\n"
                   "usage: kqtybb [--ini PATH] items --report R [--format table|csv]\n"}};
  // Every refusal exits with code 2, prints its message and usage on stderr, and writes nothing to
  // stdout.
  for (const auto& entry : refusals) {
    const auto [refusedCode, refusedOut, refusedErr] = run(entry.args);
    EXPECT_EQ(refusedCode, entry.code) << entry.args.join(' ').toStdString();
    EXPECT_EQ(refusedErr, entry.err);
    EXPECT_TRUE(refusedOut.isEmpty());
  }
}
#endif

}  // namespace
}  // namespace kq
