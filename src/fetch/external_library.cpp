/*
 * Loads a dictionary's plugin shared library by absolute path from the plugin directory, runs its
 * initialisation export, and then looks up further exports by prefixed name. Codes and export
 * names must consist of ASCII word characters before any file name or symbol is built from them.
 * ExternalLibraries keeps one loaded library per upper-cased code. Each library's destructor calls
 * the release export, when present, before unloading.
 */
#include "fetch/external_library.h"

#include <dlfcn.h>

#include <algorithm>

#include <QFileInfo>

#include "env/settings.h"

namespace kq {

namespace {

bool IsAsciiWordCharacter(QChar ch) {
  const char16_t c = ch.unicode();
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

Failure LoadFailure(const QString& why) {
  return Failure(QString::fromUtf16(kPluginLoadFailed) + QStringLiteral("（") + why + QStringLiteral("）"));
}

}  // namespace

QString PluginDirectory() {
  return ReadDirectorySetting(QStringLiteral("PLUGIN DIRECTORY"), HostDirectory() + QStringLiteral("/plugins"));
}

bool IsPluginCode(const QString& code) { return !code.isEmpty() && std::all_of(code.begin(), code.end(), IsAsciiWordCharacter); }

// Each line is trimmed and split at its first '='. The key compares case-insensitively and the
// first matching line wins: for key "name", the line "Name = x=1" gives "x=1".
QString EntryValue(const QString& entry, const QString& key) {
  for (const QString& line : entry.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.section(u'=', 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0)
      return trimmed.section(u'=', 1).trimmed();
  }
  return {};
}

Result<std::unique_ptr<ExternalLibrary>> ExternalLibrary::Load(const QString& directory, const QString& code) {
  // The code comes from the dictionary data: it must never steer the name out of the directory.
  if (!IsPluginCode(code)) return LoadFailure(QStringLiteral("字典代码“%1”不能作为库名").arg(code));
  if (directory.isEmpty()) return LoadFailure(QStringLiteral("插件目录不存在"));
  const QFileInfo file(directory + QStringLiteral("/libEX_") + code + QStringLiteral(".so"));
  // An absolute path: the loader then searches nowhere else.
  if (!file.isAbsolute() || !file.isFile()) return LoadFailure(QStringLiteral("没有 ") + file.filePath());
  // RTLD_NOW resolves every symbol at load time, so a library with unresolved symbols fails here
  // rather than at a later call. RTLD_LOCAL keeps its symbols out of the lookup for other
  // libraries.
  void* handle = dlopen(QFile::encodeName(file.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return LoadFailure(QString::fromLocal8Bit(dlerror()));
  const auto initialise = reinterpret_cast<void (*)()>(dlsym(handle, "IniBBDatabase"));
  if (!initialise) {
    // The handle is closed here because no ExternalLibrary owns it yet.
    dlclose(handle);
    return LoadFailure(QStringLiteral("没有导出函数 IniBBDatabase"));
  }
  // The object takes the handle before initialise runs, so the destructor's release and unload
  // follow from then on.
  std::unique_ptr<ExternalLibrary> library(new ExternalLibrary(handle));
  initialise();
  return library;
}

ExternalLibrary::~ExternalLibrary() {
  if (const auto release = reinterpret_cast<void (*)()>(dlsym(handle_, "FreeBBDatabase"))) release();
  dlclose(handle_);
}

void* ExternalLibrary::Export(const char* prefix, const QString& name) const {
  if (!IsPluginCode(name)) return nullptr;
  return dlsym(handle_, (QByteArray(prefix) + name.toLatin1()).constData());
}

Result<ExternalLibrary*> ExternalLibraries::Get(const QString& dictionaryCode) {
  // The key is upper-cased but Load receives the code as given, so codes that differ only in case
  // share whichever library was loaded first. A failed load is not stored, so a later Get tries
  // again.
  const QString key = QStringLiteral("EX_") + dictionaryCode.toUpper();
  if (const auto found = loaded_.find(key); found != loaded_.end()) return found->second.get();
  Result<std::unique_ptr<ExternalLibrary>> library = ExternalLibrary::Load(PluginDirectory(), dictionaryCode);
  if (!library) return Failure(library.error());
  return (loaded_[key] = std::move(*library)).get();
}

}  // namespace kq
