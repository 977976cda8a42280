// "worksheet" run as a child process of the built host program against a SQLite report
// database named in a settings file, after "consolidate --save".

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <memory>

#include "schema/schema.h"
#include "sheet/f1book.h"
#include "sheet/formats/book_formats.h"
#include "worksheet_fixture.h"

namespace kq {
namespace {

struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

class WorksheetCommandLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "worksheet_command_line_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    const QString path = dir_.filePath("report.db");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      ASSERT_EQ(CreateReportSchema(db), QString());
      test::AddWorksheetReports(db);
      test::AddMarchFigures(db);
      db.close();
    }
    QSqlDatabase::removeDatabase("setup");
    ini_ = dir_.filePath("KQTYBB.INI");
    QFile ini(ini_);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringEncoder("GB18030")("[Data]\nTYPE=sqlite\nDATABASE NAME=" + path + "\n"));
  }

  Outcome Kq(QStringList args) {
    args.prepend(ini_);
    args.prepend("--ini");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
  }

  static std::unique_ptr<QCoreApplication> app_;
  QTemporaryDir dir_;
  QString ini_;
};

std::unique_ptr<QCoreApplication> WorksheetCommandLine::app_;

TEST_F(WorksheetCommandLine, PrintsTheWorksheetAsCsvAndTable) {
  ASSERT_EQ(Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--save"}).exitCode, 0);
  const Outcome csv = Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-03", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  const QStringList lines = csv.out.split(u'\n');
  ASSERT_GE(lines.size(), 12);
  EXPECT_TRUE(lines[0].startsWith("\"合并资产负债表工作底稿\","));
  EXPECT_EQ(lines[3].split(u',').mid(0, 9).join(u','),
            "\"资产\",\"行次\",\"甲公司\",\"乙公司\",\"合计\",\"抵销分录\",,\"少数股东权益\",\"合并数\"");
  EXPECT_EQ(lines[6].split(u',').mid(0, 9).join(u','), "\"货币资金\",1,100.25,200.5,300.75,30,10,,320.75");

  const Outcome table = Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-03"});
  ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
  EXPECT_TRUE(table.out.startsWith("合并报表编号： [ H001 ]"));
  EXPECT_TRUE(table.out.contains("320.75"));
}

TEST_F(WorksheetCommandLine, WritesOneSheetPerPeriod) {
  const QString out = dir_.filePath("底稿.xlsx");
  const Outcome outcome = Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-02..2004-03",
                              "--format", "csv", "--out", out});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  TF1Book book;
  QString error;
  ASSERT_TRUE(ReadBook(out, book, &error)) << error.toStdString();
  ASSERT_EQ(book.NumSheets(), 2);
  EXPECT_EQ(book.sheetName(1), "H001_01_200420");
  EXPECT_EQ(book.sheetName(2), "H001_01_200430");
}

TEST_F(WorksheetCommandLine, RefusalsAndUsage) {
  const Outcome unknown = Kq({"worksheet", "--report", "H001", "--unit", "09", "--period", "2004-03"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err.trimmed(), "合并单位编号不存在, 不能生成合并底稿.");
  EXPECT_EQ(Kq({"worksheet", "--report", "H001", "--unit", "01"}).exitCode, 2);
  EXPECT_EQ(Kq({"worksheet", "--report", "H001", "--unit", "01", "--period", "2004-03", "--format", "xml"}).exitCode,
            2);
}

}  // namespace
}  // namespace kq
