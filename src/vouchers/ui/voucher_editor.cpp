/*
 * Builds the elimination voucher editor window and keeps its read-only state, status bar and name
 * labels in step with the current grid line. The constructor sets up the store, the line captions
 * and the lines model, whose caption callback looks up captions_ when called, then buildWindow
 * lays out the tool bar, the header with description and voucher list, the line grid, the line
 * navigator and a five-panel status bar, and showFirstVoucher loads a voucher into them. Moving
 * the grid's current row off a pending line, and appending a row, both post the pending line
 * first. setReadOnly switches the model, the description field and the navigator together.
 */
#include "vouchers/ui/voucher_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "env/database.h"
#include "sheet/workbook.h"
#include "vouchers/amount_text.h"
#include "vouchers/period_text.h"
#include "vouchers/voucher_query.h"
#include "vouchers/ui/voucher_lines_model.h"
#include "vouchers/ui/data_grid.h"

namespace kq {
namespace {

// The report and unit names beside the grid break into lines of this many characters.
constexpr int kLineNameWidth = 20;

// Takes each part of the default voucher date from the stored system period, falling back to
// today's part where the text is blank, not a number or not positive; when the parts form no real
// date, such as month 2 with day 30, today is used whole.
QDate VoucherDateFromSystem() {
  const SystemPeriod period = ReadSystemPeriod();
  const QDate today = QDate::currentDate();
  const auto part = [](const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : fallback;
  };
  const QDate date(part(period.year, today.year()), part(period.month, today.month()), part(period.day, today.day()));
  return date.isValid() ? date : today;
}

}  // namespace

// buildWindow must run before showFirstVoucher, since loading a voucher fills the grid, list,
// labels and status panels that buildWindow creates.
VoucherEditor::VoucherEditor(QSqlDatabase db, QWidget* parent)
    : QDialog(parent),
      db_(db),
      store_(db),
      captions_(db),
      model_(std::make_unique<VoucherLinesModel>(
          [this](const QString& report, const QString& item) { return captions_.caption(report, item); })),
      printBook_(std::make_unique<Workbook>()),
      voucherDate_(VoucherDateFromSystem()) {
  buildWindow();
  showFirstVoucher();
}

// The grid goes before the lines model it shows, so that an open cell editor never commits
// into a model already gone.
VoucherEditor::~VoucherEditor() { delete grid_; }

void VoucherEditor::buildWindow() {
  setWindowTitle(QStringLiteral("设置抵销凭证"));
  auto* tools = new QToolBar(this);
  // Each tool button is given by object name, caption, tool tip, standard icon and command; the
  // object names are what button() looks up.
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap icon;
    std::function<void()> command;
  } toolCommands[] = {
      {"newVoucherButton", "新增凭证", "增加一张凭证", QStyle::SP_FileIcon, [this] { NewVoucher(); }},
      {"deleteVoucherButton", "删除凭证", "删除当前凭证", QStyle::SP_TrashIcon, [this] { DeleteVoucher(); }},
      {"previousVoucherButton", "上张凭证", "上张凭证", QStyle::SP_ArrowBack, [this] { PreviousVoucher(); }},
      {"nextVoucherButton", "下张凭证", "下张凭证", QStyle::SP_ArrowForward, [this] { NextVoucher(); }},
      {"importTemplateButton", "导入模板", "导入模板", QStyle::SP_DialogOpenButton, [this] { ImportTemplate(); }},
      {"saveAsTemplateButton", "导出模板", "另存为模板", QStyle::SP_DialogSaveButton, [this] { SaveAsTemplate(); }},
      {"holdingRatiosButton", "资产比例", "资产占有比例", QStyle::SP_FileDialogInfoView, [this] { SetHoldingRatios(); }},
      {"printPreviewButton", "预览打印", "打印当前凭证", QStyle::SP_FileDialogContentsView, [this] { PrintPreview(); }},
      {"voucherDateButton", "选择日期", "选择制证日期", QStyle::SP_FileDialogDetailedView, [this] { ChooseVoucherDate(); }},
      {"exitButton", "退出(&E)", "退出", QStyle::SP_DialogCloseButton, [this] { close(); }}};
  for (const auto& command : toolCommands) {
    auto* button = new QToolButton(tools);
    button->setObjectName(QString::fromLatin1(command.name));
    button->setText(QString::fromUtf8(command.caption));
    button->setIcon(style()->standardIcon(command.icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setToolTip(QString::fromUtf8(command.hint));
    // connect keeps its own copy of the std::function, so the table can be a local that ends with
    // buildWindow.
    connect(button, &QToolButton::clicked, this, command.command);
    tools->addWidget(button);
  }

  auto* title = new QLabel(QStringLiteral("抵销凭证"), this);
  QFont titleFont = title->font();
  titleFont.setPointSize(16);
  titleFont.setBold(true);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);

  descriptionField_ = new QLineEdit(this);
  descriptionField_->setObjectName(QStringLiteral("descriptionField"));
  // The filter on this field, in the line-entry code, warns when read-only, sends Enter on to the
  // lines and saves the description when focus leaves.
  descriptionField_->setMaxLength(100);
  descriptionField_->installEventFilter(this);
  voucherList_ = new QComboBox(this);
  voucherList_->setObjectName(QStringLiteral("voucherList"));
  voucherList_->setMinimumWidth(110);
  // activated is emitted only for a choice made by the user, not when code sets the current item,
  // so loading a voucher does not re-enter ChooseVoucher.
  connect(voucherList_, &QComboBox::activated, this, [this](int index) { ChooseVoucher(voucherList_->itemText(index)); });
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel(QStringLiteral("凭证摘要："), this));
  header->addWidget(descriptionField_, 1);
  header->addSpacing(20);
  header->addWidget(new QLabel(QStringLiteral("凭证编号："), this));
  header->addWidget(voucherList_);

  grid_ = new DataGrid(this);
  grid_->setObjectName(QStringLiteral("lineGrid"));
  grid_->setModel(model_.get());
  // The handlers address columns through kColDirection to kColAmount, so this order and those
  // constants must agree; the direction column offers 借 and 贷.
  grid_->setColumns({{"FPZ_FX", QStringLiteral("凭证方向"), 51, {QStringLiteral("借"), QStringLiteral("贷")}},
                    {"FHBB_NO", QStringLiteral("合并报表编号"), 151, {}, true},
                    {"HBCHINESE", QStringLiteral("合并单元名称"), 286, {}, true},
                    {"FDW_NO", QStringLiteral("单位代号"), 101, {}, true},
                    {"FPZ_AMT", QStringLiteral("金额"), 103, {}}});
  // The key-down handler takes Insert, Tab and Ctrl+Enter for starting lines and moving across
  // columns, the key-press handler filters typed characters per column; each returns true when it
  // has used the key.
  grid_->setKeyDownHandler([this](QKeyEvent* event) { return cycleKey(event); });
  grid_->setKeyPressHandler([this](QKeyEvent* event) { return gridKey(event); });
  connect(grid_, &DataGrid::ellipsisClicked, this,
          [this](const QModelIndex& index) { PickForColumn(index.row(), index.column()); });
  // Double-clicking the direction cell flips its direction; on other columns it opens that
  // column's picker, and PickForColumn does nothing for the amount column.
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.column() == kColDirection) {
      toggleDirection(index.row());
      return;
    }
    PickForColumn(index.row(), index.column());
  });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            // Leaving a pending row posts it first; if posting fails, a queued call runs after the
            // selection change has finished and puts the cursor back on the pending row in the
            // current column. closing_ skips the post while the window closes.
            const std::optional<int> pending = model_->pendingRow();
            if (pending && current.isValid() && current.row() != *pending && !closing_ && !PostLine()) {
              QMetaObject::invokeMethod(this, [this] {
                if (const std::optional<int> row = model_->pendingRow()) {
                  grid_->setCurrentIndex(model_->index(*row, grid_->currentIndex().column()));
                }
              }, Qt::QueuedConnection);
            }
            showLineNames();
            fillStatusBar();
          });
  // An append through the model goes ahead only when no line is pending or the pending one posts.
  model_->setBeforeAppend([this] { return !model_->pendingRow() || PostLine(); });

  navigator_ = new QWidget(this);
  navigator_->setObjectName(QStringLiteral("lineNavigator"));
  auto* navigation = new QHBoxLayout(navigator_);
  navigation->setContentsMargins(0, 0, 0, 0);
  const struct {
    const char* name;
    const char* text;
    const char* hint;
    void (VoucherEditor::*command)();
  } navigatorButtons[] = {{"insertLineButton", "+", "增加分录", &VoucherEditor::InsertLine},
                          {"deleteLineButton", "-", "删除当前分录", &VoucherEditor::DeleteLine},
                          {"postLineButton", "✓", "提交分录", nullptr},
                          {"cancelLineButton", "✗", "取消编辑", &VoucherEditor::CancelLine}};
  for (const auto& entry : navigatorButtons) {
    auto* navButton = new QToolButton(navigator_);
    navButton->setObjectName(QString::fromLatin1(entry.name));
    navButton->setText(QString::fromUtf8(entry.text));
    navButton->setToolTip(QString::fromUtf8(entry.hint));
    navigation->addWidget(navButton);
    // PostLine returns bool and so cannot be a void member pointer in the table; its null entry is
    // connected through a lambda instead.
    if (entry.command != nullptr) {
      connect(navButton, &QToolButton::clicked, this, entry.command);
    } else {
      connect(navButton, &QToolButton::clicked, this, [this] { PostLine(); });
    }
  }
  navigation->addStretch();

  reportName_ = new QLabel(this);
  unitName_ = new QLabel(this);
  auto* names = new QHBoxLayout;
  names->addWidget(navigator_);
  names->addWidget(new QLabel(QStringLiteral("合并报表名称："), this), 0, Qt::AlignTop);
  names->addWidget(reportName_, 1, Qt::AlignTop);
  names->addWidget(new QLabel(QStringLiteral("单位名称："), this), 0, Qt::AlignTop);
  names->addWidget(unitName_, 1, Qt::AlignTop);

  auto* statusBar = new QStatusBar(this);
  statusBar->setObjectName(QStringLiteral("statusBar"));
  statusBar->setSizeGripEnabled(false);
  // Widths for the panels of voucher count, current voucher time, debit total, credit total and
  // difference; only the time panel is right-aligned.
  const int widths[] = {90, 160, 160, 160, 90};
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(statusBar);
    panels_[i]->setMinimumWidth(widths[i]);
    if (i == 1) panels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar->addWidget(panels_[i]);
  }

  auto* layout = new QVBoxLayout(this);
  // setMenuBar places the tool bar above every other row of the layout.
  layout->setMenuBar(tools);
  layout->addWidget(title);
  layout->addLayout(header);
  layout->addWidget(grid_, 1);
  layout->addLayout(names);
  layout->addWidget(statusBar);
  resize(780, 480);
}

// Finds tool and navigator buttons by the object names set in buildWindow; an unknown name gives
// nullptr.
QToolButton* VoucherEditor::button(const QString& objectName) const { return findChild<QToolButton*>(objectName); }

// panel must be 0 to 4, the indexes of panels_; it is not range-checked.
QString VoucherEditor::statusText(int panel) const { return panels_[panel]->text(); }

// Read-only hides the navigator rather than disabling it and makes the model refuse edits; the
// command handlers still test readOnly_ so they can show the warning.
void VoucherEditor::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  model_->setEditable(!readOnly);
  descriptionField_->setReadOnly(readOnly);
  navigator_->setVisible(!readOnly);
}

// The time panel uses the current stored line's year, month and day and the period kind of its
// report; with no current row or on a new row these stay empty and PeriodText gets an empty kind.
void VoucherEditor::fillStatusBar() {
  panels_[0]->setText(QStringLiteral("凭证总数：") + QString::number(store_.voucherNumbers().size()));
  const int row = grid_->currentIndex().row();
  VoucherLine line;
  line.number = voucherNumber_;
  QString kind;
  if (row >= 0 && row < model_->lineCount() && !model_->isNewRow(row)) {
    const GridLine& shown = model_->line(row);
    line.year = shown.year;
    line.month = shown.month;
    line.day = shown.day;
    kind = store_.periodKind(shown.report);
  }
  panels_[1]->setText(QStringLiteral("当前凭证时间：") + PeriodText(kind, line, voucherDate_));
  // Totals come from the stored lines, so unposted grid edits do not change them once the voucher
  // has stored lines; only with nothing stored are the grid rows totalled, an amount text that
  // does not parse counting as 0.
  std::vector<VoucherLine> lines = store_.lines(voucherNumber_);
  if (lines.empty()) {
    for (int i = 0; i < model_->lineCount(); ++i) {
      VoucherLine shown;
      shown.direction = model_->line(i).direction;
      shown.amount = ParseEnteredAmount(model_->line(i).amountText).value_or(0);
      lines.push_back(shown);
    }
  }
  const VoucherTotals totals = TotalsOf(lines);
  panels_[2]->setText(QStringLiteral("借方合计：") + FormatAmount(totals.debit));
  panels_[3]->setText(QStringLiteral("贷方合计：") + FormatAmount(totals.credit));
  panels_[4]->setText(QStringLiteral("差额：") + FormatAmount(totals.difference()));
}

// Names are looked up by code on each row change and broken every kLineNameWidth characters; an
// empty code clears its label without asking the store, and no current row clears both.
void VoucherEditor::showLineNames() {
  const int row = grid_->currentIndex().row();
  if (row < 0 || row >= model_->lineCount()) {
    reportName_->clear();
    unitName_->clear();
    return;
  }
  const GridLine& line = model_->line(row);
  reportName_->setText(line.report.isEmpty() ? QString()
                                              : BreakIntoLines(store_.reportName(line.report), kLineNameWidth));
  unitName_->setText(line.unit.isEmpty() ? QString() : BreakIntoLines(store_.unitName(line.unit), kLineNameWidth));
}

}  // namespace kq
