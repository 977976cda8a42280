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

#include "operate/ui/operated_report_view.h"
#include "operate/ui/operation_window.h"
#include "operate/ui/rates_window.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

const QStringList kScales = {"10",  "20",  "50",  "80",  "100", "110", "120", "130", "140", "150",
                             "160", "170", "180", "190", "200", "250", "300", "350", "400"};

QAction* Hidden(QAction* action) {
  action->setVisible(false);
  return action;
}

// The menu shows the keys beside the caption; they work while the menu is closed.
QAction* Keyed(QAction* action, const QKeySequence& keys) {
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  if (QWidget* window = qobject_cast<QWidget*>(action->parent())) window->addAction(action);
  return action;
}

}  // namespace

// Creates a window-owned action and registers it under its exact caption, accelerator marker
// included, so command() finds it later. "保存" and "保存(&S)" are therefore two separate entries that
// call the same slot.
QAction* OperationWindow::AddCommand(const QString& caption, void (OperationWindow::*slot)()) {
  auto* action = new QAction(caption, this);
  if (slot != nullptr) connect(action, &QAction::triggered, this, slot);
  commands_.insert(caption, action);  // a later command of the same caption takes the name
  return action;
}

// The action is checked before toggled is connected, so the initial check never calls the slot.
// Later setChecked calls do reach the slot, which is why SyncViewChecks blocks signals.
QAction* OperationWindow::AddToggle(const QString& caption, void (OperationWindow::*slot)(bool)) {
  auto* action = new QAction(caption, this);
  action->setCheckable(true);
  action->setChecked(true);
  connect(action, &QAction::toggled, this, slot);
  commands_.insert(caption, action);
  return action;
}

// Must run before BuildToolBar, which hangs mergeMenu_ under the merge button. It also needs view_
// to exist already. The three merge entries here are the ones that own the plain captions "汇总" and
// "运算" in commands_.
void OperationWindow::BuildCommands() {
  mergeMenu_ = new QMenu(this);
  mergeMenu_->addAction(AddCommand(QStringLiteral("汇总"), &OperationWindow::RunSummation));
  mergeMenu_->addAction(AddCommand(QStringLiteral("抵销"), &OperationWindow::RunElimination));
  mergeMenu_->addAction(AddCommand(QStringLiteral("运算"), &OperationWindow::RunCalculation));

  cellMenu_ = new QMenu(this);
  const struct {
    const char* caption;
    QKeySequence keys;
    void (OperationWindow::*slot)();
  } cellCommands[] = {{"剪切", QKeySequence(Qt::CTRL | Qt::Key_X), &OperationWindow::CutCell},
                      {"复制", QKeySequence(Qt::CTRL | Qt::Key_C), &OperationWindow::CopyCell},
                      {"粘贴", QKeySequence(Qt::CTRL | Qt::Key_V), &OperationWindow::PasteIntoSelection},
                      {"清除", QKeySequence(Qt::CTRL | Qt::Key_D), &OperationWindow::ClearCell},
                      {"锁定行", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), &OperationWindow::ToggleRowLock},
                      {"锁定列", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), &OperationWindow::ToggleColumnLock}};
  // Each pop-up command gets its key directly rather than through Keyed; the addActions call below
  // attaches them all to the window at once.
  for (const auto& command : cellCommands) {
    QAction* action = AddCommand(QString::fromUtf8(command.caption), command.slot);
    action->setShortcut(command.keys);
    cellMenu_->addAction(action);
  }
  // The shortcuts work while the menu is closed: the grid's own clipboard keys would bypass
  // the rules of the cell kinds.
  addActions(cellMenu_->actions());
  // With a custom policy the view emits the request with a position in its own coordinates, which
  // must be mapped to global coordinates before popup.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { cellMenu_->popup(view_->mapToGlobal(at)); });
}

void OperationWindow::BuildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Icons come from the current style's standard pixmaps, so their look follows the platform
  // style.
  const auto glyph = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
  const auto tool = [&](QAction* action, QStyle::StandardPixmap pixmap) {
    action->setIcon(glyph(pixmap));
    toolBar_->addAction(action);
    return action;
  };
  // The hidden tool buttons keep the captions of the pop-up entries free for those.
  const auto hiddenTool = [&](const QString& caption, void (OperationWindow::*slot)(), QStyle::StandardPixmap pixmap) {
    // These actions bypass AddCommand and never enter commands_. As a result, command("汇总") and
    // command("运算") still return the merge menu entries.
    auto* action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, slot);
    tool(Hidden(action), pixmap);
  };
  tool(AddCommand(QStringLiteral("保存"), &OperationWindow::SaveReport), QStyle::SP_DialogSaveButton);
  // Print and preview both open the same preview dialog.
  tool(AddCommand(QStringLiteral("打印"), &OperationWindow::PrintPreview), QStyle::SP_FileDialogDetailedView);
  tool(AddCommand(QStringLiteral("预览"), &OperationWindow::PrintPreview), QStyle::SP_FileDialogContentsView);
  tool(AddCommand(QStringLiteral("撤销"), &OperationWindow::Undo), QStyle::SP_ArrowBack);
  tool(AddCommand(QStringLiteral("重复"), &OperationWindow::Redo), QStyle::SP_ArrowForward);
  hiddenTool(QStringLiteral("汇总"), &OperationWindow::RunSummation, QStyle::SP_FileDialogListView);
  // In MenuButtonPopup mode the main part of the button runs RunConsolidation, and its arrow opens
  // mergeMenu_ with summation, elimination and calculation.
  QAction* merge = tool(AddCommand(QStringLiteral("合并"), &OperationWindow::RunConsolidation), QStyle::SP_BrowserReload);
  merge->setMenu(mergeMenu_);
  // widgetForAction returns the button that addAction created; the cast guards the case where it
  // is not a QToolButton.
  if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(merge)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  tool(AddCommand(QStringLiteral("审核"), &OperationWindow::AuditReport), QStyle::SP_DialogApplyButton);
  hiddenTool(QStringLiteral("运算"), &OperationWindow::RunCalculation, QStyle::SP_MediaPlay);
  tool(AddCommand(QStringLiteral("合并底稿"), &OperationWindow::ShowWorksheet), QStyle::SP_FileDialogInfoView);
  tool(AddCommand(QStringLiteral("退出"), &OperationWindow::reject), QStyle::SP_DialogCloseButton);
  toolBar_->addSeparator();
  toolBar_->addWidget(new QLabel(QStringLiteral("显示比例："), toolBar_));
  scaleList_ = new QComboBox(toolBar_);
  scaleList_->addItems(kScales);
  // The text is selected before currentIndexChanged is connected, so neither this selection nor
  // the implicit selection of "10" by addItems calls SetScale.
  scaleList_->setCurrentText(QStringLiteral("100"));
  connect(scaleList_, &QComboBox::currentIndexChanged, this, &OperationWindow::SetScale);
  toolBar_->addWidget(scaleList_);
  // The view gets the same percentages in the same order as the list, so any scale the view steps
  // to has a matching entry.
  std::vector<int> percents;
  for (const QString& scale : kScales) percents.push_back(scale.toInt());
  view_->setZoomSteps(percents);
  // The blocker keeps currentIndexChanged from reaching SetScale, which would otherwise write the
  // same scale back into the view. On this non-editable combo, a percent with no matching entry
  // leaves the selection unchanged.
  connect(view_, &WorkbookView::viewScaleChanged, this, [this](int percent) {
    const QSignalBlocker quiet(scaleList_);
    scaleList_->setCurrentText(QString::number(percent));
  });
}

void OperationWindow::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  QMenu* view = menuBar_->addMenu(QStringLiteral("视图(&V)"));
  // The toggles start checked; SyncViewChecks later sets the grid and heading checks from the
  // view's actual options.
  view->addAction(AddToggle(QStringLiteral("工具栏(&T)"), &OperationWindow::ShowToolBar));
  view->addAction(AddToggle(QStringLiteral("状态栏(&S)"), &OperationWindow::ShowStatusBar));
  view->addAction(AddToggle(QStringLiteral("表格线(&G)"), &OperationWindow::ShowGridLines));
  view->addAction(AddToggle(QStringLiteral("行头(&R)"), &OperationWindow::ShowRowHeading));
  view->addAction(AddToggle(QStringLiteral("列头(&C)"), &OperationWindow::ShowColHeading));
  view->addAction(AddCommand(QStringLiteral("锁定行(&L)"), &OperationWindow::ToggleRowLock));
  view->addAction(AddCommand(QStringLiteral("锁定列(&H)"), &OperationWindow::ToggleColumnLock));

  QMenu* report = menuBar_->addMenu(QStringLiteral("报表(&R)"));
  // QKeySequence::Save is the platform's standard save key.
  report->addAction(Keyed(AddCommand(QStringLiteral("保存(&S)"), &OperationWindow::SaveReport), QKeySequence::Save));
  report->addAction(AddCommand(QStringLiteral("另存(&A)"), &OperationWindow::SaveAs));
  report->addAction(AddCommand(QStringLiteral("关闭(&C)"), &OperationWindow::reject));
  report->addSeparator();
  const std::pair<const char*, void (OperationWindow::*)()> reportCommands[] = {
      {"纸张设置(&Z)", &OperationWindow::PaperSetup}, {"页面设置(&G)", &OperationWindow::PageSetup},
      {"预览(&V)", &OperationWindow::PrintPreview},   {"打印(&P)", &OperationWindow::PrintPreview},
      {"读取Excel表", &OperationWindow::ImportExcel}};
  for (const auto& [caption, slot] : reportCommands) report->addAction(AddCommand(QString::fromUtf8(caption), slot));
  // The lookup works only after the loop above has registered "打印(&P)". Only the print entry gets
  // the Print key, even though preview calls the same slot.
  Keyed(command(QStringLiteral("打印(&P)")), QKeySequence::Print);

  QMenu* edit = menuBar_->addMenu(QStringLiteral("编辑(&E)"));
  const std::pair<const char*, void (OperationWindow::*)()> editCommands[] = {
      {"撤销(&U)", &OperationWindow::Undo},
      {"恢复(&R)", &OperationWindow::Redo},
      {"剪切(&T)", &OperationWindow::CutCell},
      {"复制(&C)", &OperationWindow::CopyCell},
      {"粘贴(&P)", &OperationWindow::PasteIntoSelection},
      {"清除单元数据(&A)", &OperationWindow::ClearCell}};
  for (const auto& [caption, slot] : editCommands) edit->addAction(AddCommand(QString::fromUtf8(caption), slot));
  Keyed(command(QStringLiteral("撤销(&U)")), QKeySequence(Qt::CTRL | Qt::Key_Z));
  Keyed(command(QStringLiteral("恢复(&R)")), QKeySequence(Qt::CTRL | Qt::Key_Y));
  edit->addAction(AddCommand(QStringLiteral("清除报表数据(&D)"), &OperationWindow::ClearReportData));

  QMenu* data = menuBar_->addMenu(QStringLiteral("数据(&D)"));
  // Hidden entries are still registered in commands_ under their "(&G)" and "(&C)" captions.
  data->addAction(Hidden(AddCommand(QStringLiteral("汇总(&G)"), &OperationWindow::RunSummation)));
  data->addAction(AddCommand(QStringLiteral("检查项目平衡(&J)"), &OperationWindow::CheckBalance));
  data->addAction(AddCommand(QStringLiteral("合并(&H)"), &OperationWindow::RunConsolidation));
  data->addAction(Hidden(AddCommand(QStringLiteral("运算(&C)"), &OperationWindow::RunCalculation)));
  data->addAction(AddCommand(QStringLiteral("审核"), &OperationWindow::AuditReport));
  data->addAction(AddCommand(QStringLiteral("合并底稿(&D)"), &OperationWindow::ShowWorksheet));
  data->addAction(AddCommand(QStringLiteral("批量合并..."), &OperationWindow::CloseGroup));
  data->addSeparator();
  data->addAction(AddCommand(QStringLiteral("生成抵销凭证..."), &OperationWindow::ProposeEliminations));
  data->addAction(AddCommand(QStringLiteral("内部往来对账..."), &OperationWindow::ReconcileIntercompany));
  // This action is not in commands_. Each trigger builds a modal rates window on the stack,
  // reading the operation's kind and period at that moment.
  QAction* rates = data->addAction(QStringLiteral("汇率(&L)..."));
  connect(rates, &QAction::triggered, this,
          [this] { RatesWindow(db_, operation().kind(), operation().period(), this).exec(); });
  // The submenu and its two entries have no connections; hiding menuAction hides the whole
  // submenu.
  QMenu* choose = data->addMenu(QStringLiteral("选择(&X)"));
  choose->addAction(QStringLiteral("选择单位"));
  choose->addAction(QStringLiteral("选择日期"));
  choose->menuAction()->setVisible(false);
  data->addAction(Hidden(new QAction(QStringLiteral("少数股东权益"), this)));
}

// statusText_ takes the stretchable left part, and the panels sit on the right as permanent
// widgets. The window filters each panel's events, which is how double clicks reach eventFilter.
// UpdateTime runs once at once, so the time panel is not empty for the first second.
void OperationWindow::BuildStatusBar() {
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
  // The wider minimum fits the 19-character timestamp that UpdateTime writes.
  timePanel_->setMinimumWidth(140);
  // Each initial text must appear in ToggleKeyPanel's table, or double clicks on that panel do
  // nothing.
  numPanel_ = panel(QStringLiteral("数字"));
  capsPanel_ = panel(QStringLiteral("小写"));
  insertPanel_ = panel(QStringLiteral("插入"));
  clock_ = new QTimer(this);
  connect(clock_, &QTimer::timeout, this, &OperationWindow::UpdateTime);
  clock_->start(1000);
  UpdateTime();
}

void OperationWindow::UpdateTime() {
  timePanel_->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Only the label text changes; no keyboard state is read or set here. The pair containing the
// current text is found and the text swapped, e.g. "插入" becomes "覆盖" and back again. Text found in
// no pair is left unchanged.
void OperationWindow::ToggleKeyPanel(QLabel* panel) {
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

// The time panel also has this filter installed, but its events fall through to the base class. A
// double click on any of the three key panels is consumed by returning true.
bool OperationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == numPanel_ || watched == capsPanel_ || watched == insertPanel_)) {
    ToggleKeyPanel(static_cast<QLabel*>(watched));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// View options ----------------------------------------------------------------------------

void OperationWindow::SyncViewChecks() {
  // Signals are blocked while setting the checks; otherwise toggled would call Show*, which calls
  // setView and then this method again. Each status tip names what the next click does, e.g.
  // "隐藏表格线" while lines are shown.
  const BookView& options = view_->view();
  const std::pair<const char*, bool> checks[] = {{"表格线(&G)", options.ShowGridLines},
                                                 {"行头(&R)", options.ShowRowHeading},
                                                 {"列头(&C)", options.ShowColHeading}};
  for (const auto& [caption, shown] : checks) {
    QAction* action = command(QString::fromUtf8(caption));
    const QSignalBlocker blocker(action);
    action->setChecked(shown);
  }
  command(QStringLiteral("表格线(&G)"))->setStatusTip(options.ShowGridLines ? QStringLiteral("隐藏表格线")
                                                                            : QStringLiteral("显示表格线"));
  command(QStringLiteral("行头(&R)"))->setStatusTip(options.ShowRowHeading ? QStringLiteral("隐藏表格行头")
                                                                          : QStringLiteral("显示表格行头"));
  command(QStringLiteral("列头(&C)"))->setStatusTip(options.ShowColHeading ? QStringLiteral("隐藏表格列头")
                                                                          : QStringLiteral("显示表格列头"));
}

void OperationWindow::ShowToolBar(bool shown) { toolBar_->setVisible(shown); }
void OperationWindow::ShowStatusBar(bool shown) { statusBar_->setVisible(shown); }

// The whole option set is copied, one field changed and all of it written back, so other view
// options survive. The check already matches the click; SyncViewChecks is called to refresh the
// status tip.
void OperationWindow::ShowGridLines(bool shown) {
  BookView options = view_->view();
  options.ShowGridLines = shown;
  view_->setView(options);
  SyncViewChecks();
}

void OperationWindow::ShowRowHeading(bool shown) {
  BookView options = view_->view();
  options.ShowRowHeading = shown;
  view_->setView(options);
  SyncViewChecks();
}

void OperationWindow::ShowColHeading(bool shown) {
  BookView options = view_->view();
  options.ShowColHeading = shown;
  view_->setView(options);
  SyncViewChecks();
}

// An index of -1 means no current item. Combo indexes equal kScales indexes because the items were
// added from that list, e.g. index 4 gives ViewScale 100.
void OperationWindow::SetScale(int index) {
  if (index < 0) return;
  BookView options = view_->view();
  options.ViewScale = kScales.at(index).toInt();
  view_->setView(options);
}

}  // namespace kq
