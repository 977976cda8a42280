/*
 * Shows the frame of a target report so the user can select cells, and turns the selection into
 * formula text. The constructor reads the frame into a shared workbook, records in loaded_ whether
 * that worked, gives the workbook to the view and cancels every edit the view starts. Each
 * selection change shows the kind caption of the current cell. OkClick passes every selected range
 * with the target to ComposeReferenceFormula; an error is shown and keeps the dialog open,
 * otherwise the text is kept for formula() and the dialog accepts.
 */
#include "define/ui/other_report_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/cell_attribute.h"
#include "define/formula_services.h"
#include "define/report_frame.h"
#include "env/database.h"
#include "env/messages.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

using namespace Qt::StringLiterals;

OtherReportDialog::OtherReportDialog(const ReferenceTarget& target, QWidget* parent)
    : QDialog(parent), target_(target), frame_(std::make_shared<Workbook>()) {
  setObjectName(u"OtherReportDialog"_s);
  setWindowTitle(u"取报表数据"_s);
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  layout->addWidget(heading_);
  view_ = new WorkbookView(this);
  layout->addWidget(view_, 1);
  kindCaption_ = new QLabel(this);
  layout->addWidget(kindCaption_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(u"确定"_s, this);
  auto* cancel = new QPushButton(u"取消"_s, this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &OtherReportDialog::OkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The view gets the book even when loading failed; callers check isLoaded before showing the
  // dialog.
  loaded_ = LoadFrame();
  view_->setBook(frame_);
  // The frame is only looked at: no cell is edited here.
  connect(view_, &WorkbookView::OnStartEdit, this, [](EditRequest& request) { request.cancel = true; });
  connect(view_, &WorkbookView::OnSelChange, this, &OtherReportDialog::ShowKindCaption);
  resize(760, 520);
}

Workbook& OtherReportDialog::frame() const { return *frame_; }

bool OtherReportDialog::LoadFrame() {
  const Result<QString> reportName = ReadBaseReportFrame(ReportDatabase(), target_.report, *frame_);
  if (!reportName) {
    ShowInfo(kPromptCaption, u"无法读取报表格式, 报表 ["_s + target_.report + u"] 可能已损坏.   "_s);
    return false;
  }
  // After a successful read the face sheet is made current, and the heading names the report.
  frame_->setSheet(kFaceSheet);
  heading_->setText(HeadingText(*reportName));
  return true;
}

QString OtherReportDialog::HeadingText(const QString& reportName) const {
  const QString report = u"报表编号: "_s + target_.report + u"  "_s + u" 报表名称: "_s + reportName + u" ]"_s;
  // The own report is checked first; the unit name is shown only when the same report is read for
  // a non-empty unit, otherwise the heading reads as another report.
  if (target_.itself) return u"      取本报表数据    [ "_s + report;
  if (target_.sameReport && !target_.unit.isEmpty())
    return u"       取其它单位数据    [ 单位名称: "_s + UnitName(target_.unit) + u" -- "_s + report;
  return u"      取其它报表数据    [ "_s + report;
}

void OtherReportDialog::ShowKindCaption() {
  const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(*frame_, frame_->Row(), frame_->Col()));
  kindCaption_->setText(CellKindCaption(kind.value_or(CellKind::Unset)));
}

void OtherReportDialog::OkClick() {
  QList<CellRange> ranges;
  // Every range of a multiple selection is passed, in selection order.
  for (int i = 0; i < frame_->SelectionCount(); ++i) ranges << frame_->selection(i);
  const ReferenceFormula result = ComposeReferenceFormula(*frame_, ranges, target_);
  if (!result.error.isEmpty()) {
    ShowInfo(kPromptCaption, result.error);
    return;
  }
  formula_ = result.text;
  accept();
}

}  // namespace kq
