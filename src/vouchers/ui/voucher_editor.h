#pragma once
// VoucherEditor "设置抵销凭证": enters, browses, deletes and prints elimination vouchers. Every
// move to another voucher and the closing of the window go through LeaveVoucher, which
// releases the voucher and keeps the user on it while it is unbalanced.

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <memory>
#include <optional>

#include "vouchers/line_caption.h"
#include "vouchers/ui/elimination_cell_chooser.h"
#include "vouchers/ui/code_name_chooser.h"
#include "vouchers/voucher_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QKeyEvent;

namespace kq {

class Workbook;
class DataGrid;
class VoucherLinesModel;

inline const QString kVoucherReadOnlyMessage =
    QStringLiteral("其他用户正在使用或已更改本张凭证，\n因此不允许修改，请重新进入再操作！");

// What the save-as-template dialog returns.
struct TemplateName {
  QString number;
  QString description;
};

class VoucherEditor : public QDialog {
  Q_OBJECT

 public:
  explicit VoucherEditor(QSqlDatabase db, QWidget* parent = nullptr);
  ~VoucherEditor() override;

  // Commands of the tool bar and the navigator.
  void NewVoucher();
  void DeleteVoucher();
  void PreviousVoucher();
  void NextVoucher();
  void ChooseVoucher(const QString& number);
  void PrintPreview();
  void InsertLine();
  bool PostLine();
  void CancelLine();
  void DeleteLine();
  // The picker of a line's column (report, item or unit), as its button or a double click.
  void PickForColumn(int row, int column);
  // Leaving the description field.
  bool ApplyDescription();
  // "导入模板", "导出模板", "资产比例" and "选择日期".
  void ImportTemplate();
  void SaveAsTemplate();
  void SetHoldingRatios();
  void ChooseVoucherDate();
  const QDate& voucherDate() const { return voucherDate_; }

  bool LeaveVoucher();

  const QString& currentVoucher() const { return voucherNumber_; }
  bool isReadOnly() const { return readOnly_; }
  DataGrid* grid() const { return grid_; }
  VoucherLinesModel* lines() const { return model_.get(); }
  QLineEdit* descriptionField() const { return descriptionField_; }
  QComboBox* voucherList() const { return voucherList_; }
  QWidget* navigator() const { return navigator_; }
  QString statusText(int panel) const;
  QToolButton* button(const QString& objectName) const;

 protected:
  // Seams for the pickers and the preview; the window runs the real dialogs.
  virtual std::optional<CodeAndName> PickCode(CodeList list, const QString& startCode, const QString& codeTitle,
                                              const QString& nameTitle);
  virtual std::optional<ItemPick> PickItem(const QString& report, int startRow, int startColumn);
  virtual void ShowPrintPreview(const Workbook& book);
  // Seams for the template and date dialogs: the chosen template (empty when none), the
  // template number and description (std::nullopt when cancelled), the picked date.
  virtual QString ChooseTemplate();
  virtual std::optional<TemplateName> AskTemplateName(const QString& number, const QString& description);
  virtual std::optional<QDate> AskVoucherDate(const QDate& date);

  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Claim { Test, Own };

  void buildWindow();
  void showFirstVoucher();
  void RefreshVoucherList();
  bool ClaimVoucher(Claim claim);
  void ReclaimVoucher();
  void LoadVoucher(const QString& number, Claim claim, bool toFirstLine = true);
  void setReadOnly(bool readOnly);
  void fillStatusBar();
  void showLineNames();
  bool cycleKey(QKeyEvent* event);
  bool gridKey(QKeyEvent* event);
  void focusColumn(int column);
  void toggleDirection(int row);

  QSqlDatabase db_;
  VoucherStore store_;
  LineCaptions captions_;
  std::unique_ptr<VoucherLinesModel> model_;
  std::unique_ptr<Workbook> printBook_;
  QString voucherNumber_;
  QDate voucherDate_;
  bool readOnly_ = true;
  bool firstLoad_ = true;
  bool closing_ = false;

  QComboBox* voucherList_ = nullptr;
  QLineEdit* descriptionField_ = nullptr;
  DataGrid* grid_ = nullptr;
  QWidget* navigator_ = nullptr;
  QLabel* reportName_ = nullptr;
  QLabel* unitName_ = nullptr;
  QLabel* panels_[5] = {};
};

}  // namespace kq
