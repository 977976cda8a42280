// HBBB_DEFONE, called through the loaded module: the checks before the definition editor and
// their messages (the console sink prints them to stderr).

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>
#include <optional>

#include "entry/exports.h"
#include "schema/schema.h"
#include "sheet/f1book.h"
#include "sheet/native_file.h"

namespace {

QByteArray Gbk(const QString& text) { return QStringEncoder("GB18030")(text); }

// Everything written to file descriptor 2 while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    file_.open();
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(file_.handle(), 2);
  }
  QString finish() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    file_.seek(0);
    return QString::fromUtf8(file_.readAll());
  }

 private:
  QTemporaryFile file_;
  int saved_ = -1;
};

// A report database named by a KQTYBB.INI that the module is pointed at before it starts.
// Consolidated reports: "0001" with a sound frame, "0002" with a damaged one, "0003" without.
class DefineReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "define_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
    dir_ = std::make_unique<QTemporaryDir>();
    const QString dbPath = dir_->filePath("report.db");
    CreateDatabase(dbPath);
    const QString iniPath = dir_->filePath("KQTYBB.INI");
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(Gbk("[Data]\nTYPE=SQLITE\nDATABASE NAME=" + dbPath + "\n"));
    ini.close();
    qputenv("KQTYBB_INI", QFile::encodeName(iniPath));
    module_ = dlopen(KQ_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    defone_ = reinterpret_cast<kq::entry::ThreeTextExport>(dlsym(module_, "HBBB_DEFONE"));
    ASSERT_NE(defone_, nullptr);
  }

  static void TearDownTestSuite() {
    if (module_ != nullptr) dlclose(module_);
    qunsetenv("KQTYBB_INI");
    dir_.reset();
    app_.reset();
  }

  static void CreateDatabase(const QString& path) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      ASSERT_EQ(kq::CreateReportSchema(db), QString());
      const QByteArray sound = kq::WriteNativeImage(kq::TF1Book());
      QByteArray damaged = sound;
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

  static QString CallDefine(const char* number) {
    StderrCapture capture;
    defone_("", number, nullptr);
    return capture.finish();
  }

  static inline std::unique_ptr<QCoreApplication> app_;
  static inline std::unique_ptr<QTemporaryDir> dir_;
  static inline void* module_ = nullptr;
  static inline kq::entry::ThreeTextExport defone_ = nullptr;
};

struct RefusedCase {
  const char* label;
  std::optional<QByteArray> number;  // std::nullopt: a null pointer
  QString message;
};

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
    const QString output = CallDefine(c.number ? c.number->constData() : nullptr);
    EXPECT_EQ(output.count(c.message), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("提示:"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("合并报表定义"))) << "the editor step was reached";
  }
}

TEST_F(DefineReport, SoundReportGoesOnToTheEditor) {
  const QString output = CallDefine("0001");
  EXPECT_FALSE(output.contains(QStringLiteral("不存在"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("已损坏"))) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("无法打开报表数据库"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("合并报表定义"))) << output.toStdString();
}

}  // namespace
