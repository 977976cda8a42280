/*
 * Checks how the module reads KQTYBB.INI. It covers the file's location, Windows-style parsing of
 * keys and values, and folding the old [连接] section into [Data] on each read. It also covers the
 * GBK or UTF-8 encoding that is kept on write-back, the scrambling of passwords, and directory
 * settings, including a temp directory that must belong to the user. The file path and the
 * database type are global state, so SetUp points the settings at a fresh temporary file, and
 * TearDown resets both for the tests that follow.
 */
#include "env/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>

#include "env/database.h"

namespace kq {
namespace {

QByteArray Gbk(const QString& text) {
  // GB18030 includes GBK, so the text these tests use encodes to the same bytes as in GBK.
  QStringEncoder encoder("GB18030");
  return encoder(text);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Every SettingsTest reads and writes only its own temporary INI file.
    OverrideSettingsFile(iniPath());
  }
  void TearDown() override {
    OverrideSettingsFile(QString());
    // Reset here because some tests set the type, and the type changes how DATABASE NAME is read.
    SetDatabaseType(QString());
  }

  QString iniPath() const { return dir_.filePath(QStringLiteral("KQTYBB.INI")); }
  QString path(const QString& name) const { return dir_.filePath(name); }

  void writeIni(const QString& text) const {
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written as GBK, the encoding the reader falls back to when the bytes are not taken as UTF-8.
    file.write(Gbk(text));
  }
  QByteArray iniBytes() const {
    QFile file(iniPath());
    // Returns empty bytes when the file is missing, so a test can tell that nothing was written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

TEST_F(SettingsTest, OverriddenFileIsTheSettingsFileAndDefaultLivesBesideTheProgram) {
  EXPECT_EQ(SettingsFilePath(), iniPath());
  OverrideSettingsFile(QString());
  // Clearing the override falls back to KQTYBB.INI in HostDirectory; the env_tests check shows
  // that HostDirectory is the running program's own directory.
  EXPECT_EQ(SettingsFilePath(), HostDirectory() + QStringLiteral("/KQTYBB.INI"));
  EXPECT_TRUE(QFileInfo::exists(HostDirectory() + QStringLiteral("/env_tests")));
}

TEST_F(SettingsTest, MissingFileGivesNoSettingsAtAll) {
  EXPECT_EQ(ReadSetting(QStringLiteral("TYPE")), std::nullopt);
  EXPECT_EQ(ReadUserName(), std::nullopt);
  EXPECT_FALSE(ReadConnectionSettings().has_value());
  // Even the default is not given when the settings file is missing.
  EXPECT_EQ(ReadDirectorySetting(QStringLiteral("TEMPDIR"), dir_.path()), QString());
  EXPECT_EQ(TempDirectory(), QString());
  // Reading never creates the file.
  EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

// The old connection section is folded into "Data" on every read, its values winning; the
// file stays GBK, its other lines stay as they were.
TEST_F(SettingsTest, OldConnectionSectionMigratesIntoData) {
  struct Case {
    const char* name;
    QString before;
    QString after;
  };
  const Case cases[] = {
      {"both sections",
       QStringLiteral("; 报表系统\r\n[Data]\r\nTYPE=MSSQL\r\nSERVER NAME=旧服务器\r\n\r\n[目录]\r\nTEMPDIR=C:\\临时\r\n"
                      "[连接]\r\nSERVER NAME=新服务器\r\nUSER NAME=sa\r\n"),
       QStringLiteral("; 报表系统\r\n[Data]\r\nTYPE=MSSQL\r\nSERVER NAME=新服务器\r\nUSER NAME=sa\r\n\r\n"
                      "[目录]\r\nTEMPDIR=C:\\临时\r\n")},
      {"only the old section, names in other case",
       QStringLiteral("[用户]\nUSERNAME=张三\n[连接]\nserver name=新服务器\nTYPE=MSSQL\n"),
       QStringLiteral("[用户]\nUSERNAME=张三\n[Data]\nserver name=新服务器\nTYPE=MSSQL\n")},
      {"data section in lower case",
       QStringLiteral("[data]\r\nServer Name=旧服务器\r\nTYPE=MSSQL\r\n[连接]\r\nSERVER NAME=新服务器\r\n"),
       QStringLiteral("[data]\r\nServer Name=新服务器\r\nTYPE=MSSQL\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeIni(c.before);
    // Reading triggers the migration, so the old section's value wins over the [Data] one here.
    EXPECT_EQ(ReadSetting(QStringLiteral("SERVER NAME")), QStringLiteral("新服务器"));
    EXPECT_EQ(ReadSetting(QStringLiteral("TYPE")), QStringLiteral("MSSQL"));
    // Checks the whole file: the old section is removed, lines in other sections are kept as they
    // were, and the line endings are unchanged.
    EXPECT_EQ(iniBytes(), Gbk(c.after));
  }
}

TEST_F(SettingsTest, ConnectionSettingsAreReadAsStoredWithoutMigration) {
  const QString text = QStringLiteral("[Data]\r\nDATABASE NAME=账套\r\nUSER NAME=kq\r\n[连接]\r\nSERVER NAME=新\r\n");
  writeIni(text);
  SetDatabaseType(QStringLiteral("ORACLE"));
  const std::optional<ConnectionSettings> settings = ReadConnectionSettings();
  ASSERT_TRUE(settings.has_value());
  // The SERVER NAME in the old section is not folded in, and the bytes on disk stay the same, so
  // this path only reads.
  EXPECT_EQ(settings->serverName, QString());
  EXPECT_EQ(settings->databaseName, QStringLiteral("账套"));
  EXPECT_EQ(settings->userName, QStringLiteral("kq"));
  EXPECT_EQ(iniBytes(), Gbk(text));
}

TEST_F(SettingsTest, ValuesAreReadAsWindowsReadsThem) {
  struct Case {
    const char* name;
    QString file;
    QString key;
    QString expected;
  };
  const Case cases[] = {
      {"names without regard to case", QStringLiteral("[dAtA]\r\nserver NAME=srv\r\n"), QStringLiteral("Server Name"),
       QStringLiteral("srv")},
      {"backslashes literal", QStringLiteral("[Data]\r\nSERVER NAME=\\\\host\\sql\\n\r\n"),
       QStringLiteral("SERVER NAME"), QStringLiteral("\\\\host\\sql\\n")},
      {"blanks around name and value trimmed", QStringLiteral("[ Data ]\r\n\t SERVER NAME \t=  a b \t\r\n"),
       QStringLiteral("SERVER NAME"), QStringLiteral("a b")},
      {"enclosing quotes dropped", QStringLiteral("[Data]\r\nSERVER NAME=\" x \"\r\n"), QStringLiteral("SERVER NAME"),
       QStringLiteral(" x ")},
      {"first of duplicate keys", QStringLiteral("[Data]\r\nTYPE=A\r\nTYPE=B\r\n"), QStringLiteral("TYPE"),
       QStringLiteral("A")},
      {"GBK value", QStringLiteral("[Data]\r\nUSER NAME=会计主管\r\n"), QStringLiteral("USER NAME"),
       QStringLiteral("会计主管")},
      {"missing key is empty", QStringLiteral("[Data]\r\nTYPE=MSSQL\r\n"), QStringLiteral("USER NAME"), QString()},
      {"key of another section not seen", QStringLiteral("[Other]\r\nTYPE=X\r\n"), QStringLiteral("TYPE"),
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeIni(c.file);
    const std::optional<QString> value = ReadSetting(c.key);
    // A key missing from the file still gives a value, the empty string, when the file itself
    // exists.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected);
  }
}

TEST_F(SettingsTest, OracleDatabaseNameIsTheUserName) {
  writeIni(QStringLiteral("[Data]\r\nDATABASE NAME=ORCL\r\nUSER NAME=KQBBDATA\r\n"));
  struct Case {
    QString type;
    QString key;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("ORACLE"), QStringLiteral("DATABASE NAME"), QStringLiteral("KQBBDATA")},
      {QStringLiteral("ORACLE"), QStringLiteral("database name"), QStringLiteral("ORCL")},
      {QStringLiteral("MSSQL"), QStringLiteral("DATABASE NAME"), QStringLiteral("ORCL")},
      {QString(), QStringLiteral("DATABASE NAME"), QStringLiteral("ORCL")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.toStdString() + " " + c.key.toStdString());
    SetDatabaseType(c.type);
    EXPECT_EQ(ReadSetting(c.key), c.expected);
  }
}

TEST_F(SettingsTest, PasswordsAreUnscrambled) {
  // "ab" with the default offset: 0x61 ^ (1 + 0x5A), 0x62 ^ (2 + 0x5A).
  struct Case {
    const char* name;
    QString stored;
    int offset;
    QString expected;
  };
  const Case cases[] = {
      {"hex pairs", QStringLiteral("3A3E"), kDefaultPasswordOffset, QStringLiteral("ab")},
      {"lower-case digits", QStringLiteral("3a3e"), kDefaultPasswordOffset, QStringLiteral("ab")},
      {"odd length ignores the last character", QStringLiteral("3A3E7"), kDefaultPasswordOffset, QStringLiteral("ab")},
      {"empty", QString(), kDefaultPasswordOffset, QString()},
      {"single character", QStringLiteral("3"), kDefaultPasswordOffset, QString()},
      {"offset zero", QStringLiteral("6063"), 0, QStringLiteral("aa")},
      {"offset wraps at 256", QStringLiteral("6063"), 256, QStringLiteral("aa")},
      {"other characters count their code minus 55", QStringLiteral("G0"), kDefaultPasswordOffset,
       QStringLiteral("[")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnscramblePassword(c.stored, c.offset), c.expected);
  }
}

TEST_F(SettingsTest, ScrambledPasswordsRoundTripThroughTheFile) {
  const QString password = QStringLiteral("密码 Pa55");
  for (const int offset : {kDefaultPasswordOffset, 0, 17}) {
    SCOPED_TRACE(offset);
    const QString stored = ScramblePassword(password, offset);
    // Two hex digits for each GBK byte, so Chinese characters count two bytes each.
    EXPECT_EQ(stored.size(), 2 * Gbk(password).size());
    const QString offsetLine =
        offset == kDefaultPasswordOffset ? QString() : QStringLiteral("PASSWORD OFFSET=%1\r\n").arg(offset);
    writeIni(QStringLiteral("[Data]\r\n") + offsetLine + QStringLiteral("PASSWORD=") + stored + QStringLiteral("\r\n"));
    // ReadSetting unscrambles PASSWORD for any case of the key, and it uses the offset read from
    // the same section.
    EXPECT_EQ(ReadSetting(QStringLiteral("PASSWORD")), password);
    EXPECT_EQ(ReadSetting(QStringLiteral("password")), password);
    ASSERT_TRUE(ReadConnectionSettings().has_value());
    EXPECT_EQ(ReadConnectionSettings()->password, password);
  }
}

TEST_F(SettingsTest, DirectorySettingsNameExistingDirectoriesOnly) {
  ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("报表临时"))));
  ASSERT_TRUE(QFile(path(QStringLiteral("a file"))).open(QIODevice::WriteOnly));
  struct Case {
    const char* name;
    // The empty value stands for "no line" only in this table; an empty TEMPDIR line is a separate
    // case, tested after the loop.
    QString value;  // empty: no TEMPDIR line
    QString expected;
  };
  const QString defaultDirectory = path(QStringLiteral("default"));
  ASSERT_TRUE(QDir().mkdir(defaultDirectory));
  const Case cases[] = {
      {"absent key gives the default", QString(), defaultDirectory},
      {"existing directory", path(QStringLiteral("报表临时")), path(QStringLiteral("报表临时"))},
      {"missing directory", path(QStringLiteral("gone")), QString()},
      {"a file is not a directory", path(QStringLiteral("a file")), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeIni(c.value.isEmpty() ? QStringLiteral("[目录]\r\n") : QStringLiteral("[目录]\r\nTEMPDIR=") + c.value);
    // A configured path is returned only if it is an existing directory; otherwise the result is
    // empty, not the default.
    EXPECT_EQ(ReadDirectorySetting(QStringLiteral("TEMPDIR"), defaultDirectory), c.expected);
  }
  writeIni(QStringLiteral("[目录]\r\nTEMPDIR=\r\n"));
  // A key that is present but empty does not fall back to the default, unlike a missing key.
  EXPECT_EQ(ReadDirectorySetting(QStringLiteral("TEMPDIR"), defaultDirectory), QString());
}

TEST_F(SettingsTest, TempDirectoryIsCreatedUnderSystemTempUnlessConfigured) {
  const QByteArray savedTmp = qgetenv("TMPDIR");
  // Pointing TMPDIR at the test directory makes QDir::tempPath() resolve there, so KQBBTemp is
  // created inside the test's own directory.
  qputenv("TMPDIR", dir_.path().toLocal8Bit());
  const QString defaultDirectory = QDir::tempPath() + QStringLiteral("/KQBBTemp");
  ASSERT_FALSE(QFileInfo::exists(defaultDirectory));

  writeIni(QStringLiteral("[Data]\r\nTYPE=MSSQL\r\n"));
  EXPECT_EQ(TempDirectory(), defaultDirectory);
  EXPECT_TRUE(DirectoryExists(defaultDirectory));
  const QFile::Permissions groupAndOthers(0x0077);
  // The mask 0x0077 selects the group and other permission bits, and none of them may be set.
  EXPECT_EQ(QFileInfo(defaultDirectory).permissions() & groupAndOthers, QFile::Permissions()) << "created for the user alone";

  ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("mine"))));
  writeIni(QStringLiteral("[目录]\r\nTEMPDIR=") + path(QStringLiteral("mine")) + QStringLiteral("\r\n"));
  EXPECT_EQ(TempDirectory(), path(QStringLiteral("mine")));

  writeIni(QStringLiteral("[目录]\r\nTEMPDIR=") + path(QStringLiteral("absent")) + QStringLiteral("\r\n"));
  // A configured directory that does not exist is not created and does not fall back to KQBBTemp.
  EXPECT_EQ(TempDirectory(), QString());

  qputenv("TMPDIR", savedTmp);
}

// A directory another local user could have prepared is never the module's: a link, a
// directory open to others' writes, or one that belongs to someone else.
TEST_F(SettingsTest, TempDirectoryThatIsNotTheUsersOwnIsRefused) {
  const QByteArray savedTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", dir_.path().toLocal8Bit());
  const QString defaultDirectory = QDir::tempPath() + QStringLiteral("/KQBBTemp");
  const QString elsewhere = path(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkdir(elsewhere));
  writeIni(QStringLiteral("[Data]\r\nTYPE=SQLITE\r\n"));

  struct Case {
    const char* name;
    std::function<bool()> prepare;  // false: the case cannot be set up by this user
  };
  const Case cases[] = {
      {"a link to a directory", [&] { return QFile::link(elsewhere, defaultDirectory); }},
      {"writable by others", [&] {
         // 0x7777 opens the directory to writes by group and others, so it must be refused.
         return QDir().mkdir(defaultDirectory) && QFile::setPermissions(defaultDirectory, QFile::Permissions(0x7777));
       }},
      {"another user's", [&] {
         // Only root can give the directory to another owner, so for other users this case is
         // skipped.
         return QDir().mkdir(defaultDirectory) && geteuid() == 0 &&
                chown(QFile::encodeName(defaultDirectory).constData(), 65534, 65534) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both removals are needed, because the earlier case may have left either a link or a real
    // directory.
    QFile::remove(defaultDirectory);
    QDir(defaultDirectory).removeRecursively();
    // Cases that cannot be set up are skipped instead of counted as failures.
    if (!c.prepare()) continue;
    EXPECT_EQ(TempDirectory(), QString());
  }
  const QString shared = path(QStringLiteral("shared"));
  ASSERT_TRUE(QDir().mkdir(shared));
  ASSERT_TRUE(QFile::setPermissions(shared, QFile::Permissions(0x7777)));
  writeIni(QStringLiteral("[目录]\r\nTEMPDIR=") + shared + QStringLiteral("\r\n"));
  EXPECT_EQ(TempDirectory(), QString()) << "a configured directory is checked as well";
  // The link target stays empty, so refusing the link did not create or write anything through it.
  EXPECT_EQ(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  qputenv("TMPDIR", savedTmp);
}

// A settings file saved as UTF-8 by a modern editor is read as UTF-8, and written back (by the
// migration of the old section) in the encoding it was read in; anything else is GBK.
TEST_F(SettingsTest, SettingsFileKeepsTheEncodingItWasReadIn) {
  const QString before = QStringLiteral("; 集团报表\r\n[连接]\r\nDATABASE NAME=合并报表库\r\n");
  const QString after = QStringLiteral("; 集团报表\r\n[Data]\r\nDATABASE NAME=合并报表库\r\n");
  const QByteArray bom("\xEF\xBB\xBF");
  const struct {
    const char* name;
    std::function<QByteArray(const QString&)> encode;
  } cases[] = {
      {"GBK", [](const QString& text) { return Gbk(text); }},
      {"UTF-8", [](const QString& text) { return text.toUtf8(); }},
      {"UTF-8 with a byte order mark", [&](const QString& text) { return bom + text.toUtf8(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.encode(before));
    file.close();
    EXPECT_EQ(ReadSetting(QStringLiteral("DATABASE NAME")), QStringLiteral("合并报表库"));
    // The migrated file is written back in the encoding it was read in, including the byte order
    // mark.
    EXPECT_EQ(iniBytes(), c.encode(after));
  }
  // "目录" in GBK is also valid UTF-8 (two Latin letters): it stays GBK.
  writeIni(QStringLiteral("[Data]\r\nDATABASE NAME=目录\r\n"));
  EXPECT_EQ(ReadSetting(QStringLiteral("DATABASE NAME")), QStringLiteral("目录"));
}

TEST_F(SettingsTest, UserNameComesFromTheUserSection) {
  writeIni(QStringLiteral("[用户]\r\nUSERNAME=张三\r\n"));
  EXPECT_EQ(ReadUserName(), QStringLiteral("张三"));
  writeIni(QStringLiteral("[Data]\r\nUSERNAME=李四\r\n"));
  // A USERNAME under any other section is ignored, so the result is empty.
  EXPECT_EQ(ReadUserName(), QString());
}

TEST(DirectoryExistsTest, OnlyDirectories) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_TRUE(DirectoryExists(dir.path()));
  EXPECT_FALSE(DirectoryExists(dir.filePath(QStringLiteral("none"))));
  // An empty path is never a directory.
  EXPECT_FALSE(DirectoryExists(QString()));
}

}  // namespace
}  // namespace kq
