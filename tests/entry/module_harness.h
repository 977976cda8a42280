#pragma once
// Loading the built module into a test process, pointing it at a settings file, and
// reading what its console message sink prints.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <cstdio>

namespace kq::test {

inline QByteArray Gbk(const QString& text) { return QStringEncoder("GB18030")(text); }

// Writes a GBK settings file naming a SQLite report database and makes it the one the
// module reads when it next starts.
inline void UseSqliteSettings(const QString& iniPath, const QString& databaseName) {
  QFile ini(iniPath);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(Gbk("[Data]\nTYPE=SQLITE\nDATABASE NAME=" + databaseName + "\n"));
  ini.close();
  qputenv("KQTYBB_INI", QFile::encodeName(iniPath));
}

// One load of libKqHbbb.so; unloaded when this goes.
class LoadedModule {
 public:
  LoadedModule() : handle_(dlopen(KQ_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {
    EXPECT_NE(handle_, nullptr) << dlerror();
  }
  ~LoadedModule() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  template <typename Function>
  Function function(const char* name) const {
    void* address = handle_ == nullptr ? nullptr : dlsym(handle_, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Function>(address);
  }

 private:
  void* handle_;
};

// Everything written to file descriptor 2 from construction to finish().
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

}  // namespace kq::test
