#pragma once
// The operation-mode question "操作方式" of the formula command on several cells, when the
// range holds cells with formulas and cells without.

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace kq {

class OperationModeDialog : public QDialog {
  Q_OBJECT

 public:
  enum Mode { Cancelled = 0, ChangeExisting = 1, SetMissing = 2 };

  OperationModeDialog(const QString& address, int withFormula, int withoutFormula, QWidget* parent = nullptr);

  Mode mode() const { return mode_; }
  QRadioButton* option(Mode mode) const;
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  Mode mode_ = Cancelled;
  QButtonGroup* choices_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kq
