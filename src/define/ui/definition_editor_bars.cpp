// The definition editor's menus, tool bars and status bar. Commands whose dialogs belong to
// the item dialogs or the fetch wizard are shown but disabled.

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "define/ui/definition_editor.h"
#include "define/ui/translation_rules_dialog.h"
#include "sheet/workbook.h"
#include "sheet/ui/cell_format_dialog.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Keeps the command registered in commands_ and on its menu but invisible; the two template
// commands using it have no handler.
QAction* Hidden(QAction* action) {
  action->setVisible(false);
  return action;
}

// The menu shows the keys; the window answers them while the menu is closed.
QAction* Keyed(QAction* action, const QKeySequence& keys) {
  action->setShortcut(keys);
  // AddCommand parents every action to the editor, so the cast finds the editor and the action
  // joins the window's own actions.
  if (auto* window = qobject_cast<QWidget*>(action->parent())) window->addAction(action);
  return action;
}

// Number formats of the format bar's buttons.
const QString kCurrencyFormat = u"¥#,##0.00"_s;
const QString kPercentFormat = u"0%"_s;
const QString kThousandsFormat = u"#,##0.00"_s;

// The first section of a number format with one decimal more or fewer.
QString WithDecimals(QString format, int change) {
  // "General" counts as "0", so one decimal more gives "0.0" and one fewer leaves "0".
  if (format.compare(u"General"_s, Qt::CaseInsensitive) == 0) format = u"0"_s;
  const qsizetype point = format.indexOf(u'.');
  if (change > 0) {
    // With a point, a zero goes right after it, e.g. "0.00" becomes "0.000".
    if (point >= 0) return format.insert(point + 1, u'0');
    const qsizetype last = format.lastIndexOf(u'0');
    // Without a point, ".0" follows the last zero, e.g. "0%" becomes "0.0%" and "#,##0" becomes
    // "#,##0.0". A format with no zero at all, such as "#", is left as it is.
    return last < 0 ? format : format.insert(last + 1, u".0"_s);
  }
  // Nothing is removed unless a zero directly follows the point, e.g. "0" or "0.#" come back
  // unchanged.
  if (point < 0 || point + 1 >= format.size() || format[point + 1] != u'0') return format;
  format.remove(point + 1, 1);
  // When no zero is left after the point, the point goes too, e.g. "0.0%" becomes "0.%" and then
  // "0%", while "0.00" just becomes "0.0".
  if (point + 1 >= format.size() || format[point + 1] != u'0') format.remove(point, 1);
  return format;
}

}  // namespace

// The caption is the key in commands_. QHash::insert replaces an earlier action of the same
// caption, which then still works but command() no longer finds it. Without run, the action does
// nothing.
QAction* DefinitionEditor::AddCommand(const QString& caption, const std::function<void()>& run) {
  auto* action = new QAction(caption, this);
  if (run) connect(action, &QAction::triggered, this, run);
  commands_.insert(caption, action);
  return action;
}

QAction* DefinitionEditor::AddToggle(const QString& caption, const std::function<void(bool)>& run) {
  auto* action = new QAction(caption, this);
  action->setCheckable(true);
  // Checked before connecting, so setting the initial state does not call run; because it is
  // connected to toggled, a later setChecked from code does call it.
  action->setChecked(true);
  connect(action, &QAction::toggled, this, run);
  commands_.insert(caption, action);
  return action;
}

void DefinitionEditor::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  QMenu* file = menuBar_->addMenu(u"文件[&F]"_s);
  // QKeySequence::Save is the platform's standard save key combination.
  file->addAction(Keyed(AddCommand(u"保存[&S]"_s, [this] { SaveClick(); }), QKeySequence::Save));
  file->addAction(AddCommand(u"另存为[&A]..."_s, [this] { SaveAsClick(); }));
  file->addAction(Hidden(AddCommand(u"另存为模板[&M]"_s)));
  file->addAction(Hidden(AddCommand(u"套用模板格式..."_s)));
  file->addAction(AddCommand(u"引入外部格式..."_s, [this] { ImportFormatClick(); }));
  file->addSeparator();
  file->addAction(AddCommand(u"页面设置..."_s, [this] { PageSetupClick(); }));
  file->addAction(AddCommand(u"打印机设置"_s, [this] { PrinterSetupClick(); }));
  file->addAction(AddCommand(u"打印标题设置"_s, [this] { PrintTitleClick(); }));
  // The print command opens the preview rather than printing directly.
  file->addAction(Keyed(AddCommand(u"打印[&P]..."_s, [this] { PreviewClick(); }), QKeySequence::Print));
  file->addSeparator();
  // Exit goes through reject, so a modified definition is asked about.
  file->addAction(AddCommand(u"退出[E&xit]"_s, [this] { reject(); }));

  QMenu* edit = menuBar_->addMenu(u"编辑[&E]"_s);
  edit->addAction(Keyed(AddCommand(u"撤消"_s, [this] { UndoClick(); }), QKeySequence::Undo));
  // Redo gets Ctrl+Y explicitly rather than the platform's Redo sequence.
  edit->addAction(Keyed(AddCommand(u"重复"_s, [this] { RedoClick(); }), QKeySequence(Qt::CTRL | Qt::Key_Y)));
  edit->addSeparator();
  edit->addAction(AddCommand(u"剪切"_s, [this] { view_->cut(); }));
  edit->addAction(AddCommand(u"复制"_s, [this] { view_->copy(); }));
  edit->addAction(AddCommand(u"粘贴"_s, [this] { view_->paste(); }));
  // Pasting from outside runs the same paste as "粘贴".
  edit->addAction(AddCommand(u"粘贴外部"_s, [this] { view_->paste(); }));
  QAction* painter = AddCommand(u"格式刷"_s, [this] { FormatPainterClick(); });
  painter->setCheckable(true);
  edit->addAction(painter);
  edit->addAction(AddCommand(u"自动填充"_s, [this] { AutoFillClick(); }));
  edit->addSeparator();
  edit->addAction(AddCommand(u"删除"_s, [this] { DeleteClick(); }));
  QMenu* clear = edit->addMenu(u"清除"_s);
  // The three entries differ only in the ClearMode handed to ClearClick.
  clear->addAction(AddCommand(u"全部"_s, [this] { ClearClick(ClearMode::All); }));
  clear->addAction(AddCommand(u"格式"_s, [this] { ClearClick(ClearMode::Formats); }));
  clear->addAction(AddCommand(u"内容"_s, [this] { ClearClick(ClearMode::Contents); }));

  QMenu* view = menuBar_->addMenu(u"视图[&V]"_s);
  view->addAction(AddToggle(u"常用工具栏"_s, [this](bool shown) { standardBar_->setVisible(shown); }));
  view->addAction(AddToggle(u"格式工具栏"_s, [this](bool shown) { formatBar_->setVisible(shown); }));
  view->addAction(AddToggle(u"边框和图形"_s, [this](bool shown) { drawingBar_->setVisible(shown); }));
  // The edit bar, grid lines and headings are options of the report control, changed through
  // SetView rather than by showing a widget.
  view->addAction(
      AddToggle(u"编辑棒"_s, [this](bool shown) { SetView([shown](BookView& v) { v.ShowEditBar = shown; }); }));
  view->addAction(AddToggle(u"状态栏"_s, [this](bool shown) { statusBar_->setVisible(shown); }));
  view->addSeparator();
  view->addAction(
      AddToggle(u"表格线"_s, [this](bool shown) { SetView([shown](BookView& v) { v.ShowGridLines = shown; }); }));
  view->addAction(
      AddToggle(u"行头"_s, [this](bool shown) { SetView([shown](BookView& v) { v.ShowRowHeading = shown; }); }));
  view->addAction(
      AddToggle(u"列头"_s, [this](bool shown) { SetView([shown](BookView& v) { v.ShowColHeading = shown; }); }));
  view->addAction(AddCommand(u"锁定行"_s, [this] { LockRowsClick(); }));
  view->addAction(AddCommand(u"锁定列"_s, [this] { LockColsClick(); }));

  QMenu* insert = menuBar_->addMenu(u"插入[&I]"_s);
  insert->addAction(AddCommand(u"单元格..."_s, [this] { InsertCellsClick(); }));
  insert->addAction(AddCommand(u"行"_s, [this] { InsertRowsClick(); }));
  insert->addAction(AddCommand(u"列"_s, [this] { InsertColsClick(); }));
  insert->addSeparator();
  // The drawing tools live on the bar "边框和图形"; the menu offers the same commands.
  for (const QString& drawing : {u"图表"_s, u"直线"_s, u"弧"_s, u"矩形"_s, u"圆"_s}) insert->addAction(command(drawing));

  QMenu* format = menuBar_->addMenu(u"格式[&O]"_s);
  // Each caption opens the format dialog on one page; "设置单元格格式..." opens it with
  // CellFormatDialog::All.
  const std::pair<QString, int> pages[] = {
      {u"字体"_s, CellFormatDialog::Font},           {u"对齐方式"_s, CellFormatDialog::Alignment},
      {u"单元数字格式"_s, CellFormatDialog::Number}, {u"边框"_s, CellFormatDialog::Border},
      {u"背景颜色"_s, CellFormatDialog::Fill},       {u"设置单元格格式..."_s, CellFormatDialog::All}};
  for (const auto& [caption, page] : pages)
    format->addAction(AddCommand(caption, [this, page = page] { EditFormat(page); }));
  format->addSeparator();
  QMenu* rows = format->addMenu(u"行"_s);
  rows->addAction(AddCommand(u"行高"_s, [this] { RowHeightClick(); }));
  rows->addAction(AddCommand(u"隐藏行"_s, [this] { HideRowsClick(true); }));
  rows->addAction(AddCommand(u"取消行隐藏"_s, [this] { HideRowsClick(false); }));
  QMenu* columns = format->addMenu(u"列"_s);
  columns->addAction(AddCommand(u"列宽"_s, [this] { ColWidthClick(); }));
  columns->addAction(AddCommand(u"隐藏列"_s, [this] { HideColsClick(true); }));
  columns->addAction(AddCommand(u"取消列隐藏"_s, [this] { HideColsClick(false); }));

  QMenu* define = menuBar_->addMenu(u"定义[&D]"_s);
  define->addAction(AddCommand(u"设置单元格类型..."_s, [this] { CellTypeClick(); }));
  define->addAction(AddCommand(u"设置单元格名称..."_s, [this] { CellNameClick(); }));
  define->addAction(AddCommand(u"计算公式..."_s, [this] { FormulaClick(); }));
  define->addAction(AddCommand(u"公式说明..."_s, [this] { FormulaExplainClick(); }));
  define->addSeparator();
  // An item command is enabled only when its dialog function was supplied, and this is fixed once
  // the menus are built.
  const auto itemCommand = [&](const QString& caption, bool available, const std::function<void()>& run) {
    QAction* action = AddCommand(caption, run);
    action->setEnabled(available);
    define->addAction(action);
  };
  itemCommand(u"合并项目..."_s, bool(itemDialogs_.consolidationItems), [this] { ConsolidationItemsClick(); });
  itemCommand(u"抵消项目..."_s, bool(itemDialogs_.eliminationItems), [this] { EliminationItemsClick(); });
  itemCommand(u"少数股东项目..."_s, bool(itemDialogs_.minorityItems),
              [this] { FrameDialogClick(&ItemDialogs::minorityItems); });
  itemCommand(u"抵消项目平衡公式"_s, bool(itemDialogs_.balanceFormulas),
              [this] { FrameDialogClick(&ItemDialogs::balanceFormulas); });
  itemCommand(u"审核公式..."_s, bool(itemDialogs_.checkFormulas),
              [this] { FrameDialogClick(&ItemDialogs::checkFormulas); });
  itemCommand(u"抵销凭证生成设置..."_s, bool(itemDialogs_.eliminationSettings),
              [this] { itemDialogs_.eliminationSettings(db_, params_.number, book(), view_, this); });
  // Translation rules need only the database and report number; the dialog is built and run
  // modally on each use.
  define->addAction(AddCommand(u"外币折算..."_s, [this] { TranslationRulesDialog(db_, params_.number, this).exec(); }));
  define->addSeparator();
  define->addAction(AddCommand(u"公式导出..."_s, [this] { ExportFormulasClick(); }));
  define->addAction(AddCommand(u"公式打印..."_s, [this] { PrintFormulasClick(); }));
}

void DefinitionEditor::BuildStandardBar() {
  standardBar_ = new QToolBar(u"常用工具栏"_s, this);
  standardBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Icons come from the current style's standard pixmaps.
  const auto tool = [this](const QString& caption, QStyle::StandardPixmap pixmap, const std::function<void()>& run) {
    QAction* action = AddCommand(caption, run);
    action->setIcon(style()->standardIcon(pixmap));
    standardBar_->addAction(action);
  };
  // The bar's captions differ from the menu's ("保存" against "保存[&S]"), so these are separate
  // actions in commands_ with the same handlers.
  tool(u"保存"_s, QStyle::SP_DialogSaveButton, [this] { SaveClick(); });
  tool(u"预览"_s, QStyle::SP_FileDialogContentsView, [this] { PreviewClick(); });
  tool(u"计算公式"_s, QStyle::SP_FileDialogDetailedView, [this] { FormulaClick(); });
  tool(u"退出"_s, QStyle::SP_DialogCloseButton, [this] { reject(); });
  standardBar_->addSeparator();
  scaleBox_ = new QComboBox(standardBar_);
  scaleBox_->setEditable(true);
  scaleBox_->addItems({u"200%"_s, u"100%"_s, u"75%"_s, u"50%"_s, u"25%"_s});
  // A placeholder until ShowFrame writes the view's own scale.
  scaleBox_->setCurrentText(u"100%"_s);
  // textActivated fires when a value is picked or entered, not on each typed character.
  connect(scaleBox_, &QComboBox::textActivated, this, &DefinitionEditor::ScaleEntered);
  standardBar_->addWidget(scaleBox_);
}

void DefinitionEditor::BuildFormatBar() {
  formatBar_ = new QToolBar(u"格式工具栏"_s, this);
  fontBox_ = new QFontComboBox(formatBar_);
  // The chosen font name goes through ModifyFormat like the format buttons.
  connect(fontBox_, &QComboBox::textActivated, this,
          [this](const QString& name) { ModifyFormat([name](CellFormat& f) { f.font.name = name; }); });
  formatBar_->addWidget(fontBox_);
  fontSizeBox_ = new QComboBox(formatBar_);
  fontSizeBox_->setEditable(true);
  for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    fontSizeBox_->addItem(QString::number(size));
  fontSizeBox_->setCurrentText(u"9"_s);
  connect(fontSizeBox_, &QComboBox::textActivated, this, [this](const QString& text) {
    bool ok = false;
    const double size = text.toDouble(&ok);
    // A typed size applies only if it parses as a positive number, e.g. "10.5" sets 10.5 while
    // "abc" or "0" change nothing.
    if (ok && size > 0) ModifyFormat([size](CellFormat& f) { f.font.size = size; });
  });
  formatBar_->addWidget(fontSizeBox_);

  const auto button = [this](const QString& caption, const std::function<void(CellFormat&)>& change) {
    // change is copied into the command's lambda, so it outlives this call.
    formatBar_->addAction(AddCommand(caption, [this, change] { ModifyFormat(change); }));
  };
  // Each style lambda flips the flag of the format it is handed.
  button(u"粗体"_s, [](CellFormat& f) { f.font.bold = !f.font.bold; });
  button(u"斜体"_s, [](CellFormat& f) { f.font.italic = !f.font.italic; });
  button(u"下划线"_s, [](CellFormat& f) { f.font.underline = !f.font.underline; });
  formatBar_->addSeparator();
  button(u"左对齐"_s, [](CellFormat& f) { f.hAlign = HAlign::Left; });
  button(u"居中"_s, [](CellFormat& f) { f.hAlign = HAlign::Center; });
  button(u"右对齐"_s, [](CellFormat& f) { f.hAlign = HAlign::Right; });
  formatBar_->addSeparator();
  // These three replace the whole number format instead of editing it.
  button(u"货币样式"_s, [](CellFormat& f) { f.numberFormat = kCurrencyFormat; });
  button(u"百分比样式"_s, [](CellFormat& f) { f.numberFormat = kPercentFormat; });
  button(u"千位分隔样式"_s, [](CellFormat& f) { f.numberFormat = kThousandsFormat; });
  // E.g. "#,##0.00" becomes "#,##0.000"; UpdateKindPanel disables both decimal buttons on
  // row-number cells.
  button(u"增加小数位数"_s, [](CellFormat& f) { f.numberFormat = WithDecimals(f.numberFormat, 1); });
  button(u"减少小数位数"_s, [](CellFormat& f) { f.numberFormat = WithDecimals(f.numberFormat, -1); });
  formatBar_->addSeparator();
  // The border palette opens below its button; colours go through the format dialog pages.
  borderButton_ = new QAction(u"边框"_s, this);
  borderButton_->setObjectName(u"borderButton"_s);
  connect(borderButton_, &QAction::triggered, this, &DefinitionEditor::BorderClick);
  formatBar_->addAction(borderButton_);
  formatBar_->addAction(AddCommand(u"填充颜色"_s, [this] { EditFormat(CellFormatDialog::Fill); }));
  formatBar_->addAction(AddCommand(u"字体颜色"_s, [this] { EditFormat(CellFormatDialog::Font); }));
}

void DefinitionEditor::BuildStatusBar() {
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  // Of the five slots, index 2 becomes the progress bar and panels_[2] stays null, which is why
  // statusPanel refuses panel 3.
  for (int i = 0; i < 5; ++i) {
    if (i == 2) {
      progress_ = new QProgressBar(statusBar_);
      progress_->setMaximumWidth(200);
      progress_->hide();
      statusBar_->addWidget(progress_);
      continue;
    }
    panels_[i] = new QLabel(statusBar_);
    // The clock panel is permanent at the right edge; index 1, which is status panel 2, takes
    // stretch 1 and so the spare width.
    if (i == 4)
      statusBar_->addPermanentWidget(panels_[i]);
    else
      statusBar_->addWidget(panels_[i], i == 1 ? 1 : 0);
  }
  clock_ = new QTimer(this);
  connect(clock_, &QTimer::timeout, this, &DefinitionEditor::UpdateTime);
  // The clock ticks once a second; the direct call fills the panel before the first tick.
  clock_->start(1000);
  UpdateTime();
}

// Shows e.g. "时间: 09:05:03", with two digits for each field.
void DefinitionEditor::UpdateTime() { panels_[4]->setText(u"时间: "_s + QTime::currentTime().toString(u"hh:mm:ss"_s)); }

}  // namespace kq
