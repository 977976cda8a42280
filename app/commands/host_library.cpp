/*
 * Finds a function in a library of the host directory with dlopen and dlsym, passing dlerror's
 * text back through `error`.
 */
#include "commands/host_library.h"

#include <dlfcn.h>

#include <QFile>

#include "env/settings.h"

namespace kq::commands {

void* HostLibraryFunction(const char* fileName, const char* function, QString& error) {
  const QString path = HostDirectory() + u'/' + QLatin1String(fileName);
  // The handle is not closed, so the library stays loaded.
  void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  void* address = dlsym(library, function);
  if (address == nullptr) error = QString::fromLocal8Bit(dlerror());
  return address;
}

}  // namespace kq::commands
