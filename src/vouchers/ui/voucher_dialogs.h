#pragma once
// The small dialogs of the voucher editor: the template chooser "选择导入模板", the
// save-as-template dialog "另存为模板" and the voucher date dialog "设置凭证日期".

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

class QDateEdit;
class QLineEdit;
class QStandardItemModel;

namespace kq {

class DataGrid;

class TemplateChooser : public QDialog {
  Q_OBJECT

 public:
  explicit TemplateChooser(QSqlDatabase db, QWidget* parent = nullptr);
  // "导 入(&I)", a double click or Ctrl+Enter: the current row's number, refused when empty.
  void Choose();
  // The chosen template number; empty when none.
  const QString& chosen() const { return chosen_; }
  DataGrid* grid() const { return grid_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString chosen_;
  QStandardItemModel* model_ = nullptr;
  DataGrid* grid_ = nullptr;
};

class TemplateNameDialog : public QDialog {
  Q_OBJECT

 public:
  TemplateNameDialog(QSqlDatabase db, const QString& proposedNumber, const QString& proposedDescription,
              QWidget* parent = nullptr);
  // "保存(&S)".
  void Save();
  // Both empty unless saved.
  const QString& templateNumber() const { return number_; }
  const QString& templateDescription() const { return description_; }
  QLineEdit* numberField() const { return numberField_; }
  QLineEdit* descriptionField() const { return descriptionField_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSqlDatabase db_;
  QString number_;
  QString description_;
  QLineEdit* numberField_ = nullptr;
  QLineEdit* descriptionField_ = nullptr;
};

class VoucherDateDialog : public QDialog {
  Q_OBJECT

 public:
  explicit VoucherDateDialog(const QDate& date, QWidget* parent = nullptr);
  QDate date() const;
  QDateEdit* picker() const { return picker_; }

 private:
  QDateEdit* picker_ = nullptr;
};

}  // namespace kq
