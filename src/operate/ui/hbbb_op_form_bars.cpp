// The operation window's tool bar, menus, pop-up menu and status bar.

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "operate/ui/bbb_book.h"
#include "operate/ui/hbbb_op_form.h"
#include "sheet/f1book.h"

namespace kq {
namespace {

// The zoom percentages offered by the scale list. ScaleChange maps the combo box index back into
// this same list, so the list items and this table must keep the same order. Example: index 4
// gives "100", which becomes ViewScale 100.
const QStringList kScales = {"10",  "20",  "50",  "80",  "100", "110", "120", "130", "140", "150",
                             "160", "170", "180", "190", "200", "250", "300", "350", "400"};

// Hides the action but keeps it, along with its connection and any caption entry in commands_. It
// returns the action so the call can sit inside addAction.
QAction* Hidden(QAction* action) {
  action->setVisible(false);
  return action;
}

}  // namespace

// Creates an action owned by the window, connects it when a slot is given, and registers it under
// its caption so that command() can find it. The accelerator marker is part of the key, so the
// tool bar's "保存" and the menu's "保存(&S)" are separate actions.
QAction* THBBBOPForm::AddCommand(const QString& caption, void (THBBBOPForm::*slot)()) {
  auto* action = new QAction(caption, this);
  if (slot != nullptr) connect(action, &QAction::triggered, this, slot);
  commands_.insert(caption, action);  // a later command of the same caption takes the name
  return action;
}

// Toggles start checked, which matches a window that shows its tool bar, status bar, grid lines
// and headings. The toggled signal also fires on a programmatic setChecked, so the slot runs
// unless signals are blocked.
QAction* THBBBOPForm::AddToggle(const QString& caption, void (THBBBOPForm::*slot)(bool)) {
  auto* action = new QAction(caption, this);
  action->setCheckable(true);
  action->setChecked(true);
  connect(action, &QAction::toggled, this, slot);
  commands_.insert(caption, action);
  return action;
}

// Builds the "合并" drop-down and the cell pop-up menu. It hangs the pop-up on book_, so the book
// control must exist before this runs. BuildToolBar also needs mergeMenu_ from here, so this runs
// first.
void THBBBOPForm::BuildCommands() {
  mergeMenu_ = new QMenu(this);
  mergeMenu_->addAction(AddCommand(QStringLiteral("汇总"), &THBBBOPForm::HBSBtnClick));
  mergeMenu_->addAction(AddCommand(QStringLiteral("抵销"), &THBBBOPForm::DXBtnClick));
  mergeMenu_->addAction(AddCommand(QStringLiteral("运算"), &THBBBOPForm::CalcBtnClick));

  cellMenu_ = new QMenu(this);
  // Each cell command: its caption, its shortcut, and the window method it runs.
  const struct {
    const char* caption;
    QKeySequence keys;
    void (THBBBOPForm::*slot)();
  } cellCommands[] = {{"剪切", QKeySequence(Qt::CTRL | Qt::Key_X), &THBBBOPForm::CutClick},
                      {"复制", QKeySequence(Qt::CTRL | Qt::Key_C), &THBBBOPForm::CopyClick},
                      {"粘贴", QKeySequence(Qt::CTRL | Qt::Key_V), &THBBBOPForm::PasteClick},
                      {"清除", QKeySequence(Qt::CTRL | Qt::Key_D), &THBBBOPForm::ClearCellClick},
                      {"锁定行", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), &THBBBOPForm::LockRowsClick},
                      {"锁定列", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), &THBBBOPForm::LockColsClick}};
  // These captions have no accelerator marker, so "复制" names this pop-up entry. The edit menu's
  // "复制(&C)" is a separate action that runs the same method.
  for (const auto& command : cellCommands) {
    QAction* action = AddCommand(QString::fromUtf8(command.caption), command.slot);
    action->setShortcut(command.keys);
    cellMenu_->addAction(action);
  }
  // The shortcuts work while the menu is closed: the grid's own clipboard keys would bypass
  // the rules of the cell kinds.
  addActions(cellMenu_->actions());
  // With a custom policy the grid emits customContextMenuRequested instead of showing its own
  // menu. The position arrives in grid coordinates and is mapped to the screen for popup.
  book_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(book_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { cellMenu_->popup(book_->mapToGlobal(at)); });
}

// Builds the tool bar from the style's standard icons, so no image resources are needed. "保存",
// "打印" and "预览" get their own actions, separate from the menu entries with the same meaning.
void THBBBOPForm::BuildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  const auto glyph = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
  const auto tool = [&](QAction* action, QStyle::StandardPixmap pixmap) {
    action->setIcon(glyph(pixmap));
    toolBar_->addAction(action);
    return action;
  };
  // The hidden tool buttons keep the captions of the pop-up entries free for those.
  const auto hiddenTool = [&](const QString& caption, void (THBBBOPForm::*slot)(), QStyle::StandardPixmap pixmap) {
    auto* action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, slot);
    // Hidden before it is added, so the button takes no room on the bar while its action stays
    // connected. The action is not put in commands_.
    tool(Hidden(action), pixmap);
  };
  tool(AddCommand(QStringLiteral("保存"), &THBBBOPForm::SaveBtnClick), QStyle::SP_DialogSaveButton);
  tool(AddCommand(QStringLiteral("打印"), &THBBBOPForm::PreviewClick), QStyle::SP_FileDialogDetailedView);
  tool(AddCommand(QStringLiteral("预览"), &THBBBOPForm::PreviewClick), QStyle::SP_FileDialogContentsView);
  tool(AddCommand(QStringLiteral("撤销"), &THBBBOPForm::UndoClick), QStyle::SP_ArrowBack);
  tool(AddCommand(QStringLiteral("重复"), &THBBBOPForm::RedoClick), QStyle::SP_ArrowForward);
  hiddenTool(QStringLiteral("汇总"), &THBBBOPForm::HBSBtnClick, QStyle::SP_FileDialogListView);
  // widgetForAction finds the button only after the action has been added, so the menu and popup
  // mode are set after tool(). With MenuButtonPopup, the main part runs "合并" and only the arrow
  // opens the drop-down.
  QAction* merge = tool(AddCommand(QStringLiteral("合并"), &THBBBOPForm::MergeBtnClick), QStyle::SP_BrowserReload);
  merge->setMenu(mergeMenu_);
  if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(merge)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  tool(AddCommand(QStringLiteral("审核"), &THBBBOPForm::AuditClick), QStyle::SP_DialogApplyButton);
  hiddenTool(QStringLiteral("运算"), &THBBBOPForm::CalcBtnClick, QStyle::SP_MediaPlay);
  tool(AddCommand(QStringLiteral("合并底稿"), &THBBBOPForm::DraftClick), QStyle::SP_FileDialogInfoView);
  // Exit runs reject, so it goes through the save prompt for a changed report.
  tool(AddCommand(QStringLiteral("退出"), &THBBBOPForm::reject), QStyle::SP_DialogCloseButton);
  toolBar_->addSeparator();
  toolBar_->addWidget(new QLabel(QStringLiteral("显示比例："), toolBar_));
  scaleList_ = new QComboBox(toolBar_);
  scaleList_->addItems(kScales);
  // Set before the connection is made, so choosing the starting value does not run ScaleChange.
  scaleList_->setCurrentText(QStringLiteral("100"));
  // currentIndexChanged passes the index, and ScaleChange turns it back into a percentage through
  // kScales.
  connect(scaleList_, &QComboBox::currentIndexChanged, this, &THBBBOPForm::ScaleChange);
  toolBar_->addWidget(scaleList_);
}

// The menu bar holds the view toggles, the report file commands, editing and the data commands.
// Each "&" caption is its own action, and where it has a tool bar twin it runs the same method.
void THBBBOPForm::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  QMenu* view = menuBar_->addMenu(QStringLiteral("视图(&V)"));
  view->addAction(AddToggle(QStringLiteral("工具栏(&T)"), &THBBBOPForm::ShowToolBar));
  view->addAction(AddToggle(QStringLiteral("状态栏(&S)"), &THBBBOPForm::ShowStatusBar));
  view->addAction(AddToggle(QStringLiteral("表格线(&G)"), &THBBBOPForm::ShowGridLines));
  view->addAction(AddToggle(QStringLiteral("行头(&R)"), &THBBBOPForm::ShowRowHeading));
  view->addAction(AddToggle(QStringLiteral("列头(&C)"), &THBBBOPForm::ShowColHeading));
  view->addAction(AddCommand(QStringLiteral("锁定行(&L)"), &THBBBOPForm::LockRowsClick));
  view->addAction(AddCommand(QStringLiteral("锁定列(&H)"), &THBBBOPForm::LockColsClick));

  QMenu* report = menuBar_->addMenu(QStringLiteral("报表(&R)"));
  report->addAction(AddCommand(QStringLiteral("保存(&S)"), &THBBBOPForm::SaveBtnClick));
  report->addAction(AddCommand(QStringLiteral("另存(&A)"), &THBBBOPForm::SaveAsClick));
  report->addAction(AddCommand(QStringLiteral("关闭(&C)"), &THBBBOPForm::reject));
  report->addSeparator();
  const std::pair<const char*, void (THBBBOPForm::*)()> reportCommands[] = {
      {"纸张设置(&Z)", &THBBBOPForm::PaperSetupClick}, {"页面设置(&G)", &THBBBOPForm::PageSetupClick},
      {"预览(&V)", &THBBBOPForm::PreviewClick},       {"打印(&P)", &THBBBOPForm::PreviewClick},
      {"读取Excel表", &THBBBOPForm::ImportExcelClick}};
  // The structured binding takes each caption and member pointer. fromUtf8 is needed because the
  // captions are plain UTF-8 char literals.
  for (const auto& [caption, slot] : reportCommands) report->addAction(AddCommand(QString::fromUtf8(caption), slot));

  QMenu* edit = menuBar_->addMenu(QStringLiteral("编辑(&E)"));
  const std::pair<const char*, void (THBBBOPForm::*)()> editCommands[] = {
      {"撤销(&U)", &THBBBOPForm::UndoClick}, {"恢复(&R)", &THBBBOPForm::RedoClick},
      {"剪切(&T)", &THBBBOPForm::CutClick},  {"复制(&C)", &THBBBOPForm::CopyClick},
      {"粘贴(&P)", &THBBBOPForm::PasteClick}, {"清除单元数据(&A)", &THBBBOPForm::ClearCellClick}};
  for (const auto& [caption, slot] : editCommands) edit->addAction(AddCommand(QString::fromUtf8(caption), slot));
  edit->addAction(AddCommand(QStringLiteral("清除报表数据(&D)"), &THBBBOPForm::ClearDataClick));

  QMenu* data = menuBar_->addMenu(QStringLiteral("数据(&D)"));
  // "汇总(&G)" and "运算(&C)" stay in the menu but hidden. They are still in commands_, so command()
  // can reach and trigger them.
  data->addAction(Hidden(AddCommand(QStringLiteral("汇总(&G)"), &THBBBOPForm::HBSBtnClick)));
  data->addAction(AddCommand(QStringLiteral("检查项目平衡(&J)"), &THBBBOPForm::CheckBalanceClick));
  data->addAction(AddCommand(QStringLiteral("合并(&H)"), &THBBBOPForm::MergeBtnClick));
  data->addAction(Hidden(AddCommand(QStringLiteral("运算(&C)"), &THBBBOPForm::CalcBtnClick)));
  data->addAction(AddCommand(QStringLiteral("审核"), &THBBBOPForm::AuditClick));
  data->addAction(AddCommand(QStringLiteral("合并底稿(&D)"), &THBBBOPForm::DraftClick));
  // The chooser submenu's entries have no connections, and the submenu itself is hidden.
  QMenu* choose = data->addMenu(QStringLiteral("选择(&X)"));
  choose->addAction(QStringLiteral("选择单位"));
  choose->addAction(QStringLiteral("选择日期"));
  choose->menuAction()->setVisible(false);
  // Owned by the window only. It is not registered in commands_, so command() cannot reach it.
  data->addAction(Hidden(new QAction(QStringLiteral("少数股东权益"), this)));
}

// The status bar has a stretching message label and four fixed panels: clock, Num Lock, Caps Lock
// and Insert. Every panel gets the window as its event filter, and eventFilter then acts only on
// the three key panels.
void THBBBOPForm::BuildStatusBar() {
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  statusText_ = new QLabel(statusBar_);
  statusBar_->addWidget(statusText_, 1);
  const auto panel = [this](const QString& text) {
    auto* label = new QLabel(text, statusBar_);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(48);
    label->installEventFilter(this);
    statusBar_->addPermanentWidget(label);
    return label;
  };
  timePanel_ = panel(QString());
  // Wider than the 48-pixel key panels, so the full "yyyy-MM-dd hh:mm:ss" text fits.
  timePanel_->setMinimumWidth(140);
  numPanel_ = panel(QStringLiteral("数字"));
  // Caps Lock starts in its off text, "小写".
  capsPanel_ = panel(QStringLiteral("小写"));
  insertPanel_ = panel(QStringLiteral("插入"));
  clock_ = new QTimer(this);
  connect(clock_, &QTimer::timeout, this, &THBBBOPForm::UpdateTime);
  // Ticks every second. The direct call fills the panel at once rather than leaving it empty for
  // the first second.
  clock_->start(1000);
  UpdateTime();
}

void THBBBOPForm::UpdateTime() {
  timePanel_->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Flips a key panel between the two texts of its pair. The pair is found by the panel's current
// text, so any text outside the three pairs is left unchanged. Example: "插入" becomes "覆盖", and
// "覆盖" becomes "插入".
void THBBBOPForm::ToggleKeyPanel(QLabel* panel) {
  const std::pair<QString, QString> states[] = {
      {QStringLiteral("数字"), QStringLiteral("箭头")},
      {QStringLiteral("大写"), QStringLiteral("小写")},
      {QStringLiteral("插入"), QStringLiteral("覆盖")}};
  for (const auto& [on, off] : states) {
    if (panel->text() == on || panel->text() == off) {
      panel->setText(panel->text() == on ? off : on);
      return;
    }
  }
}

// Only a double click on one of the three key panels is consumed. Returning true keeps the label
// from also getting the event; everything else, including clicks on the clock panel, goes to the
// base filter.
bool THBBBOPForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == numPanel_ || watched == capsPanel_ || watched == insertPanel_)) {
    ToggleKeyPanel(static_cast<QLabel*>(watched));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// View options ----------------------------------------------------------------------------

void THBBBOPForm::SyncViewChecks() {
  // Copies the book's grid options into the three view toggles. Because the view is read back, the
  // checks show what the book actually holds.
  const BookView& options = book_->view();
  const std::pair<const char*, bool> checks[] = {{"表格线(&G)", options.ShowGridLines},
                                                 {"行头(&R)", options.ShowRowHeading},
                                                 {"列头(&C)", options.ShowColHeading}};
  for (const auto& [caption, shown] : checks) {
    QAction* action = command(QString::fromUtf8(caption));
    // The blocker stops setChecked from emitting toggled. Otherwise ShowGridLines and its siblings
    // would run, and they call this method again.
    const QSignalBlocker blocker(action);
    action->setChecked(shown);
  }
  // The status tip names what the next click does. While grid lines are shown it reads "隐藏表格线".
  command(QStringLiteral("表格线(&G)"))->setStatusTip(options.ShowGridLines ? QStringLiteral("隐藏表格线")
                                                                            : QStringLiteral("显示表格线"));
  command(QStringLiteral("行头(&R)"))->setStatusTip(options.ShowRowHeading ? QStringLiteral("隐藏表格行头")
                                                                          : QStringLiteral("显示表格行头"));
  command(QStringLiteral("列头(&C)"))->setStatusTip(options.ShowColHeading ? QStringLiteral("隐藏表格列头")
                                                                          : QStringLiteral("显示表格列头"));
}

// The tool bar and status bar are window widgets, not book options, so SyncViewChecks leaves their
// checks alone.
void THBBBOPForm::ShowToolBar(bool shown) { toolBar_->setVisible(shown); }
void THBBBOPForm::ShowStatusBar(bool shown) { statusBar_->setVisible(shown); }

void THBBBOPForm::ShowGridLines(bool shown) {
  // The whole view is read, one field is changed and the whole view is written back, so the other
  // options keep their values.
  BookView options = book_->view();
  options.ShowGridLines = shown;
  book_->setView(options);
  // Resyncing updates the status tip for the new state.
  SyncViewChecks();
}

void THBBBOPForm::ShowRowHeading(bool shown) {
  BookView options = book_->view();
  options.ShowRowHeading = shown;
  book_->setView(options);
  SyncViewChecks();
}

void THBBBOPForm::ShowColHeading(bool shown) {
  BookView options = book_->view();
  options.ShowColHeading = shown;
  book_->setView(options);
  SyncViewChecks();
}

void THBBBOPForm::ScaleChange(int index) {
  // The combo box reports index -1 when it has no current item; that is ignored.
  if (index < 0) return;
  BookView options = book_->view();
  // Example: the 16th entry (index 15) sets ViewScale to 250.
  options.ViewScale = kScales.at(index).toInt();
  book_->setView(options);
}

}  // namespace kq
