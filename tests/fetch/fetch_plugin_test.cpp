// Outside dictionaries served by the sample plugin (tests/fetch/sample_plugin): loaded from the
// plugin directory only, never through a code that is not a plain name, and never from
// another place; in process through the engine, and through the host's fetch command.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "dictionary_fixture.h"
#include "env/settings.h"
#include "fetch/external_library.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_executor.h"
#include "fetch/fetch_explainer.h"
#include "fetch/value_list.h"
#include "fetch/wizard_editors.h"
#include "qstring_printer.h"

namespace kq {
namespace {

const QString kLoadFailed = QString::fromUtf16(kPluginLoadFailed);
const QString kPluginDir = QStringLiteral(KQ_SAMPLE_PLUGIN_DIR);
const QString kElsewhereDir = QStringLiteral(KQ_SAMPLE_ELSEWHERE_DIR);

class FetchPluginTest : public test::DictionaryDbTest {
 protected:
  void SetUp() override {
    DictionaryDbTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(directory.isValid());
    AddLedgerDictionary();
    for (const auto& [dict, database] : {std::pair{"SAMPLE", "SP01"}, {"NOINIT", "NI01"}, {"STRAY", "ST01"},
                                         {"SAMPLE/..", "BAD01"}}) {
      Insert("TQSDICT", "FDICT_CODE,FDICT_MODE,FDICT_DESC", {dict, "1", "样本字典"});
      Insert("TQSDB", "FDB_CODE,FDB_DESC,FDB_RDB,FDB_PTYPE,FDICT_CODE,FDB_PATH",
             {database, "样本账套", "P", "2", dict, QStringLiteral("'%1/sample.db'").arg(directory.path())});
    }
    Insert("TQSFUNC", "FDICT_CODE,FSRC_CODE,FSRC_KIND,FSRC_DESC", {"SAMPLE", "YE", "01", "余额"});
    Insert("TQSFUNC", "FDICT_CODE,FSRC_CODE,FSRC_KIND,FSRC_DESC", {"SAMPLE", "MC", "02", "科目名称"});
    Insert("TQSPARAM", "FDICT_CODE,FPARA_NAME,FPARA_DESC,FPARA_DATATYPE,FPARA_KIND,FPARA_STAEND,FPARA_VARS",
           {"SAMPLE", "KMDM", "科目代码", "S", 0, "0", ""});
    {
      QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kq_sample_source"));
      source.setDatabaseName(directory.filePath(QStringLiteral("sample.db")));
      ASSERT_TRUE(source.open());
      QSqlQuery query(source);
      ASSERT_TRUE(query.exec(QStringLiteral("create table sample_km (kmdm varchar(20), kmmc varchar(40))")));
      ASSERT_TRUE(query.exec(
          QStringLiteral("insert into sample_km values ('1001', '库存现金'), ('1002', '银行存款'), ('100201', '工行')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kq_sample_source"));
    WriteSettings(QStringLiteral("PLUGIN DIRECTORY=") + kPluginDir + u'\n');
    OverrideSettingsFile(ini);
    log = directory.filePath(QStringLiteral("plugin.log"));
    qputenv("KQ_SAMPLE_PLUGIN_LOG", QFile::encodeName(log));
  }

  void TearDown() override {
    qunsetenv("KQ_SAMPLE_PLUGIN_LOG");
    OverrideSettingsFile(QString());
    DictionaryDbTest::TearDown();
  }

  void WriteSettings(const QString& directories) {
    ini = directory.filePath(QStringLiteral("KQTYBB.INI"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringEncoder("GB18030")(QStringLiteral("[Data]\nTYPE=sqlite\nDATABASE NAME=") +
                                         database().databaseName() + QStringLiteral("\n[目录]\n") + directories));
  }

  QString Log() const {
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // The value, or the failure, of one fetch in March 2002.
  static FetchOutcome Fetch(FetchEngine& engine, const QString& expression) {
    engine.SetMonthRange(2002, 3, 3);
    const int built = engine.BuildFetch(expression);
    if (built == kFetchFailed) return {{}, engine.LastFailure()};
    EXPECT_EQ(built, kFetchExternal) << expression.toStdString();
    return RunFetch(engine);
  }

  QTemporaryDir directory;
  QString ini;
  QString log;
};

TEST_P(FetchPluginTest, FetchesFiguresAndTextsThroughThePlugin) {
  const struct {
    const char* expression;
    QVariant value;
    const char* error;  // a part of the failure, when the fetch must fail
  } cases[] = {
      {"SP01.YE(1001,BN)", 1234.5, ""},
      {"SP01.YE(1002,BN)", -20.25, ""},
      {"SP01.MC(1002,BN)", QStringLiteral("银行存款"), ""},
      {"SP01.QJ(,BN)", QStringLiteral("2002.3.1~2002.3.31"), ""},  // the period in force reaches it
      {"SP01.YE(9999,BN)", {}, "no account 9999"},               // the plugin's own failure
      {"SP01.XX(1001,BN)", {}, "F_XX"},                          // a source it does not serve
  };
  FetchEngine engine;
  for (const auto& c : cases) {
    const FetchOutcome outcome = Fetch(engine, QString::fromUtf8(c.expression));
    EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.error))) << c.expression << ": " << outcome.error.toStdString();
    EXPECT_EQ(outcome.error.isEmpty(), QByteArray(c.error).isEmpty()) << c.expression << ": " << outcome.error.toStdString();
    EXPECT_EQ(outcome.value, c.value) << c.expression;
  }
}

TEST_P(FetchPluginTest, LoadsOncePerEngineAndReleasesItWhenTheEngineGoes) {
  {
    FetchEngine engine;
    EXPECT_EQ(Fetch(engine, QStringLiteral("SP01.YE(1001,BN)")).value, 1234.5);
    EXPECT_EQ(Fetch(engine, QStringLiteral("SP01.YE(1002,BN)")).value, -20.25);
    EXPECT_EQ(Log(), "ini\n");
  }
  EXPECT_EQ(Log(), "ini\nfree\n");
}

TEST_P(FetchPluginTest, MissingLibraryOrExportGivesTheLoadMessage) {
  FetchEngine engine;
  for (const char* expression : {"EX01.JE(1001,BN)", "NI01.YE(1001,BN)", "ST01.YE(1001,BN)", "BAD01.YE(1001,BN)",
                                 "SP01.XX(1001,BN)"}) {
    const FetchOutcome outcome = Fetch(engine, QString::fromUtf8(expression));
    EXPECT_TRUE(outcome.error.startsWith(kLoadFailed)) << expression << ": " << outcome.error.toStdString();
    EXPECT_FALSE(outcome.value.isValid()) << expression;
  }
}

// A code that is not a plain name is refused before a file name is built from it: here the
// path it would give reaches a working copy of the sample outside the plugin directory.
TEST_P(FetchPluginTest, RefusesCodesThatAreNotPlainNames) {
  const QString plugins = directory.filePath(QStringLiteral("plugins"));
  ASSERT_TRUE(QDir().mkpath(plugins + QStringLiteral("/libEX_evil")));
  const QString sample = kPluginDir + QStringLiteral("/libEX_SAMPLE.so");
  ASSERT_TRUE(QFile::copy(sample, directory.filePath(QStringLiteral("outside.so"))));
  ASSERT_TRUE(QFile::copy(sample, plugins + QStringLiteral("/libEX_outside.so")));
  for (const char* code : {"evil/../../outside", "..", "../plugins/libEX_outside", "out side", "样本", "outside.so",
                           "", "outside\n", "/tmp/outside"}) {
    const auto library = ExternalLibrary::Load(plugins, QString::fromUtf8(code));
    EXPECT_FALSE(library) << code;
    EXPECT_TRUE(library.error().startsWith(kLoadFailed)) << code << ": " << library.error().toStdString();
    EXPECT_FALSE(IsPluginCode(QString::fromUtf8(code))) << code;
  }
  EXPECT_EQ(Log(), "");
  // The same directory serves a plain code: the refusals above are not the setup's doing.
  EXPECT_TRUE(ExternalLibrary::Load(plugins, QStringLiteral("outside")));
  EXPECT_EQ(Log(), "ini\nfree\n");
}

TEST_P(FetchPluginTest, WithoutAPluginDirectoryNothingLoads) {
  WriteSettings(QStringLiteral("PLUGIN DIRECTORY=") + directory.filePath(QStringLiteral("none")) + u'\n');
  FetchEngine engine;
  EXPECT_TRUE(Fetch(engine, QStringLiteral("SP01.YE(1001,BN)")).error.startsWith(kLoadFailed));
  EXPECT_EQ(Log(), "");
}

TEST_P(FetchPluginTest, ArgumentEntriesValueListsAndExplanationsComeFromThePlugin) {
  FetchEngine engine;
  engine.SetCurrentDB(QStringLiteral("SP01"));
  QStringList entries;
  EXPECT_EQ(engine.GetDllParamValues(QStringLiteral("YE"), entries), u'N');
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(EntryValue(entries[0], QStringLiteral("desc")), "科目代码");
  EXPECT_EQ(engine.GetDllParamValues(QStringLiteral("NONE"), entries), u' ');
  EXPECT_TRUE(entries.isEmpty());
  EXPECT_TRUE(engine.SourceDeliversText(QStringLiteral("MC")));
  EXPECT_FALSE(engine.SourceDeliversText(QStringLiteral("YE")));

  engine.GetDllParamValues(QStringLiteral("YE"), entries);
  const std::vector<EditorSpec> editors = ExternalEditors(entries, QStringLiteral("Y"));
  ASSERT_EQ(editors.size(), 2u);
  EXPECT_EQ(editors[0].name, "KMDM");
  EXPECT_EQ(editors[0].kind, EditorKind::List);
  EXPECT_EQ(editors[1].name, "STAYEAR");
  EXPECT_EQ(editors[1].caption, "年度");
  EXPECT_EQ(editors[1].kind, EditorKind::Year);
  EXPECT_EQ(editors[1].initial, "本年");

  const Result<ValueListRows> list = ReadValueList(engine, QStringLiteral("SP01"), QStringLiteral("KMDM"));
  ASSERT_TRUE(list) << list.error().toStdString();
  EXPECT_EQ(list->titles, (QStringList{QStringLiteral("科目代码"), QStringLiteral("说明")}));
  ASSERT_EQ(list->rows.size(), 3u);
  EXPECT_EQ(list->rows[1], (QStringList{QStringLiteral("1002"), QStringLiteral("银行存款")}));
  FetchValueList sixLong = engine.OpenValueList(QStringLiteral("SP01"), QStringLiteral("KMDM"), 6);
  ASSERT_TRUE(sixLong.query.next());
  EXPECT_EQ(sixLong.query.value(0).toString(), "100201");
  EXPECT_FALSE(sixLong.query.next());
  // A parameter the plugin has no "D_" export for gives the placeholder list.
  EXPECT_FALSE(ReadValueList(engine, QStringLiteral("SP01"), QStringLiteral("BMDM")));

  EXPECT_EQ(ExplainFetch(QStringLiteral("SP01.ye(1001,BN)")), "样本账套.余额(科目代码=1001,年度=本年)");
  // A source the plugin lists no entries for.
  EXPECT_EQ(ExplainFetch(QStringLiteral("SP01.QJ(BN)")), "样本账套.未找到该来源(未找到该来源参数表)");
  FetchExplainer explainer;
  QString kinds;
  ASSERT_TRUE(explainer.Explain(QStringLiteral("SP01.MC(1001,QN)"), kinds, true));
  EXPECT_EQ(explainer.Description(), "(科目代码=1001,年度=去年)");
  EXPECT_EQ(kinds, "0\n2");
}

// The host program as a child process: its fetch command prints the plugin's figures, and a
// library of the right name in the current directory or on LD_LIBRARY_PATH is never loaded.
TEST_P(FetchPluginTest, TheFetchCommandLoadsFromThePluginDirectoryOnly) {
  const auto run = [&](const QString& expression, const QString& elsewhere) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!elsewhere.isEmpty()) {
      environment.insert(QStringLiteral("LD_LIBRARY_PATH"), elsewhere);
      process.setWorkingDirectory(elsewhere);
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KQ_KQTYBB_PATH),
                  QStringList{"--ini", ini, "fetch", "--period", "2002-03-01", expression});
    EXPECT_TRUE(process.waitForFinished(60000));
    return std::tuple{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                      QString::fromUtf8(process.readAllStandardError())};
  };
  auto [code, out, err] = run(QStringLiteral("SP01.YE(1001,BN)"), {});
  EXPECT_EQ(code, 0) << err.toStdString();
  EXPECT_EQ(out, "1234.5");
  std::tie(code, out, err) = run(QStringLiteral("SP01.MC(1001,BN)"), {});
  EXPECT_EQ(out, "库存现金") << err.toStdString();
  std::tie(code, out, err) = run(QStringLiteral("ST01.YE(1001,BN)"), kElsewhereDir);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(err.contains(kLoadFailed)) << err.toStdString();
  // Without the setting the default directory (beside the host) holds no plugins: the sample
  // is not found in the current directory or on LD_LIBRARY_PATH either.
  WriteSettings({});
  std::tie(code, out, err) = run(QStringLiteral("SP01.YE(1001,BN)"), kPluginDir);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(err.contains(kLoadFailed)) << err.toStdString();
  EXPECT_EQ(Log(), "ini\nfree\nini\nfree\n");  // the two runs that found it
}

INSTANTIATE_TEST_SUITE_P(Sqlite, FetchPluginTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace kq
