#pragma once
// The new consolidated report dialog "新建合并报表": number and name of the new report, the
// base report it derives from and the consolidating unit, checked before the definition is
// derived from the base report and stored; the definition editor then opens on it.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kq {

class NewReportDialog : public QDialog {
  Q_OBJECT

 public:
  // `baseReport` is the base report to preselect (the first when absent).
  explicit NewReportDialog(const QString& baseReport, QWidget* parent = nullptr);

  // The number of the report created; empty until one is.
  const QString& createdReport() const { return created_; }

  QLineEdit* numberEdit() const { return Edit_BBBH; }
  QLineEdit* nameEdit() const { return Edit_BBNAME; }
  QComboBox* baseReportList() const { return CBX_BBNO; }
  QLineEdit* baseReportName() const { return Edit_DYMC; }
  QComboBox* unitList() const { return CBX_DWNO; }
  QLineEdit* unitName() const { return Edit_DWMC; }
  QCheckBox* keepFormulasCheck() const { return ReserveGsCB; }
  QPushButton* okButton() const { return okButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillBaseReports(const QString& preselected);
  void FillUnits();
  void CBX_BBNOChange();
  void CBX_DWNOChange();
  void OKBtnClick();
  // A Yes/No question: Yes puts the focus on `field`, No closes the dialog.
  void AskToRetype(const QString& text, QWidget* field);

  QLineEdit* Edit_BBBH = nullptr;
  QLineEdit* Edit_BBNAME = nullptr;
  QComboBox* CBX_BBNO = nullptr;
  QLineEdit* Edit_DYMC = nullptr;
  QComboBox* CBX_DWNO = nullptr;
  QLineEdit* Edit_DWMC = nullptr;
  QCheckBox* ReserveGsCB = nullptr;
  QPushButton* okButton_ = nullptr;
  QString created_;
};

// The body of HBBB_NEWONE: the dialog, then the definition editor on the report it created.
void NewConsolidatedReport(const QString& baseReport);

}  // namespace kq
