#pragma once
// The new consolidated report dialog "新建合并报表": number and name of the new report, the
// base report it derives from and the consolidating unit, checked before the definition is
// derived from the base report and stored; the definition editor then opens on it.

#include <QDialog>
#include <QString>

#include "define/ui/item_dialogs.h"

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

  QLineEdit* numberEdit() const { return numberEdit_; }
  QLineEdit* nameEdit() const { return nameEdit_; }
  QComboBox* baseReportList() const { return baseReportList_; }
  QLineEdit* baseReportName() const { return baseReportName_; }
  QComboBox* unitList() const { return unitList_; }
  QLineEdit* unitName() const { return unitName_; }
  QCheckBox* keepFormulasCheck() const { return keepFormulasCheck_; }
  QPushButton* okButton() const { return okButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A list whose read failed has been reported; it stays empty.
  void FillBaseReports(const QString& preselected);
  void FillUnits();
  void BaseReportChosen();
  void UnitChosen();
  void OkClick();
  // A Yes/No question: Yes puts the focus on `field`, No closes the dialog.
  void AskToRetype(const QString& text, QWidget* field);

  QLineEdit* numberEdit_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QComboBox* baseReportList_ = nullptr;
  QLineEdit* baseReportName_ = nullptr;
  QComboBox* unitList_ = nullptr;
  QLineEdit* unitName_ = nullptr;
  QCheckBox* keepFormulasCheck_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QString created_;
};

// The body of HBBB_NEWONE: the dialog, then the definition editor on the report it created.
void NewConsolidatedReport(const QString& baseReport, const ItemDialogs& itemDialogs);

}  // namespace kq
