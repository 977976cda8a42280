#pragma once
// libKqHbbb.so, loaded from the host directory for the length of one command. Unloading it
// closes the module's report database.

#include <QString>
#include <memory>

namespace kq::commands {

class ModuleLibrary {
 public:
  // Loads HostDirectory()/libKqHbbb.so; nullptr with `error` set when that fails.
  static std::unique_ptr<ModuleLibrary> Load(QString& error);
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  // The exported function `name`; nullptr with `error` set when it is missing.
  void* function(const char* name, QString& error) const;

 private:
  explicit ModuleLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace kq::commands
