// The operation window's "批量合并...": the group close of the operated report for every
// consolidating unit and the operated period, saved, with a progress dialog that can stop it
// between units and the result list at the end.

#include <QCoreApplication>
#include <QProgressDialog>

#include "env/messages.h"
#include "operate/consolidation_queries.h"
#include "operate/group_close.h"
#include "operate/report_operation.h"
#include "operate/ui/close_result_dialog.h"
#include "operate/ui/operated_report_view.h"
#include "operate/ui/operation_window.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

class DialogProgress : public CloseProgress {
 public:
  explicit DialogProgress(QProgressDialog& dialog) : dialog_(dialog) {}
  void Starting(int done, int total, const QString& unit, const QString& period) override {
    dialog_.setMaximum(total);
    dialog_.setValue(done);
    dialog_.setLabelText(QStringLiteral("正在合并单位%1 %2 (%3/%4)......").arg(unit, period).arg(done + 1).arg(total));
    QCoreApplication::processEvents();
  }
  bool Cancelled() override {
    QCoreApplication::processEvents();
    return dialog_.wasCanceled();
  }

 private:
  QProgressDialog& dialog_;
};

}  // namespace

void OperationWindow::CloseGroup() {
  if (operation_->modified()) {
    ShowInfo(kPromptCaption, QStringLiteral("当前报表已修改, 请先保存后再批量合并."));
    return;
  }
  const QString report = operation_->definition().number;
  Result<GroupClose> close = GroupClose::Prepare(db_, report, {});
  if (!close) {
    ShowWarning(kPromptCaption, close.error());
    return;
  }
  const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db_, report);
  if (items && items->empty()) {
    ShowWarning(QString::fromUtf8(kNoItemsCaption), QString::fromUtf8(kNoItemsMessage));
    return;
  }
  if (!ConfirmOkCancel(kPromptCaption, QStringLiteral("将按下级在前的次序合并并保存报表[ %1 ]的%2个合并单位, 是否继续?")
                                           .arg(report)
                                           .arg(close->order().size())))
    return;
  std::vector<CloseLine> lines;
  {
    QProgressDialog dialog(QStringLiteral("正在批量合并......"), QStringLiteral("停止"), 0,
                           int(close->order().size()), this);
    dialog.setWindowTitle(QStringLiteral("批量合并"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    DialogProgress progress(dialog);
    lines = close->Run({operation_->period()}, true, &progress);
  }
  // The operated unit's figures may have been saved anew: opened again, the view first let go
  // of the book the opening replaces.
  const QString unit = operation_->unit();
  const CurrentPeriod period = operation_->period();
  view_->setBook(std::make_shared<Workbook>());
  LoadReport(report, unit, period);
  CloseResultDialog result(lines, this);
  result.exec();
}

}  // namespace kq
