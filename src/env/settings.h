#pragma once
// The suite's settings file KQTYBB.INI: located in the host directory, GBK bytes,
// section and key names matched without regard to case, backslashes literal.

#include <QString>
#include <optional>

namespace kq {

// Directory of the running host program, without a trailing separator.
// OverrideSettingsFile() (the host's --ini option, tests) replaces the file, not this directory.
QString HostDirectory();

// Full path of the settings file in force: the override, or HostDirectory() + "/KQTYBB.INI".
QString SettingsFilePath();
void OverrideSettingsFile(const QString& path);  // empty path: back to the host directory

// Section "Data"; std::nullopt when the settings file does not exist. Migrates section
// "连接" into "Data" first, applies the ORACLE "DATABASE NAME" rule and unscrambles "PASSWORD".
std::optional<QString> ReadSetting(const QString& key);

// Section "Data" as stored: no migration, no ORACLE rule; the password unscrambled.
// Used once at start-up to open the report database; std::nullopt when the file does not exist.
struct ConnectionSettings {
  QString serverName;
  QString databaseName;
  QString userName;
  QString password;  // unscrambled
};
std::optional<ConnectionSettings> ReadConnectionSettings();

// Section "目录": the value when it names an existing directory, else empty.
QString ReadDirectorySetting(const QString& key, const QString& defaultValue);
// The module's temporary directory: system temp + "/KQBBTemp" (created when missing, for the
// user alone) unless "TEMPDIR" of section "目录" says otherwise; empty when the settings file
// is missing, the directory does not exist, or it is not the user's own private directory (a
// symbolic link, another user's, or writable by group or others).
QString TempDirectory();
// Section "用户", key "USERNAME"; std::nullopt when the settings file does not exist.
std::optional<QString> ReadUserName();
bool DirectoryExists(const QString& path);

// Password unscrambling: hex digit pairs, byte i xor (i + offset) mod 256.
// The offset is the "PASSWORD OFFSET" key of section "Data" when present, else kDefaultPasswordOffset.
inline constexpr int kDefaultPasswordOffset = 0x5A;
QString UnscramblePassword(const QString& stored, int offset = kDefaultPasswordOffset);
QString ScramblePassword(const QString& plain, int offset = kDefaultPasswordOffset);

}  // namespace kq
