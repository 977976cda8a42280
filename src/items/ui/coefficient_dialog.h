#pragma once
// "设置系数": a coefficient typed or tapped on a keypad of digits and ".".

#include <QDialog>
#include <QString>

class QLineEdit;

namespace kq {

class CoefficientDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CoefficientDialog(QWidget* parent = nullptr);

  QLineEdit* coefficientEdit() const { return field_; }
  // The trimmed field text after "确定"; empty when cancelled.
  const QString& coefficient() const { return coefficient_; }

  void KeyClick(QChar key);  // a keypad button
  void OkClick();            // "确定", Enter in the field

 private:
  QLineEdit* field_ = nullptr;
  QString coefficient_;
};

// Opens the dialog modally; the coefficient, or empty when cancelled.
QString AskCoefficient(QWidget* parent);

}  // namespace kq
