/*
 * Asks for a coefficient as text: typed keys are filtered to digits, "." and control characters,
 * the keypad buttons append characters, and "确定" accepts only non-blank text, which AskCoefficient
 * returns.
 */
#include "items/ui/coefficient_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kq {

namespace {

// Digits, "." and control keys pass; any other key beeps and is dropped.
class CoefficientKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys with no text (arrows, modifiers) and control characters such as Backspace or Enter
    // pass; returning false lets the field handle them.
    if (text.isEmpty() || text[0].isDigit() || text[0] == u'.' || text[0].category() == QChar::Other_Control) {
      return false;
    }
    QApplication::beep();
    return true;
  }
};

}  // namespace

CoefficientDialog::CoefficientDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("设置系数"));
  auto* layout = new QGridLayout(this);
  field_ = new QLineEdit(this);
  // The filter is parented to the field, so it is deleted with it.
  field_->installEventFilter(new CoefficientKeys(field_));
  connect(field_, &QLineEdit::returnPressed, this, &CoefficientDialog::OkClick);
  layout->addWidget(new QLabel(QStringLiteral("系数输入："), this), 0, 0);
  layout->addWidget(field_, 0, 1, 1, 2);
  const QString keys = QStringLiteral("1234567890.");
  for (int i = 0; i < keys.size(); ++i) {
    auto* button = new QPushButton(QString(keys[i]), this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, key = keys[i]] { KeyClick(key); });
    // Three buttons per row from grid row 1: "0" (index 9) falls in row 4, column 0, and "." in
    // row 4, column 1, leaving row 5 for the commands.
    layout->addWidget(button, 1 + i / 3, i % 3);
  }
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  for (QPushButton* button : {ok, cancel}) button->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &CoefficientDialog::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(ok, 5, 1);
  layout->addWidget(cancel, 5, 2);
}

// Appends at the end of the text regardless of the cursor position.
void CoefficientDialog::KeyClick(QChar key) { field_->setText(field_->text() + key); }

void CoefficientDialog::OkClick() {
  const QString text = field_->text().trimmed();
  // A blank field keeps the dialog open and `coefficient_` unchanged.
  if (text.isEmpty()) return;
  coefficient_ = text;
  accept();
}

QString AskCoefficient(QWidget* parent) {
  CoefficientDialog dialog(parent);
  return dialog.exec() == QDialog::Accepted ? dialog.coefficient() : QString();
}

}  // namespace kq
