#include "env/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "env/database.h"
#include "env/ini_file.h"

namespace kq {
namespace {

const QString kDataSection = QStringLiteral("Data");
const QString kOldDataSection = QStringLiteral("连接");  // the name older versions of the suite wrote
const QString kDirectorySection = QStringLiteral("目录");
const QString kUserSection = QStringLiteral("用户");

QString& OverriddenSettingsFile() {
  static QString path;
  return path;
}

// std::nullopt only when the file does not exist; an unreadable one reads as empty.
std::optional<IniFile> LoadSettings() {
  const QString path = SettingsFilePath();
  if (!QFileInfo::exists(path)) return std::nullopt;
  return IniFile::load(path).value_or(IniFile());
}

int PasswordOffset(const IniFile& ini) {
  bool ok = false;
  const int offset = ini.value(kDataSection, QStringLiteral("PASSWORD OFFSET"), QString()).toInt(&ok);
  return ok ? offset : kDefaultPasswordOffset;
}

// Keys of the old section win over those of "Data"; the old section disappears from the file.
void MigrateOldDataSection(IniFile& ini) {
  if (!ini.hasSection(kOldDataSection)) return;
  for (const auto& [key, value] : ini.entries(kOldDataSection)) ini.setValue(kDataSection, key, value);
  ini.removeSection(kOldDataSection);
  ini.save(SettingsFilePath());
}

// A directory the user alone can write into: their own, not a symbolic link, without write
// permission for group or others. Any other directory another local user could fill with
// files or links of their choosing.
bool IsPrivateDirectory(const QString& path) {
  struct stat status {};
  if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

QString HostDirectory() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString SettingsFilePath() {
  const QString& overridden = OverriddenSettingsFile();
  if (!overridden.isEmpty()) return overridden;
  return HostDirectory() + QStringLiteral("/KQTYBB.INI");
}

void OverrideSettingsFile(const QString& path) { OverriddenSettingsFile() = path; }

std::optional<QString> ReadSetting(const QString& key) {
  std::optional<IniFile> ini = LoadSettings();
  if (!ini) return std::nullopt;
  MigrateOldDataSection(*ini);

  if (key == QStringLiteral("DATABASE NAME") && DatabaseType() == QStringLiteral("ORACLE")) {
    return ini->value(kDataSection, QStringLiteral("USER NAME"), QString());
  }
  const QString value = ini->value(kDataSection, key, QString());
  if (key.trimmed().toUpper() == QStringLiteral("PASSWORD")) return UnscramblePassword(value, PasswordOffset(*ini));
  return value;
}

std::optional<ConnectionSettings> ReadConnectionSettings() {
  const std::optional<IniFile> ini = LoadSettings();
  if (!ini) return std::nullopt;
  const auto read = [&](const char* key) { return ini->value(kDataSection, QString::fromLatin1(key), QString()); };
  return ConnectionSettings{read("SERVER NAME"), read("DATABASE NAME"), read("USER NAME"),
                            UnscramblePassword(read("PASSWORD"), PasswordOffset(*ini))};
}

QString ReadDirectorySetting(const QString& key, const QString& defaultValue) {
  const std::optional<IniFile> ini = LoadSettings();
  if (!ini) return QString();
  const QString directory = ini->value(kDirectorySection, key, defaultValue);
  return DirectoryExists(directory) ? directory : QString();
}

QString TempDirectory() {
  const QString defaultDirectory = QDir::tempPath() + QStringLiteral("/KQBBTemp");
  // Created for this user alone; an existing one (perhaps another user's) is checked below.
  mkdir(QFile::encodeName(defaultDirectory).constData(), 0700);
  const QString directory = ReadDirectorySetting(QStringLiteral("TEMPDIR"), defaultDirectory);
  return IsPrivateDirectory(directory) ? directory : QString();
}

std::optional<QString> ReadUserName() {
  const std::optional<IniFile> ini = LoadSettings();
  if (!ini) return std::nullopt;
  return ini->value(kUserSection, QStringLiteral("USERNAME"), QString());
}

bool DirectoryExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace kq
