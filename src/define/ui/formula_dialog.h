#pragma once
// The formula dialog "取数计算公式": the formula of one cell of the report being defined,
// composed from operators, cells of the report and system parameters, and checked before it
// is handed back.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kq {

class Workbook;

class FormulaDialog : public QDialog {
  Q_OBJECT

 public:
  FormulaDialog(const Workbook& book, const QString& cellAddress, const QString& formula, QWidget* parent = nullptr);

  // The base report of the definition being edited: "表间运算数据" offers it first and treats
  // it, for this unit and period, as the report itself.
  void setBaseReport(const QString& report) { baseReport_ = report.trimmed(); }

  // The report category ("A" consolidated, "Q" fixed rows, "D" variable rows) and period kind
  // letter: "业务数据" composes fetch calls for categories "Q" and "D" only. database is
  // preselected in the wizard; fetchDatabase() gives the one chosen last.
  void setFetchContext(const QString& category, const QString& periodKind, const QString& database = {});
  QString fetchDatabase() const { return fetchDatabase_; }

  // The formula as accepted by "确定" (trimmed).
  QString formula() const;

  QLineEdit* formulaEdit() const { return formulaEdit_; }
  QPushButton* operatorButton(QChar op) const;
  QPushButton* ownCellsButton() const { return ownCellsButton_; }
  QPushButton* otherReportButton() const { return otherReportButton_; }
  QPushButton* businessDataButton() const { return businessDataButton_; }
  QPushButton* systemParameterButton() const { return systemParameterButton_; }
  QCheckBox* columnOperationCheck() const { return columnOperationCheck_; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 private:
  QWidget* CreateOperatorButtons();
  QWidget* CreateFetchGroup();
  void InsertAtCaret(const QString& text);
  void PickOwnCells();
  void PickSystemParameter();
  void PickOtherReport();
  bool FetchesBusinessData() const;
  void PickBusinessData();
  void OkClick();

  const Workbook& book_;
  QString baseReport_;
  QString category_ = QStringLiteral("A");
  QString periodKind_;
  QString fetchDatabase_;
  QLineEdit* formulaEdit_ = nullptr;
  QList<QPushButton*> operatorButtons_;
  QPushButton* ownCellsButton_ = nullptr;
  QPushButton* otherReportButton_ = nullptr;
  QPushButton* businessDataButton_ = nullptr;
  QPushButton* systemParameterButton_ = nullptr;
  QCheckBox* columnOperationCheck_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kq
