/*
 * Lists the check formulas stored in the frame book and lets them be typed, edited, deleted,
 * printed, exported or composed in the "设置" dialog. The own report, the caption and the explainer
 * are set up on first show, so the list is empty until then. Each list entry carries the sheet row
 * of its formula, and every read goes back to ReadCheckFormulas(frame_) by that row. `editing_`
 * decides whether "保存" appends a new formula or rewrites the focused one. Each change is written
 * into `frame_` and then the whole book is stored through StoreFrameBlob.
 */
#include "items/ui/check_list_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "env/messages.h"
#include "items/check_formulas.h"
#include "items/item_messages.h"
#include "items/ui/check_formula_dialog.h"
#include "items/ui/dialog_widgets.h"
#include "items/ui/formula_dialog_support.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Item data role holding a formula's 1-based row among ReadCheckFormulas(frame_). It can differ
// from the list position because nameless formulas get no entry.
constexpr int kRowRole = Qt::UserRole;

// Typed text is upper-cased as it is typed.
void UpperCaseInput(QLineEdit* edit) {
  // textEdited fires only on user edits, not on the setText below, so the handler does not call
  // itself again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const int cursor = edit->cursorPosition();
    edit->setText(text.toUpper());
    // setText leaves the cursor at the end; putting it back keeps typing in the middle of the text
    // where it was.
    edit->setCursorPosition(cursor);
  });
}

QPlainTextEdit* ReadOnlyBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setReadOnly(true);
  return box;
}

}  // namespace

// Populate is not called here but on first show, so the book's report side is read only once the
// dialog is shown.
CheckListDialog::CheckListDialog(QSqlDatabase db, const ItemContext& context, Workbook& frame, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), context_(context), frame_(frame) {
  setWindowTitle(QStringLiteral("审核公式列表"));
  BuildControls();
  setGeometry(1, 1, 640, 477);
}

CheckListDialog::~CheckListDialog() = default;

void CheckListDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  set_ = AddToolCommand(*bar, QStringLiteral("设置"), QStringLiteral("单元稽核关系"), [this] { SetClick(); });
  AddToolCommand(*bar, QStringLiteral("录入"), QStringLiteral("手工录入审核公式"), [this] { EntryClick(); });
  AddToolCommand(*bar, QStringLiteral("保存"), QStringLiteral("保存录入或修改后的审核公式"), [this] { SaveClick(); });
  delete_ = AddToolCommand(*bar, QStringLiteral("删除"), QStringLiteral("删除表达式，按Ctrl键可删多个"),
                           [this] { DeleteClick(); });
  AddToolCommand(*bar, QStringLiteral("打印"), QStringLiteral("打印表达式"), [this] { PrintClick(); });
  AddToolCommand(*bar, QStringLiteral("导出"), QStringLiteral("文件导出"), [this] { ExportClick(); });
  bar->addAction(QStringLiteral("退出"), [this] { reject(); });
  layout->addWidget(bar);

  auto* fields = new QGridLayout;
  name_ = new QLineEdit(this);
  name_->setMaxLength(100);
  formula_ = new QLineEdit(this);
  UpperCaseInput(formula_);
  connect(formula_, &QLineEdit::returnPressed, this, &CheckListDialog::SaveClick);
  fields->addWidget(new QLabel(QStringLiteral("审核公式名称："), this), 0, 0);
  fields->addWidget(name_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("审核公式："), this), 1, 0);
  fields->addWidget(formula_, 1, 1);
  layout->addLayout(fields);

  auto* middle = new QHBoxLayout;
  explanation_ = ReadOnlyBox(this);
  middle->addWidget(explanation_, 2);
  auto* query = new QGroupBox(QStringLiteral("查询数据项目含义"), this);
  auto* queryLayout = new QVBoxLayout(query);
  auto* queryRow = new QHBoxLayout;
  address_ = new QLineEdit(QStringLiteral("C5"), query);
  UpperCaseInput(address_);
  connect(address_, &QLineEdit::returnPressed, this, &CheckListDialog::QueryClick);
  auto* queryButton = new QPushButton(QStringLiteral("查询"), query);
  queryButton->setAutoDefault(false);
  connect(queryButton, &QPushButton::clicked, this, &CheckListDialog::QueryClick);
  queryRow->addWidget(address_);
  queryRow->addWidget(queryButton);
  queryLayout->addLayout(queryRow);
  meaning_ = ReadOnlyBox(query);
  queryLayout->addWidget(meaning_);
  middle->addWidget(query, 1);
  layout->addLayout(middle);

  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(list_, &QListWidget::itemSelectionChanged, this, &CheckListDialog::ShowSelectedFormula);
  layout->addWidget(list_, 1);
}

void CheckListDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // `explainer_` is null only before the first Populate, so later shows keep the list and caption
  // as they are.
  if (!explainer_) Populate();
}

void CheckListDialog::Populate() {
  // A consolidated frame explains against the report itself; any other side uses the base report's
  // number and name.
  const ReportSide side = FrameReportSide(frame_);
  own_ = side == ReportSide::Consolidated ? OwnReport{context_.report, context_.reportName, side}
                                          : OwnReport{context_.baseReport, context_.baseReportName, side};
  explainer_ = std::make_unique<CheckFormulaExplainer>(db_, frame_, own_);
  setWindowTitle(QStringLiteral("审核公式列表  [ ") + own_.name + QStringLiteral(" ]"));
  FillList();
}

void CheckListDialog::FillList() {
  // Blocks itemSelectionChanged while the list is rebuilt, so ShowSelectedFormula does not run on
  // half-filled contents.
  const QSignalBlocker blocker(list_);
  list_->clear();
  int row = 0;
  for (const CheckFormula& formula : ReadCheckFormulas(frame_)) {
    // The row is counted before the nameless skip so later entries keep their sheet rows; for
    // formulas A, "" and B, A gets row 1 and B row 3.
    ++row;
    if (formula.name.isEmpty()) continue;
    auto* entry = new QListWidgetItem(CheckEntryText(formula), list_);
    entry->setData(kRowRole, row);
  }
  // The list is rebuilt with no selection, so deletion stays off until something is selected.
  delete_->setEnabled(false);
}

int CheckListDialog::FocusedRow() const {
  const QListWidgetItem* focused = list_->currentItem();
  // A current item can remain after the selection is cleared; only a selected current item counts,
  // otherwise 0.
  if (focused == nullptr || list_->selectedItems().isEmpty()) return 0;
  return focused->data(kRowRole).toInt();
}

void CheckListDialog::ShowSelectedFormula() {
  const int row = FocusedRow();
  delete_->setEnabled(!list_->selectedItems().isEmpty());
  if (row == 0) return;
  // Rows are 1-based and the vector is 0-based, hence `row - 1`; the formula is shown as one line
  // of left side, relation and right side.
  const CheckFormula formula = ReadCheckFormulas(frame_).at(row - 1);
  name_->setText(formula.name);
  formula_->setText(formula.left + formula.relation + formula.right);
  if (explainer_) explanation_->setPlainText(explainer_->ExplainCheckFormula(formula));
  // From here "保存" rewrites this row instead of appending.
  editing_ = true;
}

void CheckListDialog::StoreCheckFormulas() {
  const QString error = StoreFrameBlob(db_, own_.number, own_.side, frame_).error();
  if (!error.isEmpty()) ShowInfo(kItemCaption, error);
}

void CheckListDialog::SetClick() {
  {
    // The composer is scoped so it is destroyed before the list is refilled from the book it
    // changed.
    CheckFormulaDialog composer(db_, context_, own_, frame_, this);
    ScaleFormToScreen(composer);
    composer.exec();
  }
  FillList();
  explanation_->clear();
  // After composing, no entry is focused, so the next "保存" appends.
  editing_ = false;
}

void CheckListDialog::SaveClick() {
  const CheckEntryMode mode = editing_ ? CheckEntryMode::Edit : CheckEntryMode::New;
  // Parses and checks the typed line against the book in the given mode; on refusal
  // `typed.formula` is empty and `refusal` holds the message.
  const TypedCheck typed = ReadTypedCheck(frame_, name_->text(), formula_->text(), mode);
  if (!typed.formula) {
    ShowInfo(kItemCaption, typed.refusal);
    return;
  }
  HourglassCursor hourglass;
  const CheckFormula& formula = *typed.formula;
  if (!editing_) {
    const int row = AppendCheckFormula(frame_, formula);
    // The new entry is added with signals blocked, so making it current does not reload the fields
    // just typed.
    const QSignalBlocker blocker(list_);
    auto* entry = new QListWidgetItem(CheckEntryText(formula), list_);
    entry->setData(kRowRole, row);
    list_->clearSelection();
    list_->setCurrentItem(entry);
    delete_->setEnabled(true);
    // The appended formula becomes the edited one, so a second "保存" updates it rather than adding
    // a copy.
    editing_ = true;
  } else if (const int row = FocusedRow(); row > 0) {
    const CheckFormula stored = ReadCheckFormulas(frame_).at(row - 1);
    // Writes only when the typed formula differs from the stored row and the user confirms.
    if (!(stored == formula) && AskYesNo(kItemCaption, QStringLiteral("确定要保存当前修改吗?   "))) {
      WriteCheckFormula(frame_, row, formula);
      list_->currentItem()->setText(CheckEntryText(formula));
    }
  }
  StoreCheckFormulas();
}

void CheckListDialog::EntryClick() {
  const QString typed = formula_->text();
  // Offers to keep a non-blank line that is not already in the book before the fields are cleared
  // for a new entry.
  if (!typed.trimmed().isEmpty() && !CheckFormulaStored(frame_, typed) &&
      AskYesNo(kItemCaption, QStringLiteral("是否保存当前设置?   "))) {
    SaveClick();
  }
  name_->clear();
  formula_->clear();
  name_->setFocus();
  editing_ = false;
}

void CheckListDialog::DeleteClick() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  if (!ConfirmOkCancel(kItemCaption, QStringLiteral("请确定是否要删除选定的审核公式.   "))) return;
  std::vector<int> rows;
  // Every selected entry's row is collected and all are passed to DeleteCheckFormulas together.
  for (const QListWidgetItem* entry : selected) rows.push_back(entry->data(kRowRole).toInt());
  DeleteCheckFormulas(frame_, rows);
  // Deleting renumbers the rows behind it, so the list is rebuilt instead of removing entries one
  // by one.
  FillList();
  StoreCheckFormulas();
  name_->clear();
  formula_->clear();
  explanation_->clear();
  editing_ = false;
}

FormulaListing CheckListDialog::Listing() const {
  // Built from every formula in the book, so printing and exporting do not depend on what the list
  // shows.
  return CheckListing(own_.number, own_.name, ReadCheckFormulas(frame_));
}

int CheckListDialog::PrintFormulas(QPrinter& printer) const { return PrintListing(printer, Listing()); }

void CheckListDialog::PrintClick() {
  PrintFormulaList(this, list_->count() == 0, QStringLiteral("当前报表无审核公式可供打印！   "),
                   [this](QPrinter& printer) { PrintFormulas(printer); });
}

void CheckListDialog::ExportClick() {
  ExportFormulaList(list_->count() == 0,
                    {.nothing = QStringLiteral("当前报表无审核公式可供导出！   "),
                     .caption = QStringLiteral("选择导出文件路径"),
                     .filter = QStringLiteral("Text file   (*.Txt)"),
                     .done = QStringLiteral("公式导出成功！   "),
                     .fileName = CheckExportFileName},
                    Listing());
}

void CheckListDialog::QueryClick() {
  const QString address = address_->text().trimmed();
  if (address.isEmpty()) {
    meaning_->clear();
    return;
  }
  // The address is upper-cased while typed; a blank one only clears the meaning box.
  meaning_->setPlainText(ExplainCellMeaning(frame_, address));
}

void ShowCheckFormulas(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent) {
  const std::optional<ItemContext> context = ReadItemContext(db, report);
  if (!context) {
    // Without the context no own report can be chosen, so the dialog is not opened.
    ShowInfo(kItemCaption, QStringLiteral("无法读取报表格式, 合并报表[ ") + report + QStringLiteral(" ]可能已损坏.   "));
    return;
  }
  // The dialog changes `frame` in place and stores the book itself, so the editor's modified flag
  // is reset afterwards to its value before the dialog.
  const bool modified = frame.Modified();
  CheckListDialog dialog(std::move(db), *context, frame, parent);
  ScaleFormToScreen(dialog);
  dialog.exec();
  frame.setModified(modified);
}

}  // namespace kq
