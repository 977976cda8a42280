/*
 * Choose is the entry point. It builds the dialog, calls Prepare to give the view its book
 * (stopping on failure), runs it modally and returns chosen_. Prepare shows either the stored base
 * frame or a copy of the caller's frame, as the settings decide, with chooser marks and no cell
 * editing. Selection changes refresh the address and kind panels. chosen_ is set only in OkClick,
 * after CheckChosenCell returns no refusal.
 */
#include "items/ui/item_cell_chooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "calc/cell_attribute.h"
#include "define/formula_services.h"
#include "env/messages.h"
#include "items/item_messages.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"

namespace kq {

ItemCellChooser::ItemCellChooser(QSqlDatabase db, const ItemContext& context, const ChooserSettings& settings,
                                 const Workbook& callerFrame, int placement, const QWidget* callerView,
                                 QWidget* parent)
    : QDialog(parent), db_(std::move(db)), context_(context), settings_(settings), callerFrame_(callerFrame) {
  setWindowTitle(QStringLiteral("选择报表单元"));
  view_ = new WorkbookView(this);
  // Every in-cell edit request is cancelled, so picking never changes the shown frame.
  connect(view_, &WorkbookView::OnStartEdit, this, [](EditRequest& request) { request.cancel = true; });
  connect(view_, &WorkbookView::OnSelChange, this, &ItemCellChooser::ShowSelectedCell);
  // A double click goes through OkClick, so it passes the same checks as the OK button.
  connect(view_, &WorkbookView::OnDblClick, this, [this](int, int) { OkClick(); });

  addressPanel_ = new QLabel(this);
  kindPanel_ = new QLabel(this);
  titlePanel_ = new QLabel(ChooserTitle(context_, settings_), this);
  for (QLabel* panel : {addressPanel_, kindPanel_, titlePanel_}) panel->setFrameShape(QFrame::Panel);
  addressPanel_->setMinimumWidth(120);

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  connect(ok, &QPushButton::clicked, this, &ItemCellChooser::OkClick);
  // Clearing chosen_ makes Choose return nothing after a cancel.
  connect(cancel, &QPushButton::clicked, this, [this] {
    chosen_.reset();
    reject();
  });

  auto* upper = new QHBoxLayout;
  upper->addWidget(addressPanel_);
  upper->addWidget(kindPanel_, 1);
  upper->addWidget(ok);
  upper->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(view_, 1);
  layout->addLayout(upper);
  layout->addWidget(titlePanel_);
  Place(placement, callerView);
}

ItemCellChooser::~ItemCellChooser() = default;

Workbook& ItemCellChooser::book() const { return view_->book(); }

void ItemCellChooser::Place(int placement, const QWidget* callerView) {
  // Placement 0 maximizes the dialog. Any other placement without a caller view gives a 900x600
  // window. Choose always passes 1, so with a view the dialog covers it frameless and 20 pixels
  // taller.
  if (placement == 0 || callerView == nullptr) {
    if (placement == 0) setWindowState(windowState() | Qt::WindowMaximized);
    resize(900, 600);
    return;
  }
  setWindowFlag(Qt::FramelessWindowHint);
  const QPoint topLeft = callerView->mapToGlobal(QPoint(0, 0));
  setGeometry(topLeft.x(), topLeft.y(), callerView->width(), callerView->height() + 20);
}

bool ItemCellChooser::Prepare() {
  auto shown = std::make_shared<Workbook>();
  if (ShowsBaseFrame(settings_)) {
    // A damaged frame and any other failed load give different messages. Either way Choose returns
    // nothing without showing the dialog.
    const FrameLoad load = LoadStoredFrame(db_, *shown, context_.baseReport, ReportSide::Base);
    if (load == FrameLoad::Damaged) {
      ShowInfo(kItemCaption, QStringLiteral("报表已损坏.   "));
      return false;
    }
    if (load != FrameLoad::Loaded) {
      ShowInfo(kItemCaption, QStringLiteral("无法读取报表格式, 报表 [") + context_.baseReport +
                                 QStringLiteral("] 可能已损坏.   "));
      return false;
    }
  } else {
    try {
      // The caller's frame is copied by saving and reloading its bytes, so marks made on the copy
      // never reach the caller's book.
      LoadFrameFromBytes(*shown, SaveFrameToBytes(callerFrame_));
    } catch (const std::exception&) {
      ShowInfo(kItemCaption, QStringLiteral("报表已损坏.   "));
      return false;
    }
    // The first sheet's extent is set from the caller's sheet, so the shown area matches it.
    shown->worksheet(1).setMaxRow(callerFrame_.worksheet(1).MaxRow());
    shown->worksheet(1).setMaxCol(callerFrame_.worksheet(1).MaxCol());
  }
  shown->setSheet(1);
  MarkChooserCells(db_, *shown, context_, settings_);
  // The chooser marks are not counted as changes to the book.
  shown->setModified(false);
  view_->setBook(shown);
  BookView look = shown->view();
  look.AllowInCellEditing = false;
  look.AllowDelete = false;
  view_->setView(look);
  ShowSelectedCell();
  return true;
}

std::optional<ChosenCell> ItemCellChooser::Choose(QSqlDatabase db, const ItemContext& context,
                                                  const ChooserSettings& settings, const Workbook& callerFrame,
                                                  const QWidget* callerView, QWidget* parent) {
  ItemCellChooser chooser(std::move(db), context, settings, callerFrame, 1, callerView, parent);
  if (!chooser.Prepare()) return std::nullopt;
  chooser.exec();
  return chooser.chosen();
}

void ItemCellChooser::ShowSelectedCell() {
  const Workbook& shown = book();
  // A record without a kind shows the caption for CellKind::Unset.
  const QString record = CellAttributeAt(shown, shown.Row(), shown.Col());
  addressPanel_->setText(CellAddressOf(record));
  kindPanel_->setText(CellKindCaption(CellKindOf(record).value_or(CellKind::Unset)));
}

void ItemCellChooser::OkClick() {
  const Workbook& shown = book();
  const int row = shown.Row();
  const int column = shown.Col();
  // An empty refusal accepts the cell. Otherwise the message is shown and the dialog stays open
  // for another pick.
  if (const QString refusal = CheckChosenCell(db_, shown, row, column, context_, settings_); !refusal.isEmpty()) {
    ShowInfo(kItemCaption, refusal);
    return;
  }
  chosen_ = ChosenCell{row, column, CellAttributeAt(shown, row, column),
                       DescribeCell(shown, row, column, ServiceSet::Dialogs)};
  accept();
}

}  // namespace kq
