// HBBB_DEFONE, called through the loaded module: the checks before the definition editor and
// their messages (the console sink prints them to stderr).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "entry/exports.h"
#include "module_harness.h"
#include "schema/schema.h"
#include "sheet/workbook.h"
#include "sheet/native_file.h"

namespace {

using kq::test::Gbk;

// A report database named by a KQTYBB.INI that the module is pointed at before it starts.
// Consolidated reports: "0001" with a sound frame, "0002" with a damaged one, "0003" without.
class DefineReport : public ::testing::Test {
 protected:
  // argc and argv are static because QCoreApplication keeps references to them for its whole life.
  // The INI is written before the module is loaded, so the module starts already pointed at this
  // database.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "define_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
    dir_ = std::make_unique<QTemporaryDir>();
    const QString dbPath = dir_->filePath("report.db");
    CreateDatabase(dbPath);
    kq::test::UseSqliteSettings(dir_->filePath("KQTYBB.INI"), dbPath);
    module_ = std::make_unique<kq::test::LoadedModule>();
    defone_ = module_->function<kq::entry::ThreeTextExport>("HBBB_DEFONE");
    ASSERT_NE(defone_, nullptr);
  }

  // The module is unloaded first, then KQTYBB_INI is unset, then the temporary directory and last
  // the application.
  static void TearDownTestSuite() {
    module_.reset();
    qunsetenv("KQTYBB_INI");
    dir_.reset();
    app_.reset();
  }

  // The inner scope destroys the connection handle before removeDatabase, which Qt needs so the
  // connection is not still in use.
  static void CreateDatabase(const QString& path) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      ASSERT_EQ(kq::CreateReportSchema(db).error(), QString());
      const QByteArray sound = kq::WriteNativeImage(kq::Workbook());
      QByteArray damaged = sound;
      // Flipping the last byte with XOR 0x55 makes a damaged copy of a valid image; report 0003
      // stores a null byte array as its frame.
      damaged[damaged.size() - 1] = static_cast<char>(damaged.back() ^ 0x55);
      const std::pair<const char*, QVariant> reports[] = {
          {"0001", sound}, {"0002", damaged}, {"0003", QVariant(QMetaType::fromType<QByteArray>())}};
      QSqlQuery insert(db);
      for (const auto& [number, frame] : reports) {
        insert.prepare("INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_FRAME) "
                       "VALUES (?, '0001', 'Consolidated', '01', 'Y', ?)");
        insert.addBindValue(QString::fromLatin1(number));
        insert.addBindValue(frame);
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
      }
    }
    QSqlDatabase::removeDatabase("setup");
  }

  // Everything the console sink prints to stderr during the call is captured and returned as the
  // output.
  static QString CallDefine(const char* number) {
    kq::test::StderrCapture capture;
    defone_("", number, nullptr);
    return capture.finish();
  }

  static inline std::unique_ptr<QCoreApplication> app_;
  static inline std::unique_ptr<QTemporaryDir> dir_;
  static inline std::unique_ptr<kq::test::LoadedModule> module_;
  static inline kq::entry::ThreeTextExport defone_ = nullptr;
};

struct RefusedCase {
  const char* label;
  std::optional<QByteArray> number;  // std::nullopt: a null pointer
  QString message;
};

// Each refusal must print its message exactly once with the 提示: caption and must not reach the
// editor. A null or empty number gets the generic message, while a GBK-encoded number is shown
// decoded in its message.
TEST_F(DefineReport, RefusesMissingOrDamagedReports) {
  const RefusedCase cases[] = {
      {"null number", std::nullopt, QStringLiteral("该报表不存在.   ")},
      {"empty number", QByteArray(""), QStringLiteral("该报表不存在.   ")},
      {"unknown number", QByteArray("9999"), QStringLiteral("报表[ 9999 ]不存在.   ")},
      {"GBK number", Gbk(QStringLiteral("合并")), QStringLiteral("报表[ 合并 ]不存在.   ")},
      {"damaged frame", QByteArray("0002"), QStringLiteral("报表[ 0002 ]已损坏.   ")},
      {"no frame", QByteArray("0003"), QStringLiteral("报表[ 0003 ]已损坏.   ")},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.label);
    // nullopt passes a null pointer, not an empty string.
    const QString output = CallDefine(c.number ? c.number->constData() : nullptr);
    EXPECT_EQ(output.count(c.message), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("提示:"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("合并报表定义"))) << "the editor step was reached";
  }
}

// A sound frame passes every check, so neither refusal nor the database error appears and the
// editor's 合并报表定义 text is printed.
TEST_F(DefineReport, SoundReportGoesOnToTheEditor) {
  const QString output = CallDefine("0001");
  EXPECT_FALSE(output.contains(QStringLiteral("不存在"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("已损坏"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("无法打开报表数据库"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("合并报表定义"))) << output.toStdString();
}

}  // namespace
