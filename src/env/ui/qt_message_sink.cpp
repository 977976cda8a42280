/*
 * Implements the message sink with modal QMessageBox and QFileDialog calls, each parented to the
 * active window. ask() takes the icon, the buttons and the accepting button from StyleOf(). File
 * dialogs report an empty name, as from Cancel, as std::nullopt.
 */
#include "env/ui/qt_message_sink.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kq {
namespace {

struct BoxStyle {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  // ask() compares the pressed button with this one.
  QMessageBox::StandardButton accept;  // the button that answers true
};

BoxStyle StyleOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Info:
      return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok};
    case MessageKind::Warning:
      return {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok};
    case MessageKind::OkCancel:
      return {QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case MessageKind::YesNo:
      return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
  }
  // Reached only for a kind outside the listed cases: a plain box with OK.
  return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok};
}

std::optional<QString> Chosen(const QString& fileName) {
  if (fileName.isEmpty()) return std::nullopt;
  return fileName;
}

}  // namespace

bool QtMessageSink::ask(MessageKind kind, const QString& caption, const QString& text) {
  const BoxStyle style = StyleOf(kind);
  QMessageBox box(style.icon, caption, text, style.buttons, QApplication::activeWindow());
  const int pressed = box.exec();
  // Info and Warning carry only OK, so the answer is true whichever way the box was closed.
  if (kind == MessageKind::Info || kind == MessageKind::Warning) return true;
  return pressed == style.accept;
}

Answer QtMessageSink::askYesNoCancel(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QApplication::activeWindow());
  // Any other result, such as Cancel or closing the box by Escape, reads as Cancel.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

std::optional<QString> QtMessageSink::openFileName(const QString& caption, const QString& filter) {
  return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), filter));
}

std::optional<QString> QtMessageSink::saveFileName(const QString& caption, const QString& suggested,
                                                   const QString& filter) {
  QString fileType;
  const QString fileName =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter, &fileType);
  if (fileName.isEmpty()) return std::nullopt;
  return FileNameOfType(fileName, fileType);
}

// Ownership of the sink passes to InstallMessageSink.
void InstallQtMessageSink() { InstallMessageSink(std::make_unique<QtMessageSink>()); }

}  // namespace kq
