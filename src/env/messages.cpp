/*
 * Routes every message box through one process-wide sink held in a function-local static. When
 * none is installed, a console sink that answers false stands in. The free functions ShowInfo to
 * AskYesNoCancel only forward to the current sink.
 */
#include "env/messages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace kq {
namespace {

std::unique_ptr<MessageSink>& InstalledSink() {
  static std::unique_ptr<MessageSink> sink;
  return sink;
}

}  // namespace

std::unique_ptr<MessageSink> InstallMessageSink(std::unique_ptr<MessageSink> sink) {
  // The swap hands the previous sink back to the caller; installing nullptr restores the console
  // default.
  std::swap(InstalledSink(), sink);
  return sink;
}

MessageSink& CurrentMessageSink() {
  static ConsoleMessageSink console;
  const std::unique_ptr<MessageSink>& installed = InstalledSink();
  return installed ? *installed : console;
}

void ShowInfo(const QString& caption, const QString& text) {
  CurrentMessageSink().ask(MessageKind::Info, caption, text);
}

void ShowWarning(const QString& caption, const QString& text) {
  CurrentMessageSink().ask(MessageKind::Warning, caption, text);
}

bool ConfirmOkCancel(const QString& caption, const QString& text) {
  return CurrentMessageSink().ask(MessageKind::OkCancel, caption, text);
}

bool AskYesNo(const QString& caption, const QString& text) {
  return CurrentMessageSink().ask(MessageKind::YesNo, caption, text);
}

Answer AskYesNoCancel(const QString& caption, const QString& text) {
  return CurrentMessageSink().askYesNoCancel(caption, text);
}

bool ConsoleMessageSink::ask(MessageKind kind, const QString& caption, const QString& text) {
  std::fprintf(stderr, "%s %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
  // Notices need no answer; questions get the constructor's default.
  if (kind == MessageKind::Info || kind == MessageKind::Warning) return true;
  return defaultAnswer_;
}

QString FileNameOfType(const QString& fileName, const QString& fileType) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  QStringList extensions;
  for (auto match = pattern.globalMatch(fileType); match.hasNext();) extensions << match.next().captured(1);
  // A type like "(*.*)" yields no alphanumeric extension, so the name stays as typed.
  if (extensions.isEmpty()) return fileName;
  const QString suffix = QFileInfo(fileName).suffix();
  if (extensions.contains(suffix, Qt::CaseInsensitive)) return fileName;
  static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
  // "报表.xls" for "(*.xlsx)" becomes "报表.xlsx"; "报表.v2" keeps its suffix and becomes "报表.v2.xlsx";
  // a name with no suffix just gains ".xlsx".
  const QString stem = letters.match(suffix).hasMatch() ? fileName.chopped(suffix.size() + 1) : fileName;
  return stem + u'.' + extensions.front();
}

}  // namespace kq
