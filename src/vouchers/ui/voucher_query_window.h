#pragma once
// VoucherQueryWindow "抵消凭证分录查询": lists elimination voucher lines by period and conditions and
// shows the details of the current line. It only reads.

#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>
#include <vector>

#include "vouchers/line_caption.h"
#include "vouchers/voucher_query.h"

class QLabel;
class QPrinter;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace kq {

class VoucherQueryWindow : public QDialog {
  Q_OBJECT

 public:
  explicit VoucherQueryWindow(QSqlDatabase db, QWidget* parent = nullptr);
  ~VoucherQueryWindow() override;

  // "设置条件": the condition dialog; its statement, when it built one, replaces the list.
  void SetConditions();
  // "打印预览".
  void PrintPreview();
  // Runs a statement in the list; a failing one leaves the list empty.
  void RunStatement(const BoundStatement& statement);
  int PrintList(QPrinter& printer) const;

  QTableView* grid() const { return grid_; }
  const std::vector<VoucherQueryRow>& rows() const { return rows_; }
  const QStringList& savedConditions() const { return savedTexts_; }
  // The detail panel's value beside a caption ("凭证日期：" ...).
  QString detail(const QString& caption) const;
  QToolButton* button(const QString& text) const;

 protected:
  // Seams: the condition dialog (the texts go in and come back; the statement when one was
  // built) and the preview.
  virtual std::optional<BoundStatement> AskConditions(QStringList& texts);
  virtual void ShowPrintPreview();

 private:
  void buildWindow();
  void showDetails(int row);
  QString cellText(const VoucherQueryRow& row);

  QSqlDatabase db_;
  LineCaptions captions_;
  std::vector<VoucherQueryRow> rows_;
  QStringList savedTexts_;
  QStandardItemModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  std::vector<std::pair<QString, QLabel*>> details_;
};

// The query window on the report database, shown modally.
void ShowVoucherQuery();

}  // namespace kq
