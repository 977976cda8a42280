#pragma once
// VoucherQueryConditionsDialog "凭证查询条件设置": the period range and conditions of the voucher query,
// turned into one statement on "确定". The nine condition texts come in and go back out so
// that the next opening shows the previous query.

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

#include "vouchers/voucher_query.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kq {

struct ItemPick;

class VoucherQueryConditionsDialog : public QDialog {
  Q_OBJECT

 public:
  // `savedTexts`: the nine texts of the previous query, or empty for the defaults.
  VoucherQueryConditionsDialog(QSqlDatabase db, const QStringList& savedTexts, QWidget* parent = nullptr);

  // "确定": checks, builds the statement and closes; stays open after a failed check.
  void Confirm();
  // "详细 " / "简明 ".
  void ToggleDetail();
  bool isDetailed() const { return detailed_; }
  // The ">>" buttons of the two dates.
  void PickStartDate();
  void PickEndDate();
  // Enter in the description, unit and report boxes.
  void LookupDescription();
  void LookupUnit();
  void LookupReport();
  // A double click in the direction box.
  void ToggleDirection();
  // "汉字项目".
  void ChooseCell();

  // What "确定" built; std::nullopt when the dialog was cancelled.
  const std::optional<BoundStatement>& statement() const { return statement_; }
  QStringList texts() const;

  QComboBox* timeTypeBox() const { return timeTypeBox_; }
  QLineEdit* startDateField() const { return startDate_; }
  QLineEdit* endDateField() const { return endDate_; }
  QLineEdit* descriptionField() const { return descriptionField_; }
  QComboBox* unitBox() const { return unitBox_; }
  QComboBox* directionBox() const { return directionBox_; }
  QLineEdit* amountFromField() const { return amountFromField_; }
  QLineEdit* amountToField() const { return amountToField_; }
  QLineEdit* voucherNoField() const { return voucherNoField_; }
  QComboBox* reportBox() const { return reportBox_; }
  QPushButton* cellButton() const { return cellButton_; }
  // The "从：" / "至" period numbers with their unit label, and whether they are shown.
  QString periodRangeText() const;
  bool periodRangeShown() const;

 protected:
  // Seams for the pickers; the dialog runs the real ones.
  virtual std::optional<QDate> PickDate(const QDate& start);
  virtual std::optional<ItemPick> PickItem(const QString& report);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildDialog();
  void fillLists();
  void restore(const QStringList& texts);
  void showPeriodNumbers();
  void setDetailShown(bool shown);
  VoucherQueryConditions conditions() const;

  QSqlDatabase db_;
  bool detailed_ = false;
  std::optional<BoundStatement> statement_;

  QComboBox* timeTypeBox_ = nullptr;
  QLineEdit* startDate_ = nullptr;
  QLineEdit* endDate_ = nullptr;
  QLabel* periodFrom_ = nullptr;
  QLabel* periodTo_ = nullptr;
  QLabel* periodUnit_ = nullptr;
  QWidget* periodRow_ = nullptr;
  QLineEdit* descriptionField_ = nullptr;
  QComboBox* unitBox_ = nullptr;
  QPushButton* detailButton_ = nullptr;
  QWidget* detailPart_ = nullptr;
  QComboBox* directionBox_ = nullptr;
  QLineEdit* amountFromField_ = nullptr;
  QLineEdit* amountToField_ = nullptr;
  QLineEdit* voucherNoField_ = nullptr;
  QComboBox* reportBox_ = nullptr;
  QPushButton* cellButton_ = nullptr;
  // The cell chosen with "汉字项目": report number and cell id; forgotten when the report changes.
  QString cellReport_;
  QString cellId_;
};

}  // namespace kq
