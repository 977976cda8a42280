#include "env/ui/chinese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace kq {

void InstallChineseTexts() {
  // Owned by the application once installed: gone with it, so a later application loads again.
  static QPointer<QTranslator> translator;
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  if (translator != nullptr || QCoreApplication::instance() == nullptr) return;
  auto loaded = std::make_unique<QTranslator>();
  // Some distributions ship the Chinese catalogue whole ("qt_zh_CN") rather than split by module.
  const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!loaded->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), directory) &&
      !loaded->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), directory))
    return;
  loaded->setParent(QCoreApplication::instance());
  QCoreApplication::installTranslator(loaded.get());
  translator = loaded.release();
}

}  // namespace kq
