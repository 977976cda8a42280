#include "env/ui/chinese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace kq {

void InstallChineseTexts() {
  static QTranslator* translator = nullptr;  // owned by the application once installed
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  if (translator != nullptr || QCoreApplication::instance() == nullptr) return;
  auto loaded = std::make_unique<QTranslator>();
  if (!loaded->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  loaded->setParent(QCoreApplication::instance());
  QCoreApplication::installTranslator(loaded.get());
  translator = loaded.release();
}

}  // namespace kq
