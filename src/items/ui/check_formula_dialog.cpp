/*
 * Edits the check formulas kept in the editor's frame book. Each formula is a name, a left
 * expression, a relation and a right expression. Terms are built by double-clicking or selecting
 * numeric cells of a display copy of a stored report frame, and prefix_ names the report they
 * refer to. That is the dialog's own report unless another one is chosen. Formulas are read from
 * and written into frame_, and the whole frame is stored through StoreFrameBlob after a save or an
 * import. side_ picks the box that receives input, mode_ decides between appending and rewriting,
 * undoneLast_ drives the one-level undo, and termOpen_ tracks a term being gathered from several
 * Ctrl-selected ranges.
 */
#include "items/ui/check_formula_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "define/ui/report_reference_chooser.h"
#include "env/messages.h"
#include "items/check_composition.h"
#include "items/check_formulas.h"
#include "items/formula_sheets.h"
#include "items/item_messages.h"
#include "items/ui/dialog_widgets.h"
#include "items/ui/formula_dialog_support.h"
#include "items/ui/coefficient_dialog.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

// Builds a list entry. For example, name " 合计 " and key "a=b" give "[ 合计 ]a=b". SaveClick also
// compares these strings to tell whether an edited formula really changed.
QString EntryText(const QString& name, const QString& key) {
  return QStringLiteral("[ ") + name.trimmed() + QStringLiteral(" ]") + key;
}

// The sides and relation as a formula is known by: blanks removed.
QString KeyOf(const CheckFormula& formula) {
  // Compared with Key() from the boxes. Key() uses the untrimmed combo text, but the relation
  // items have no blanks, so the same formula yields the same key either way.
  return RemoveBlanks(formula.left) + formula.relation.trimmed() + RemoveBlanks(formula.right);
}

}  // namespace

CheckFormulaDialog::CheckFormulaDialog(QSqlDatabase db, const ItemContext& context, const OwnReport& own,
                                       Workbook& frame, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), context_(context), own_(own), frame_(frame) {
  setWindowTitle(QStringLiteral("设置审核公式"));
  // Set again in showEvent, so each showing starts with terms of the dialog's own report.
  prefix_ = CheckTermPrefix(own_.number);
  BuildControls();
  // Watching the dialog itself lets Enter on its background clear the status hint.
  installEventFilter(this);
  setGeometry(1, 1, 640, 477);
  // Shows the base report's stored frame, cut to the editor frame's size. If loading fails, only a
  // message appears and the view keeps the empty book set in BuildControls.
  LoadFace(context_.baseReport, ReportSide::Base, true);
}

CheckFormulaDialog::~CheckFormulaDialog() = default;

void CheckFormulaDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  AddToolCommand(*bar, QStringLiteral("选择报表"), QStringLiteral("选择其他报表"), [this] { SelectReportClick(); });
  AddToolCommand(*bar, QStringLiteral("新增公式"), QStringLiteral("编辑新的审核公式"), [this] { NewClick(); });
  AddToolCommand(*bar, QStringLiteral("保存公式"), QStringLiteral("检验并保存表达式"), [this] { SaveClick(); });
  AddToolCommand(*bar, QStringLiteral("撤消输入"), QStringLiteral("撤消一次输入"), [this] { UndoClick(); });
  // Also calls UndoClick, which alternates between undo and redo, so both commands share one
  // toggle.
  AddToolCommand(*bar, QStringLiteral("恢复输入"), QStringLiteral("恢复一次输入"), [this] { UndoClick(); });
  // The action is kept so the context menu can mirror its enabled state and ImportClick can
  // disable it.
  import_ = bar->addAction(QStringLiteral("导入运算公式"), [this] { ImportClick(); });
  // Each of the six characters becomes an action that passes it to AddOperator.
  for (const QChar sign : QStringView(u"+-*/()")) bar->addAction(QString(sign), [this, sign] { AddOperator(sign); });
  bar->addAction(QStringLiteral("系数"), [this] { CoefficientClick(); });
  bar->addAction(QStringLiteral("退出"), [this] { close(); });
  layout->addWidget(bar);

  auto* nameRow = new QHBoxLayout;
  name_ = new QLineEdit(this);
  name_->setMaxLength(100);
  nameRow->addWidget(new QLabel(QStringLiteral("审核公式名称  ："), this));
  nameRow->addWidget(name_, 1);
  layout->addLayout(nameRow);

  auto* sides = new QHBoxLayout;
  left_ = new QPlainTextEdit(this);
  right_ = new QPlainTextEdit(this);
  relation_ = new QComboBox(this);
  relation_->addItems({"=", "<>", ">", ">=", "<", "<="});
  clearLeft_ = new QToolButton(this);
  clearLeft_->setText(QStringLiteral("清空左"));
  clearRight_ = new QToolButton(this);
  clearRight_->setText(QStringLiteral("清空右"));
  // A click made with Ctrl held leaves the box unchanged.
  connect(clearLeft_, &QToolButton::clicked, this, [this] {
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) left_->clear();
  });
  connect(clearRight_, &QToolButton::clicked, this, [this] {
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) right_->clear();
  });
  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(new QLabel(QStringLiteral("审核公式左子式："), this));
  leftColumn->addWidget(left_);
  auto* middle = new QVBoxLayout;
  middle->addWidget(new QLabel(QStringLiteral("审核关系："), this));
  middle->addWidget(relation_);
  middle->addWidget(clearLeft_);
  middle->addWidget(clearRight_);
  auto* rightColumn = new QVBoxLayout;
  rightColumn->addWidget(new QLabel(QStringLiteral("审核公式右子式："), this));
  rightColumn->addWidget(right_);
  sides->addLayout(leftColumn, 3);
  sides->addLayout(middle, 1);
  sides->addLayout(rightColumn, 3);
  layout->addLayout(sides);
  // Filtered so that a press or focus makes a box the active side, Enter shows its hint, and
  // typing resets the undo toggle.
  for (QPlainTextEdit* box : {left_, right_}) {
    box->setMaximumHeight(90);
    box->installEventFilter(this);
    box->setMouseTracking(true);
  }

  auto* listRow = new QHBoxLayout;
  listRow->addWidget(new QLabel(QStringLiteral("报表审核公式列表："), this));
  list_ = new QComboBox(this);
  list_->setMaxVisibleItems(12);
  // activated fires only on a user's choice, which loads that formula into the fields and switches
  // to edit mode.
  connect(list_, &QComboBox::activated, this, &CheckFormulaDialog::SelectEntry);
  listRow->addWidget(list_, 1);
  layout->addLayout(listRow);

  view_ = new WorkbookView(this);
  view_->setBook(std::make_shared<Workbook>());
  // The view is watched for the Ctrl release that ends gathering, and its viewport for the Enter
  // hint.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  view_->setMouseTracking(true);
  // Cancelling every edit request keeps the display frame read-only.
  connect(view_, &WorkbookView::OnStartEdit, this, [](EditRequest& request) { request.cancel = true; });
  // With Ctrl held, a double click is left to the mouse-up path, which gathers ranges instead.
  connect(view_, &WorkbookView::OnDblClick, this, [this](int row, int column) {
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) PickCell(row, column);
  });
  connect(view_, &WorkbookView::OnMouseUp, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int, int) {
            // With Ctrl held, selected ranges are gathered into one term. Without it, a single
            // selection becomes a term of its own.
            if (button == Qt::LeftButton) PickSelection(modifiers & Qt::ControlModifier);
          });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    // Offered only while the toolbar import action is still enabled.
    menu.addAction(QStringLiteral("计算公式快速转换审核公式"), this, [this] { ImportClick(); })
        ->setEnabled(import_->isEnabled());
    menu.exec(view_->mapToGlobal(at));
  });
  layout->addWidget(view_, 1);

  auto* status = new QStatusBar(this);
  status_ = new QLabel(this);
  status->addWidget(status_, 1);
  status->addWidget(new QLabel(this), 1);
  status->addWidget(new QLabel(this), 1);
  layout->addWidget(status);
}

// Loads the report's stored frame into a fresh book. On either failure it shows a message and
// returns false, leaving the current view and book untouched.
bool CheckFormulaDialog::LoadFace(const QString& report, ReportSide side, bool ownCounts) {
  auto shown = std::make_shared<Workbook>();
  switch (LoadStoredFrame(db_, *shown, report, side)) {
    case FrameLoad::Loaded: break;
    case FrameLoad::Damaged:
      ShowInfo(kItemCaption, QStringLiteral("报表[ ") + report + QStringLiteral(" ]已损坏.   "));
      return false;
    default:
      ShowInfo(kItemCaption,
               QStringLiteral("无法读取报表格式, 报表[ ") + report + QStringLiteral(" ]可能已损坏.   "));
      return false;
  }
  if (ownCounts) {
    // With ownCounts, the displayed first sheet takes its row and column counts from the editor's
    // frame.
    shown->worksheet(1).setMaxRow(frame_.worksheet(1).MaxRow());
    shown->worksheet(1).setMaxCol(frame_.worksheet(1).MaxCol());
  }
  shown->setSheet(1);
  // The display copy starts unmodified, since nothing picked from it is meant to be saved.
  shown->setModified(false);
  ShowPickingFrame(*view_, shown);
  view_->moveTo(1, 1);
  return true;
}

// Each showing rebuilds the list from frame_ with no entry chosen. It also empties both sides,
// sets the relation back to "=" and makes the left side active.
void CheckFormulaDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  status_->clear();
  list_->clear();
  for (const CheckFormula& formula : ReadCheckFormulas(frame_)) list_->addItem(CheckEntryText(formula));
  list_->setCurrentIndex(-1);
  prefix_ = CheckTermPrefix(own_.number);
  relation_->setCurrentIndex(0);
  left_->clear();
  right_->clear();
  ActivateSide(Side::Left);
  setWindowTitle(QStringLiteral("设置审核公式 [ ") + own_.name + QStringLiteral(" ]"));
}

// Always passes the event on, so the watched widgets still handle it normally.
bool CheckFormulaDialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
      if (watched == left_) ActivateSide(Side::Left);
      if (watched == right_) ActivateSide(Side::Right);
      break;
    case QEvent::Enter:
      if (watched == left_) status_->setText(QStringLiteral("左表达式编辑框,有背景色表示当前正处在输入状态"));
      if (watched == right_) status_->setText(QStringLiteral("右表达式编辑框,有背景色表示当前正处在输入状态"));
      if (watched == this) status_->clear();
      if (watched == view_->viewport())
        status_->setText(QStringLiteral("双击选择单个单元,单击行标题选中整行,单击列标题选中整列"));
      break;
    case QEvent::KeyPress:
      // Typing makes the next undo request undo again rather than redo.
      if (watched == left_ || watched == right_) undoneLast_ = false;
      break;
    case QEvent::KeyRelease:
      // Releasing Ctrl over the view closes the gathered term and narrows the selection to its
      // last range.
      if (watched == view_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) EndGathering();
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void CheckFormulaDialog::ActivateSide(Side side) {
  side_ = side;
  if (side == Side::Left) {
    MarkActiveSide(*left_, *clearLeft_, *right_, *clearRight_);
  } else {
    MarkActiveSide(*right_, *clearRight_, *left_, *clearLeft_);
  }
}

QPlainTextEdit* CheckFormulaDialog::ActiveBox() const { return side_ == Side::Left ? left_ : right_; }

// An empty term changes nothing. Otherwise the current text is prepared by JoinForNextTerm before
// the term is added.
void CheckFormulaDialog::Append(const QString& term) {
  if (term.isEmpty()) return;
  SetBoxText(JoinForNextTerm(ActiveBox()->toPlainText()) + term);
}

void CheckFormulaDialog::SetBoxText(const QString& text) {
  // One editing step of the box, so that "撤消输入" takes it back.
  QPlainTextEdit* box = ActiveBox();
  // Replacing the whole text through a cursor keeps the box's undo history, whereas setPlainText
  // would clear it.
  QTextCursor cursor(box->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  box->moveCursor(QTextCursor::End);
  undoneLast_ = false;
}

void CheckFormulaDialog::UndoClick() {
  // A single level: a second request brings the undone input back.
  QPlainTextEdit* box = ActiveBox();
  if (undoneLast_) {
    box->redo();
  } else {
    box->undo();
  }
  // First request undoes and sets the flag; the second redoes and clears it; a third undoes again.
  undoneLast_ = !undoneLast_;
}

void CheckFormulaDialog::AddOperator(QChar sign) {
  SetBoxText(WithOperator(ActiveBox()->toPlainText(), sign));
}

void CheckFormulaDialog::CoefficientClick() {
  const QString coefficient = AskCoefficient(this);
  // An empty answer from the coefficient question leaves the box as it is.
  if (coefficient.isEmpty()) return;
  SetBoxText(WithCoefficient(ActiveBox()->toPlainText(), coefficient));
}

void CheckFormulaDialog::PickCell(int row, int column) {
  // Only numeric cells can become terms. Any other cell is refused with a message.
  if (!IsNumericCell(view_->book(), row, column)) {
    ShowInfo(QStringLiteral("提示！"), QStringLiteral("所选择的单元格类型为非数字类型，请选择正确的单元格！"));
    return;
  }
  Append(CellTerm(prefix_, row, column));
}

void CheckFormulaDialog::PickSelection(bool gathering) {
  const Workbook& shown = view_->book();
  const int count = shown.SelectionCount();
  // Only two cases add text: one range without Ctrl, or several ranges with Ctrl. One range with
  // Ctrl, or several without, adds nothing.
  if (count == 1 && !gathering) {
    Append(PickedTerm(shown, prefix_, shown.selection(0)));
  } else if (count > 1 && gathering) {
    // A new gathered term opens only if some selected range holds a numeric cell. It starts as
    // prefix_ followed by ")", and each range is then gathered into it until GatherInto ends the
    // gathering.
    if (!termOpen_) {
      bool found = false;
      for (int i = 0; i < count && !found; ++i) found = !NumericCellsOf(shown, shown.selection(i)).isEmpty();
      if (!found) return;
      Append(prefix_ + u')');
      termOpen_ = true;
      for (int i = 0; i < count && termOpen_; ++i) GatherInto(shown.selection(i));
    } else {
      // While a term is open, each new mouse-up adds only the newest selected range.
      GatherInto(shown.selection(count - 1));
    }
  }
  if (!gathering) ReduceSelection();
}

void CheckFormulaDialog::GatherInto(const CellRange& range) {
  const RangeShape shape = ShapeOf(view_->book(), range);
  // Whole rows or whole columns cannot be mixed with single cells. Meeting one ends the gathering
  // with a message.
  if (shape == RangeShape::WholeColumns || shape == RangeShape::WholeRows) {
    ShowInfo(kItemCaption, shape == RangeShape::WholeColumns
                               ? QStringLiteral("单个单元不能与整列单元同在一个审核公式里!   ")
                               : QStringLiteral("单个单元不能与整行单元同在一个审核公式里!   "));
    EndGathering();
    return;
  }
  const QStringList cells = NumericCellsOf(view_->book(), range);
  // A range without numeric cells leaves the text unchanged.
  if (cells.isEmpty()) return;
  QString text = ActiveBox()->toPlainText();
  // Drops the closing ")". If the text then ends with ",", the cells follow directly; otherwise "
  // + " separates them. For example, "X,a)" plus cells b and c becomes "X,a + b + c)".
  text.chop(1);
  if (!text.endsWith(u',')) text += QStringLiteral(" + ");
  SetBoxText(text + cells.join(QStringLiteral(" + ")) + u')');
}

void CheckFormulaDialog::EndGathering() {
  termOpen_ = false;
  Workbook& shown = view_->book();
  const int count = shown.SelectionCount();
  // With one range or none selected, only termOpen_ changes.
  if (count <= 1) return;
  const CellRange last = shown.selection(count - 1);
  shown.selectRange(last.top, last.left, last.bottom, last.right);
  view_->refresh();
}

void CheckFormulaDialog::ReduceSelection() {
  Workbook& shown = view_->book();
  if (shown.SelectionCount() != 1) return;
  const CellRange range = shown.selection(0);
  // Narrows the single selection: whole rows shrink to their top row, whole columns to their left
  // column, and a block to its top-left cell. Other shapes stay selected without a refresh.
  switch (ShapeOf(shown, range)) {
    case RangeShape::WholeRows:
      shown.selectRange(range.top, range.left, range.top, range.right);
      break;
    case RangeShape::WholeColumns:
      shown.selectRange(range.top, range.left, range.bottom, range.left);
      break;
    case RangeShape::Block:
      shown.selectRange(range.top, range.left, range.top, range.left);
      break;
    default:
      return;
  }
  view_->refresh();
}

void CheckFormulaDialog::SelectReportClick() {
  // A consolidated frame's formulas refer to consolidated reports, a base frame's to base ones.
  const bool consolidated = FrameReportSide(frame_) == ReportSide::Consolidated;
  const ReportCatalog catalog = consolidated ? ReportCatalog::Consolidated : ReportCatalog::Base;
  QString report, unit, token;
  {
    // The chooser starts at the dialog's own report for consolidated frames, and at the base
    // report otherwise.
    ReportReferenceChooser chooser(catalog, consolidated ? own_.number : context_.baseReport, this);
    if (chooser.exec() != QDialog::Accepted || chooser.reportNumber().trimmed().isEmpty()) return;
    report = chooser.reportNumber().trimmed();
    unit = chooser.unit().isEmpty() ? QStringLiteral("11") : chooser.unit();
    token = chooser.periodToken();
  }
  // If the chosen report cannot be loaded, both the shown frame and the prefix stay as they were.
  if (!LoadFace(report, consolidated ? ReportSide::Consolidated : ReportSide::Base, false)) return;
  prefix_ = CheckTermPrefix(report, unit, token);
}

void CheckFormulaDialog::SelectEntry(int position) {
  const std::vector<CheckFormula> formulas = ReadCheckFormulas(frame_);
  // Reads the formulas afresh and ignores positions outside them, including -1.
  if (position < 0 || position >= static_cast<int>(formulas.size())) return;
  const CheckFormula& formula = formulas[position];
  list_->setCurrentIndex(position);
  name_->setText(formula.name);
  left_->setPlainText(formula.left);
  // An unknown relation gives -1 and leaves the combo empty, which SaveClick then refuses.
  relation_->setCurrentIndex(relation_->findText(formula.relation.trimmed()));
  right_->setPlainText(formula.right);
  mode_ = Mode::Edit;
}

QString CheckFormulaDialog::Key() const {
  return RemoveBlanks(left_->toPlainText()) + relation_->currentText() + RemoveBlanks(right_->toPlainText());
}

bool CheckFormulaDialog::KeyStored() const {
  const QString key = Key();
  const std::vector<CheckFormula> stored = ReadCheckFormulas(frame_);
  return std::ranges::any_of(stored, [&](const CheckFormula& formula) { return KeyOf(formula) == key; });
}

void CheckFormulaDialog::StoreCheckFormulas() {
  // Stores the whole frame under the dialog's report number and side. An empty error text means
  // the store succeeded.
  const QString error = StoreFrameBlob(db_, own_.number, own_.side, frame_).error();
  if (!error.isEmpty()) ShowInfo(kItemCaption, error);
}

void CheckFormulaDialog::SaveClick() {
  const QString name = name_->text().trimmed();
  // Checks run in this order: name, name uniqueness for new formulas, left side, right side, then
  // relation. The first failure shows its message and stops the save.
  if (name_->text().isEmpty()) {
    ShowInfo(kItemCaption, QStringLiteral("审核公式名称不能为空!   "));
    return;
  }
  const std::vector<CheckFormula> stored = ReadCheckFormulas(frame_);
  // Names are compared after trimming, and only when adding a new formula.
  if (mode_ == Mode::New &&
      std::ranges::any_of(stored, [&](const CheckFormula& formula) { return formula.name.trimmed() == name; })) {
    ShowInfo(kItemCaption, QStringLiteral("该审核公式名称已经存在!   "));
    return;
  }
  const QString left = left_->toPlainText();
  const QString right = right_->toPlainText();
  if (left.trimmed().isEmpty()) {
    ShowInfo(kItemCaption, QStringLiteral("审核公式左子式不能为空!   "));
    return;
  }
  // ValidateCheckExpression returns the place where the expression goes wrong, or an empty text
  // when it is valid.
  if (const QString error = ValidateCheckExpression(left); !error.isEmpty()) {
    ShowInfo(kItemCaption, QStringLiteral("审核公式左子式输入错误!   \n\r出错位置: '") + error + u'\'');
    return;
  }
  if (right.trimmed().isEmpty()) {
    ShowInfo(kItemCaption, QStringLiteral("审核公式右子式不能为空!   "));
    return;
  }
  if (const QString error = ValidateCheckExpression(right); !error.isEmpty()) {
    ShowInfo(kItemCaption, QStringLiteral("审核公式右子式输入错误! 出错位置: '") + error + u'\'');
    return;
  }
  // The index is -1 after NewClick until the user picks a relation.
  if (relation_->currentIndex() < 0) {
    ShowInfo(kItemCaption, QStringLiteral("审核关系不能为空!   "));
    return;
  }
  HourglassCursor hourglass;
  const QString key = Key();
  const CheckFormula formula{name, left, relation_->currentText().trimmed(), right};
  // A new formula whose key is already stored is refused. Otherwise it is appended, listed and
  // selected, and mode_ switches to Edit so a later save rewrites that same entry.
  if (mode_ == Mode::New) {
    if (KeyStored()) {
      ShowInfo(kItemCaption, QStringLiteral("审核公式已经存在!   "));
      return;
    }
    AppendCheckFormula(frame_, formula);
    list_->addItem(EntryText(name, key));
    list_->setCurrentIndex(list_->count() - 1);
    mode_ = Mode::Edit;
  } else if (const int position = list_->currentIndex();
             position >= 0 && position < static_cast<int>(stored.size()) &&
             EntryText(name, key) != EntryText(stored[position].name, KeyOf(stored[position])) &&
             AskYesNo(kItemCaption, QStringLiteral("确定要保存当前修改吗?   "))) {
    WriteCheckFormula(frame_, position + 1, formula);
    list_->setItemText(position, EntryText(name, key));
  }
  // Reached on every path past the checks, so in edit mode the frame is stored even when nothing
  // was rewritten.
  StoreCheckFormulas();
}

void CheckFormulaDialog::NewClick() {
  const bool filled = !left_->toPlainText().isEmpty() && relation_->currentIndex() >= 0 &&
                      !right_->toPlainText().isEmpty();
  // Offers to save only when both sides and a relation are filled and the key is not stored yet.
  // The fields are cleared afterwards whatever the answer.
  if (filled && !KeyStored() && AskYesNo(kItemCaption, QStringLiteral("是否保存当前设置?   "))) SaveClick();
  name_->clear();
  left_->clear();
  // With no relation chosen, the next save asks for one.
  relation_->setCurrentIndex(-1);
  right_->clear();
  list_->setCurrentIndex(-1);
  mode_ = Mode::New;
  name_->setFocus();
}

void CheckFormulaDialog::ImportClick() {
  if (!ConfirmOkCancel(QStringLiteral("提示"), QStringLiteral("是否将本表中的运算公式转换成审核公式？"))) return;
  {
    HourglassCursor hourglass;
    // Converts the frame's calculation formulas using the current prefix, lists each result and
    // stores the frame once for all of them.
    for (const CheckFormula& formula : ImportCalculationFormulas(frame_, prefix_)) {
      list_->addItem(EntryText(formula.name, formula.left + formula.relation + formula.right));
    }
    StoreCheckFormulas();
  }
  // Disabled after one conversion, so for this dialog it cannot run a second time from the toolbar
  // or the context menu.
  import_->setEnabled(false);
  ShowInfo(QStringLiteral("提示"), QStringLiteral("转换成功"));
}

// "退出", the window's close and Escape all end here.
void CheckFormulaDialog::reject() {
  // Asks only for an unsaved new formula with both sides filled. Yes saves and keeps the dialog
  // open, Cancel keeps it open, and No closes it without saving.
  if (mode_ == Mode::New && !RemoveBlanks(left_->toPlainText()).isEmpty() &&
      !RemoveBlanks(right_->toPlainText()).isEmpty()) {
    const Answer answer = AskYesNoCancel(kItemCaption, QStringLiteral("是否保存审核公式设置?"));
    if (answer == Answer::Yes) SaveClick();
    if (answer != Answer::No) return;
  }
  QDialog::reject();
}

}  // namespace kq
