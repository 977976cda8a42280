/*
 * A dialog that edits the balance formulas kept in a consolidated report's frame. The frame passed
 * in holds the formulas. A second copy, read from the database, is shown only for picking cells,
 * and every elimination item cell in it carries a marker pattern that PickCell checks. Picks and
 * signs go into whichever side box last had focus or a click. Save, New and Delete change the
 * formulas in the frame and then store the whole frame back. The combo list follows the stored
 * order, so list position p holds formula row p + 1.
 */
#include "items/ui/balance_formulas_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "calc/cell_attribute.h"
#include "env/database.h"
#include "env/messages.h"
#include "items/balance_formulas.h"
#include "items/elimination_store.h"
#include "items/item_messages.h"
#include "items/ui/dialog_widgets.h"
#include "items/ui/formula_dialog_support.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

namespace {

constexpr const char* kPickHint = "   双击选择抵消项目单元";
// The fill pattern written by MarkEliminationCells and tested by PickCell; a cell can be picked
// only if it carries this pattern.
constexpr int kMarkPattern = 2;

QFont DialogFont(int pixels) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

BalanceFormulasDialog::BalanceFormulasDialog(QSqlDatabase db, const ItemContext& context, Workbook& frame, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), context_(context), frame_(frame) {
  setWindowTitle(QStringLiteral("设置平衡公式"));
  setFont(DialogFont(12));
  BuildControls();
}

BalanceFormulasDialog::~BalanceFormulasDialog() = default;

void BalanceFormulasDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  AddToolCommand(*bar, QStringLiteral("新增"), QStringLiteral("编辑新的平衡公式"), [this] { NewClick(); });
  AddToolCommand(*bar, QStringLiteral("保存"), QStringLiteral("检验并保存平衡公式 "), [this] { SaveClick(); });
  AddToolCommand(*bar, QStringLiteral("删除"), QStringLiteral("删除平衡公式"), [this] { DeleteClick(); });
  AddToolCommand(*bar, QStringLiteral("打印"), QStringLiteral("打印平衡公式"), [this] { PrintClick(); });
  AddToolCommand(*bar, QStringLiteral("导出"), QStringLiteral("导出平衡公式"), [this] { ExportClick(); });
  // The sign buttons append to the active side, not to the focused widget.
  bar->addAction(QStringLiteral("+"), [this] { AddSign(u'+'); });
  bar->addAction(QStringLiteral("-"), [this] { AddSign(u'-'); });
  // Created hidden, so it offers no command.
  bar->addAction(QStringLiteral("系数"))->setVisible(false);
  bar->addAction(QStringLiteral("退出"), [this] { reject(); });
  layout->addWidget(bar);

  auto* labels = new QHBoxLayout;
  labels->addWidget(new QLabel(QStringLiteral("平衡公式左子式："), this), 3);
  labels->addWidget(new QLabel(QStringLiteral("平衡关系"), this), 1);
  labels->addWidget(new QLabel(QStringLiteral("平衡公式右子式："), this), 3);
  layout->addLayout(labels);

  auto* sides = new QHBoxLayout;
  left_ = new QPlainTextEdit(this);
  right_ = new QPlainTextEdit(this);
  auto* relation = new QVBoxLayout;
  // A fixed read-only box that shows the relation between the two sides.
  auto* equals = new QPlainTextEdit(QStringLiteral("  ＝"), this);
  equals->setReadOnly(true);
  equals->setMaximumHeight(40);
  clearLeft_ = new QToolButton(this);
  clearLeft_->setText(QStringLiteral("清空左"));
  clearRight_ = new QToolButton(this);
  clearRight_->setText(QStringLiteral("清空右"));
  connect(clearLeft_, &QToolButton::clicked, left_, &QPlainTextEdit::clear);
  connect(clearRight_, &QToolButton::clicked, right_, &QPlainTextEdit::clear);
  relation->addWidget(equals);
  relation->addWidget(clearLeft_);
  relation->addWidget(clearRight_);
  sides->addWidget(left_, 3);
  sides->addLayout(relation, 1);
  sides->addWidget(right_, 3);
  layout->addLayout(sides);
  for (QPlainTextEdit* box : {left_, right_}) box->setMaximumHeight(90);
  // The filter makes a click or focus on either box switch the side that picks and signs go to.
  left_->installEventFilter(this);
  right_->installEventFilter(this);

  explanation_ = new QPlainTextEdit(this);
  explanation_->setReadOnly(true);
  explanation_->setMaximumHeight(80);
  layout->addWidget(explanation_);

  auto* listRow = new QHBoxLayout;
  listRow->addWidget(new QLabel(QStringLiteral("平衡公式列表："), this));
  list_ = new QComboBox(this);
  list_->setFont(DialogFont(14));
  list_->setMaxVisibleItems(10);
  // activated fires only on a user's choice, so setting the index in code does not reload the
  // boxes.
  connect(list_, &QComboBox::activated, this, &BalanceFormulasDialog::SelectEntry);
  listRow->addWidget(list_, 1);
  layout->addLayout(listRow);

  view_ = new WorkbookView(this);
  // Editing in the picking view is cancelled, so its cells stay as loaded and marked.
  connect(view_, &WorkbookView::OnStartEdit, this, [](EditRequest& request) { request.cancel = true; });
  connect(view_, &WorkbookView::OnClick, this, [this](int, int) { status_->setText(QString::fromUtf8(kPickHint)); });
  connect(view_, &WorkbookView::OnDblClick, this, &BalanceFormulasDialog::PickCell);
  layout->addWidget(view_, 1);

  status_ = new QLabel(QString::fromUtf8(kPickHint), this);
  layout->addWidget(status_);
  resize(640, 477);
  // The left side starts active, so the first pick goes to the left box.
  ActivateSide(Side::Left);
}

bool BalanceFormulasDialog::Open() {
  // The shown book is a separate copy read from the database; frame_ keeps the formulas and is
  // what gets stored back.
  auto shown = std::make_shared<Workbook>();
  switch (LoadStoredFrame(db_, *shown, context_.report, ReportSide::Consolidated)) {
    case FrameLoad::Loaded: break;
    case FrameLoad::Damaged:
      ShowInfo(kItemCaption, QStringLiteral("合并报表[ ") + context_.report + QStringLiteral(" ]已损坏.   "));
      return false;
    default:
      ShowInfo(kItemCaption, QStringLiteral("无法读取报表格式, 合并报表[ ") + context_.report +
                                 QStringLiteral(" ]可能已损坏.   "));
      return false;
  }
  shown->setSheet(1);
  MarkEliminationCells(*shown);
  // The flag is cleared after marking, so the copy starts unmodified in the view.
  shown->setModified(false);
  ShowPickingFrame(*view_, shown);
  view_->book().setActiveCell(1, 1);
  // The list is filled from frame_ in formula row order, with nothing selected.
  for (const BalanceFormula& formula : ReadBalanceFormulas(frame_)) list_->addItem(StoredBalanceEntryText(formula));
  list_->setCurrentIndex(-1);
  mode_ = Mode::New;
  return true;
}

void BalanceFormulasDialog::MarkEliminationCells(Workbook& shown) {
  // A failed read is reported; the frame is then shown without marks.
  const Result<std::vector<CellPlace>> places = EliminationCellPlaces(db_, context_.report);
  // When the read fails, the message is shown and the copy stays unmarked, so no cell can be
  // picked.
  if (!places) return ShowInfo(kQueryFailedCaption, kQueryFailedMessage);
  for (const auto& [row, column] : *places) {
    CellFormat mark = shown.format(1, row, column);
    // Picking depends only on the pattern; the colours, font and check mark just make the cells
    // visible.
    mark.fill = CellFill{kMarkPattern, QColor(0, 255, 0), QColor(128, 32, 96)};
    mark.hAlign = HAlign::Center;
    mark.vAlign = VAlign::Center;
    mark.font.bold = true;
    mark.font.size = 18;
    mark.font.color = Qt::blue;
    mark.numberFormat = QStringLiteral("General");
    shown.setFormat(1, row, column, mark);
    // The check mark replaces the cell's shown text in the copy only.
    shown.setText(1, row, column, QStringLiteral("√"));
  }
}

void BalanceFormulasDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Both boxes are cleared each time the dialog is shown, so earlier text is not carried over.
  left_->clear();
  right_->clear();
  ActivateSide(Side::Left);
}

bool BalanceFormulasDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
    if (watched == left_) ActivateSide(Side::Left);
    if (watched == right_) ActivateSide(Side::Right);
  }
  // Events are passed on, so the boxes still take focus and clicks normally.
  return QDialog::eventFilter(watched, event);
}

void BalanceFormulasDialog::ActivateSide(Side side) {
  side_ = side;
  const bool leftActive = side == Side::Left;
  if (leftActive) {
    MarkActiveSide(*left_, *clearLeft_, *right_, *clearRight_);
  } else {
    MarkActiveSide(*right_, *clearRight_, *left_, *clearLeft_);
  }
  status_->setText(leftActive ? QStringLiteral("平衡公式左子式编辑框, 有背景色表示当前处于输入状态")
                              : QStringLiteral("平衡公式右子式编辑框, 有背景色表示当前处于输入状态"));
}

QPlainTextEdit* BalanceFormulasDialog::ActiveBox() const { return side_ == Side::Left ? left_ : right_; }

void BalanceFormulasDialog::AddSign(QChar sign) {
  QPlainTextEdit* box = ActiveBox();
  // A sign is never added to an empty box, so no side starts with an operator. Example: "BLN(A)"
  // becomes "BLN(A) + ".
  if (box->toPlainText().trimmed().isEmpty()) return;
  box->setPlainText(box->toPlainText() + u' ' + sign + u' ');
  box->moveCursor(QTextCursor::End);
}

void BalanceFormulasDialog::PickCell(int row, int column) {
  const Workbook& shown = view_->book();
  // Cells without the marker pattern are refused, so only elimination item cells enter a formula.
  if (shown.format(1, row, column).fill.pattern != kMarkPattern) {
    ShowInfo(kItemCaption, QStringLiteral("只能选择带有绿色底纹的抵消项目单元.   "));
    return;
  }
  const QString id = CellIdOf(CellAttributeAt(shown, row, column)).trimmed();
  QPlainTextEdit* box = ActiveBox();
  // Example: with "BLN(X)" in the box, picking cell id Y gives "BLN(X) + BLN(Y)"; after "BLN(X) -
  // " it gives "BLN(X) - BLN(Y)".
  box->setPlainText(JoinForNextTerm(box->toPlainText()) + QStringLiteral("BLN(") + id + u')');
  box->moveCursor(QTextCursor::End);
}

void BalanceFormulasDialog::SelectEntry(int position) {
  if (position < 0) return;
  // Formulas are read again from frame_, and list position p maps to formula row p + 1.
  const std::vector<BalanceFormula> formulas = ReadBalanceFormulas(frame_);
  if (position >= static_cast<int>(formulas.size())) return;
  list_->setCurrentIndex(position);
  left_->setPlainText(formulas[position].left);
  right_->setPlainText(formulas[position].right);
  ShowExplanation(position + 1);
  mode_ = Mode::Edit;
}

void BalanceFormulasDialog::ShowExplanation(int row) {
  const std::vector<BalanceFormula> formulas = ReadBalanceFormulas(frame_);
  // Rows are 1-based; a row outside the stored formulas leaves the explanation as it is.
  if (row < 1 || row > static_cast<int>(formulas.size())) return;
  explanation_->setPlainText(ExplainBalanceFormula(frame_, context_.report, formulas[row - 1]));
}

bool BalanceFormulasDialog::StoreFrame() {
  HourglassCursor hourglass;
  // An empty error text means the store succeeded.
  const QString error = StoreFrameBlob(db_, context_.report, ReportSide::Consolidated, frame_).error();
  if (error.isEmpty()) return true;
  ShowInfo(kItemCaption, error);
  return false;
}

bool BalanceFormulasDialog::StoreBalanceFormula(int row) {
  WriteBalanceFormula(frame_, row, left_->toPlainText(), right_->toPlainText());
  return StoreFrame();
}

bool BalanceFormulasDialog::IsDuplicate() const {
  return BalanceFormulaExists(frame_, left_->toPlainText(), right_->toPlainText());
}

QString BalanceFormulasDialog::EditedEntryText() const {
  // New entries are added to the list with this text, so a formula saved here compares equal to
  // its own entry until a side is edited.
  return BalanceEntryText(RemoveBlanks(left_->toPlainText()), RemoveBlanks(right_->toPlainText()));
}

void BalanceFormulasDialog::SaveEdited() {
  const int position = list_->currentIndex();
  // Nothing happens without a selection, or when the edited text equals the selected entry, so an
  // unchanged formula is not rewritten.
  if (position < 0 || EditedEntryText() == list_->itemText(position)) return;
  if (!AskYesNo(kItemCaption, QStringLiteral("确定要保存当前修改吗?   "))) return;
  StoreBalanceFormula(position + 1);
  list_->setItemText(position, EditedEntryText());
  ShowExplanation(position + 1);
}

void BalanceFormulasDialog::SaveClick() {
  if (left_->toPlainText().trimmed().isEmpty()) {
    ShowInfo(kItemCaption, QStringLiteral("平衡公式左子式不能为空!   "));
    return;
  }
  if (right_->toPlainText().trimmed().isEmpty()) {
    ShowInfo(kItemCaption, QStringLiteral("平衡公式右子式不能为空!   "));
    return;
  }
  // In Edit mode the selected formula is overwritten; the duplicate test below applies only to new
  // formulas.
  if (mode_ == Mode::Edit) {
    SaveEdited();
    return;
  }
  if (IsDuplicate()) {
    ShowInfo(kItemCaption, QStringLiteral("平衡公式已经存在!   "));
    return;
  }
  // The returned row is the new formula's row, which is used for its explanation.
  const int row = AppendBalanceFormula(frame_, left_->toPlainText(), right_->toPlainText());
  StoreFrame();
  list_->addItem(EditedEntryText());
  // The new entry is selected and the mode becomes Edit, so a second Save edits this formula
  // instead of appending it again.
  list_->setCurrentIndex(list_->count() - 1);
  ShowExplanation(row);
  mode_ = Mode::Edit;
}

void BalanceFormulasDialog::NewClick() {
  // Unlike SaveClick, this tests the raw texts, so a box holding only blanks counts as filled.
  const bool bothSides = !left_->toPlainText().isEmpty() && !right_->toPlainText().isEmpty();
  if (bothSides && mode_ == Mode::New) {
    // A duplicate is dropped and the boxes are cleared, but the explanation and mode are left as
    // they were.
    if (IsDuplicate()) {
      ShowInfo(kItemCaption, QStringLiteral("平衡公式已经存在!   "));
      left_->clear();
      right_->clear();
      list_->setCurrentIndex(-1);
      ActivateSide(Side::Left);
      left_->setFocus();
      return;
    }
    // If the question is declined, the unsaved formula is dropped and StartNew clears the boxes.
    if (AskYesNo(kItemCaption, QStringLiteral("是否保存当前设置?   "))) {
      AppendBalanceFormula(frame_, left_->toPlainText(), right_->toPlainText());
      StoreFrame();
      list_->addItem(EditedEntryText());
    }
  } else if (bothSides) {
    // In Edit mode with both sides filled, changes to the selected formula are offered for saving
    // first.
    SaveEdited();
  }
  StartNew();
}

void BalanceFormulasDialog::StartNew() {
  left_->clear();
  right_->clear();
  explanation_->clear();
  list_->setCurrentIndex(-1);
  ActivateSide(Side::Left);
  left_->setFocus();
  mode_ = Mode::New;
}

void BalanceFormulasDialog::DeleteClick() {
  const int position = list_->currentIndex();
  // With no formula selected, Delete only clears the boxes and nothing in the frame changes.
  if (mode_ == Mode::New || position < 0) {
    left_->clear();
    right_->clear();
    explanation_->clear();
    return;
  }
  if (!ConfirmOkCancel(kItemCaption, QStringLiteral("请确定是否删除当前平衡公式.   "))) return;
  // Formula row position + 1 is removed together with its list entry, so list positions and
  // formula rows stay aligned.
  DeleteBalanceFormula(frame_, position + 1);
  list_->removeItem(position);
  StoreFrame();
  left_->clear();
  right_->clear();
  explanation_->clear();
  list_->setCurrentIndex(-1);
  mode_ = Mode::New;
}

FormulaListing BalanceFormulasDialog::Listing() const {
  // The listing is built from frame_, not from the list texts.
  return BalanceListing(context_.report, context_.reportName, ReadBalanceFormulas(frame_));
}

int BalanceFormulasDialog::PrintFormulas(QPrinter& printer) const { return PrintListing(printer, Listing()); }

void BalanceFormulasDialog::PrintClick() {
  // An empty list is refused with this message before any printer is used.
  PrintFormulaList(this, list_->count() == 0, QStringLiteral("当前报表无平衡公式可供打印！   "),
                   [this](QPrinter& printer) { PrintFormulas(printer); });
}

void BalanceFormulasDialog::ExportClick() {
  // With an empty list, the first text is shown instead of exporting.
  ExportFormulaList(list_->count() == 0,
                    {.nothing = QStringLiteral("当前报表无平衡公式可供导出！   "),
                     .caption = QStringLiteral("导出平衡公式"),
                     .filter = QStringLiteral("文本文件(*.txt)"),
                     .done = QStringLiteral("平衡公式导出成功！   ")},
                    Listing());
}

void EditBalanceFormulas(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent) {
  const std::optional<ItemContext> context = ReadItemContext(db, report);
  // Without a context row the dialog is never built.
  if (!context) {
    ShowInfo(kItemCaption, QStringLiteral("无法读取报表格式, 合并报表[ ") + report + QStringLiteral(" ]可能已损坏.   "));
    return;
  }
  // The frame's modified flag is restored after the dialog, so formula edits the dialog has
  // already stored do not leave the frame marked as changed.
  const bool modified = frame.Modified();
  BalanceFormulasDialog dialog(std::move(db), *context, frame, parent);
  // If the frame cannot be read, Open has already shown its message and the dialog is not shown.
  if (dialog.Open()) {
    ScaleFormToScreen(dialog);
    dialog.exec();
  }
  frame.setModified(modified);
}

}  // namespace kq
