/*
 * Lets the user pick an elimination cell on a copy of a consolidated report's frame that cannot be
 * edited. Choose first loads the frame from its stored bytes and checks that the report has
 * elimination items; otherwise it tells the user and returns nothing. The dialog writes out title
 * macros on the face sheet, fills the choosable cells before the view gets the workbook, cancels
 * every edit request and keeps a label in step with the selection. choose(), reached by the
 * button, a double click or plain Enter, resolves the selected cell to its item id and mode and
 * fills pick_ before accepting.
 */
#include "vouchers/ui/elimination_cell_chooser.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "define/formula_services.h"
#include "operate/report_definition.h"
#include "operate/title_macros.h"
#include "schema/frame_book.h"
#include "env/messages.h"
#include "env/ui/told_lookup.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/ui/workbook_view.h"
#include "vouchers/elimination_cells.h"
#include "vouchers/line_caption.h"
#include "vouchers/voucher_rules.h"

namespace kq {
namespace {

const QColor kChoosableFill(255, 255, 204);

// The report's frame; none when the report or its frame is missing or does not read.
std::shared_ptr<Workbook> LoadReportFrame(QSqlDatabase db, const QString& report) {
  // An empty optional, meaning no stored frame, yields no frame, as does bytes that fail to parse.
  const std::optional<QByteArray> bytes = ValueOrTellFailure(ReadReportFrame(db, report));
  if (!bytes) return nullptr;
  auto frame = std::make_shared<Workbook>();
  // A parse error thrown by the loader becomes nullptr, so Choose reports the report as deleted
  // instead of letting the exception escape.
  try {
    LoadFrameFromBytes(*frame, *bytes);
  } catch (const std::exception&) {
    return nullptr;
  }
  return frame;
}

// The face as the user knows it: title macros written out for the report's own unit and the
// current month, and the cells that can be chosen filled in light yellow.
void ShowFaceOnly(Workbook& frame, QSqlDatabase db, const QString& report) {
  frame.setSheet(kFaceSheet);
  const QDate today = QDate::currentDate();
  // The quarter comes from the month as (month + 2) / 3: May gives 7 / 3 = 2, and December gives
  // 14 / 3 = 4.
  const ChosenPeriod period{.year = today.year(), .quarter = (today.month() + 2) / 3, .month = today.month(), .day = today.day()};
  const std::optional<ReportDefinition> definition = ReadReportDefinition(db, report);
  // Without a readable definition the unit name is empty, and the macros are written with it.
  const QString unitName = definition ? ReadUnitName(db, definition->unit) : QString();
  for (const CellPos cell : frame.usedCells(kFaceSheet)) {
    const CellValue value = frame.value(kFaceSheet, cell.row, cell.col);
    // Only constant text cells are rewritten, so formula cells keep their formulas.
    if (!value.isText() || !frame.formula(kFaceSheet, cell.row, cell.col).isEmpty()) continue;
    const QString shown = ApplyTitleMacros(value.toString(), period, unitName);
    if (shown != value.toString()) frame.setText(kFaceSheet, cell.row, cell.col, shown);
  }
  const std::optional<std::vector<CellPos>> choosable = ValueOrTellFailure(EliminationCellPositions(db, report));
  // When the positions cannot be read, the face is shown without highlighting; choose() still
  // checks each cell's mode.
  if (!choosable) return;
  for (const CellPos cell : *choosable) {
    frame.modifyFormat(kFaceSheet, CellRange::cell(cell.row, cell.col), [](CellFormat& format) {
      format.fill.pattern = 1;
      format.fill.color = kChoosableFill;
    });
  }
}

}  // namespace

bool EliminationCellChooser::eventFilter(QObject* watched, QEvent* event) {
  // Enter chooses, as a double click does; the grid would move down.
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only plain Enter chooses; Enter with any modifier goes on to the view.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      choose();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<ItemPick> EliminationCellChooser::Choose(QSqlDatabase db, const QString& report, int startRow, int startColumn,
                                              QWidget* parent) {
  std::shared_ptr<Workbook> frame = LoadReportFrame(db, report);
  if (!frame) {
    ShowInfo(kVoucherCaption, QStringLiteral("此合并报表已被删除，因此没有合并抵销项目！"));
    return std::nullopt;
  }
  // With zero items nothing could be chosen, so the dialog is not opened.
  if (ValueOrTellFailure(CountEliminationItems(db, report)) == 0) {
    ShowInfo(kVoucherCaption, QStringLiteral("您所选的合并报表没有合并抵销项目！"));
    return std::nullopt;
  }
  EliminationCellChooser dialog(db, report, frame, startRow, startColumn, parent);
  // The exec result is not needed: pick_ is set only on the accepting paths of choose(), so a
  // cancel returns an empty pick.
  dialog.exec();
  return dialog.pick();
}

EliminationCellChooser::EliminationCellChooser(QSqlDatabase db, const QString& report, std::shared_ptr<Workbook> frame, int startRow,
                             int startColumn, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), report_(report), view_(new WorkbookView(this)), currentCell_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("选择合并单元"));
  ShowFaceOnly(*frame, db_, report_);
  view_->setBook(std::move(frame));
  BookView options = view_->view();
  options.ShowTabs = false;
  options.ShowEditBar = false;
  view_->setView(options);
  view_->installEventFilter(this);
  // Every edit request is cancelled, so the shown frame cannot be changed.
  connect(view_, &WorkbookView::OnStartEdit, this, [](EditRequest& request) { request.cancel = true; });
  connect(view_, &WorkbookView::OnSelChange, this, &EliminationCellChooser::showCurrentCell);
  connect(view_, &WorkbookView::OnDblClick, this, [this](int, int) { choose(); });
  // Rows and columns count from 1; a start of zero or less falls back to A1.
  view_->moveTo(startRow > 0 ? startRow : 1, startColumn > 0 ? startColumn : 1);
  auto* chooseButton = new QPushButton(QStringLiteral("选 择(&S)"), this);
  auto* cancelButton = new QPushButton(QStringLiteral("取 消(&C)"), this);
  chooseButton->setDefault(true);
  connect(chooseButton, &QPushButton::clicked, this, &EliminationCellChooser::choose);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("当前单元："), this));
  bottom->addWidget(currentCell_);
  bottom->addStretch();
  bottom->addWidget(chooseButton);
  bottom->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addLayout(bottom);
  resize(760, 520);
  showCurrentCell();
}

void EliminationCellChooser::showCurrentCell() {
  const Workbook& book = view_->book();
  const QString address = CellAddress(book.Row(), book.Col());
  // An empty address is shown as A1.
  currentCell_->setText(address.isEmpty() ? QStringLiteral("A1") : address);
}

void EliminationCellChooser::choose() {
  const Workbook& book = view_->book();
  const int row = book.Row();
  const int column = book.Col();
  // With no selection, the user is told and the dialog stays open for another try.
  if (book.SelectionCount() == 0 || row <= 0 || column <= 0) {
    ShowInfo(kVoucherCaption, QStringLiteral("请您先确定要选择的单元格！"));
    return;
  }
  const QString address = CellAddress(row, column);
  const std::optional<QString> id = ValueOrTellFailure(CellIdAt(db_, report_, row, column));
  if (!id) {
    // A cell the report's structure lacks still closes the dialog. The pick carries the id "Error"
    // and the text address=kUnknownItem, and the user is told to repair and regenerate the report.
    pick_ = ItemPick{QStringLiteral("Error"), address + u'=' + kUnknownItem};
    ShowInfo(kVoucherCaption, QStringLiteral("合并报表") + report_ +
                                  QStringLiteral("对应固定报表结构有误，请对产生") + "\n" +
                                  QStringLiteral("此张合并报表的固定报表进行“报表修复”,\n再重新生成合并报表！"));
    accept();
    return;
  }
  const std::optional<QString> mode = ValueOrTellFailure(EliminationModeOf(db_, report_, *id));
  // A mode of "0", or one that cannot be read, is not an elimination cell; the dialog stays open.
  if (!mode || *mode == u"0") {
    ShowInfo(kVoucherCaption, QStringLiteral("您所选的并非抵销单元，请重新选择！"));
    return;
  }
  // An empty mode skips DescribeCell. Either way an empty description becomes kUnknownItem, and
  // the pick text is the address, "=", then the description.
  QString description = mode->isEmpty() ? QString() : DescribeCell(book, row, column, ServiceSet::Dialogs);
  if (description.isEmpty()) description = kUnknownItem;
  pick_ = ItemPick{*id, address + u'=' + description};
  accept();
}

}  // namespace kq
