#pragma once
// Small widget helpers the item and formula dialogs share.

#include <QAction>
#include <QColor>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QToolBar>
#include <functional>

namespace kq {

// A push button with the object name tests and style sheets find it by.
inline QPushButton* CommandButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// A tool-bar command with its hint.
inline QAction* AddToolCommand(QToolBar& bar, const QString& text, const QString& hint,
                               const std::function<void()>& run) {
  QAction* action = bar.addAction(text, run);
  action->setToolTip(hint);
  return action;
}

// The background of a text box.
inline void Colour(QPlainTextEdit& box, const QColor& colour) {
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, colour);
  box.setPalette(palette);
}

}  // namespace kq
