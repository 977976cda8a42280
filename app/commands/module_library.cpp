/*
 * Holds the handle of libKqHbbb.so. Load opens it, function looks up its exported symbols, and the
 * destructor closes it. Addresses returned by function should not be used after the ModuleLibrary
 * is destroyed.
 */
#include "commands/module_library.h"

#include <dlfcn.h>

#include <QFile>

#include "env/settings.h"

namespace kq::commands {

std::unique_ptr<ModuleLibrary> ModuleLibrary::Load(QString& error) {
  const QString path = HostDirectory() + QStringLiteral("/libKqHbbb.so");
  // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than on
  // a first call. RTLD_LOCAL keeps the module's symbols out of the global namespace.
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(handle));
}

ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }

void* ModuleLibrary::function(const char* name, QString& error) const {
  void* address = dlsym(handle_, name);
  if (address == nullptr) error = QStringLiteral("libKqHbbb.so exports no %1").arg(QLatin1String(name));
  return address;
}

}  // namespace kq::commands
