#pragma once
// Small widget helpers the item and formula dialogs share.

#include <QColor>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

namespace kq {

// A push button with the object name tests and style sheets find it by.
inline QPushButton* CommandButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The background of a text box.
inline void Colour(QPlainTextEdit& box, const QColor& colour) {
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, colour);
  box.setPalette(palette);
}

}  // namespace kq
