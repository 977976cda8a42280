#pragma once
// Outside dictionaries served by plugins: the library libEX_<code>.so of a dictionary, loaded
// by absolute path from the plugin directory only, with its lifecycle calls.

#include <QString>
#include <map>
#include <memory>

#include "env/result.h"

namespace kq {

inline constexpr char16_t kPluginLoadFailed[] = u"加载账务取数字典外部Dll失败！";

// The plugin directory in force: "PLUGIN DIRECTORY" of section "目录", by default the host
// directory + "/plugins"; empty when it does not exist.
QString PluginDirectory();

// A dictionary code a library name may be built from: ASCII letters, digits and "_".
bool IsPluginCode(const QString& code);

// The value of key in an argument entry a library lists (lines "key=value"); empty when absent.
QString EntryValue(const QString& entry, const QString& key);

class ExternalLibrary {
 public:
  // Loads libEX_<code>.so from directory and calls its IniBBDatabase.
  static Result<std::unique_ptr<ExternalLibrary>> Load(const QString& directory, const QString& code);
  ~ExternalLibrary();  // calls FreeBBDatabase, then unloads
  ExternalLibrary(const ExternalLibrary&) = delete;
  ExternalLibrary& operator=(const ExternalLibrary&) = delete;

  // The export prefix + name (name checked like a code); null when missing.
  void* Export(const char* prefix, const QString& name) const;

 private:
  explicit ExternalLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// The libraries one engine has loaded, keyed by the upper-cased "EX_" + code; each loaded once.
class ExternalLibraries {
 public:
  Result<ExternalLibrary*> Get(const QString& dictionaryCode);

 private:
  std::map<QString, std::unique_ptr<ExternalLibrary>> loaded_;
};

}  // namespace kq
