/*
 * Builds the query window: a toolbar, a read-only grid of voucher lines with one selectable row,
 * and a panel of captions with their values for the current line. The constructor fills the grid
 * with all voucher lines. "设置条件" asks the condition dialog, and when it returns a statement,
 * RunStatement rebuilds rows_ and the model, makes the first row current and fills the panel. A
 * change of current row calls showDetails, which reads rows_ at the grid's row index, so rows_ and
 * the model must always be rebuilt together. savedTexts_ keeps the condition texts between dialog
 * openings.
 */
#include "vouchers/ui/voucher_query_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "define/formula_services.h"
#include "env/database.h"
#include "print/ui/grid_printing.h"
#include "vouchers/amount_text.h"
#include "vouchers/ui/voucher_query_conditions_dialog.h"

namespace kq {
namespace {

// A grid column's title and starting pixel width.
struct ListColumn {
  const char16_t* title;
  int width;
};
// There are eight columns, and RunStatement appends exactly eight items per row in this same
// order, so a new entry here needs a matching item there.
constexpr ListColumn kColumns[] = {{u"凭证编号", 64}, {u"报表类型", 64}, {u"日期", 80},  {u"摘要", 130},
                                   {u"单位编号", 88}, {u"单位名称", 200}, {u"方向", 40}, {u"金额", 110}};

// Detail captions, placed two per panel row. showDetails fills values in this order, and detail()
// matches these exact texts, padding spaces included.
const char16_t* const kDetailCaptions[] = {u"凭证日期：", u"凭证摘要：", u"报    表：", u"单    位：",
                                           u"凭证编号：", u"合并单元：", u"方    向：", u"金    额："};

// Widths passed to BreakOnce: kNameWidth for the bracketed report and unit names,
// kDescriptionWidth for the description.
constexpr int kNameWidth = 26;
constexpr int kDescriptionWidth = 34;

// Shown under "合并单元：" when the line's row or column is not positive, its report frame does not
// load, or DescribeCell returns an empty text.
const QString kMissingCell = QStringLiteral("[不存在的报表单元]");

// An unknown code letter gives an empty cell, not an error.
QString KindName(const QString& letter) {
  const std::optional<ReportKind> kind = ReportKindFromCode(letter);
  return kind ? ReportKindName(*kind) : QString();
}

}  // namespace

// captions_ works on the same database. The last step lists every voucher line, so the window
// opens with content.
VoucherQueryWindow::VoucherQueryWindow(QSqlDatabase db, QWidget* parent) : QDialog(parent), db_(db), captions_(db) {
  setWindowTitle(QStringLiteral("抵消凭证分录查询"));
  buildWindow();
  RunStatement(AllVoucherLinesStatement());
}

VoucherQueryWindow::~VoucherQueryWindow() = default;

void VoucherQueryWindow::buildWindow() {
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  // Each tool button shows its icon above its text and calls a member function of this window when
  // clicked.
  const auto tool = [this, tools](const QString& text, const QString& hint, QStyle::StandardPixmap icon, auto slot) {
    auto* button = new QToolButton(tools);
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->addWidget(button);
    connect(button, &QToolButton::clicked, this, slot);
  };
  tool(QStringLiteral("设置条件"), QStringLiteral("设置查询条件"), QStyle::SP_FileDialogDetailedView,
       &VoucherQueryWindow::SetConditions);
  tool(QStringLiteral("打印预览"), QStringLiteral("打印查询结果"), QStyle::SP_FileDialogContentsView,
       &VoucherQueryWindow::PrintPreview);
  tool(QStringLiteral("退出"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton, &VoucherQueryWindow::close);
  layout->addWidget(tools);

  // The column count comes from kColumns.
  model_ = new QStandardItemModel(0, std::size(kColumns), this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("lineGrid"));
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int column = 0; column < int(std::size(kColumns)); ++column) {
    model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf16(kColumns[column].title));
    grid_->setColumnWidth(column, kColumns[column].width);
  }
  layout->addWidget(grid_, 1);
  // The row is -1 when no index is current, which clears the panel.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { showDetails(current.row()); });

  auto* panel = new QGridLayout;
  // Position by index: row index / 2, caption column (index % 2) * 2, value in the next column.
  // For example, index 3 ("单    位：") lands in row 1, with the caption in column 2 and the value in
  // column 3.
  int index = 0;
  for (const char16_t* caption : kDetailCaptions) {
    auto* value = new QLabel(this);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel->addWidget(new QLabel(QString::fromUtf16(caption), this), index / 2, (index % 2) * 2, Qt::AlignTop);
    panel->addWidget(value, index / 2, (index % 2) * 2 + 1, Qt::AlignTop);
    // Each caption is paired with its value label, which keeps showDetails' order and detail()'s
    // lookup.
    details_.emplace_back(QString::fromUtf16(caption), value);
    ++index;
  }
  layout->addLayout(panel);
  resize(860, 560);
}

void VoucherQueryWindow::RunStatement(const BoundStatement& statement) {
  // A failed read becomes an empty vector, so the old rows do not survive a failing statement.
  rows_ = ReadVoucherQueryLines(db_, statement).value_or(std::vector<VoucherQueryRow>{});
  // Clearing first keeps model rows and rows_ aligned index for index.
  model_->removeRows(0, model_->rowCount());
  for (const VoucherQueryRow& row : rows_) {
    const VoucherLine& line = row.line;
    QList<QStandardItem*> items;
    for (const QString& text : {line.number, KindName(row.kind), QueryDateText(row.kind, line),
                                line.description, line.unit, row.unitName, DirectionText(line.direction),
                                FormatAmount(line.amount)}) {
      items << new QStandardItem(text);
    }
    // The last item is the amount.
    items.back()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model_->appendRow(items);
  }
  // With no rows, the panel is cleared explicitly.
  if (rows_.empty()) {
    showDetails(-1);
    return;
  }
  // The explicit showDetails(0) fills the panel even when making row 0 current signals no row
  // change.
  grid_->setCurrentIndex(model_->index(0, 0));
  showDetails(0);
}

QString VoucherQueryWindow::cellText(const VoucherQueryRow& row) {
  // A positive row and column are needed before the line's report frame is loaded for
  // DescribeCell.
  if (row.row <= 0 || row.column <= 0 || !captions_.loadFrame(row.line.report)) return kMissingCell;
  const QString description = DescribeCell(captions_.frame(), row.row, row.column, ServiceSet::Dialogs);
  return description.isEmpty() ? kMissingCell : description;
}

void VoucherQueryWindow::showDetails(int index) {
  // Starts as details_.size() empty strings, so an index outside rows_ blanks every label.
  QStringList values(details_.size());
  if (index >= 0 && index < int(rows_.size())) {
    const VoucherQueryRow& row = rows_[index];
    const VoucherLine& line = row.line;
    // The order must match kDetailCaptions, because values are assigned by position.
    values = {QueryPeriodWords(row.kind, line),
              BreakOnce(line.description, kDescriptionWidth),
              BreakOnce(u'[' + line.report + u']' + row.reportName, kNameWidth),
              BreakOnce(u'[' + line.unit + u']' + row.unitName, kNameWidth),
              line.number,
              cellText(row),
              DirectionText(line.direction),
              FormatAmount(line.amount)};
  }
  for (std::size_t i = 0; i < details_.size(); ++i) details_[i].second->setText(values[int(i)]);
}

// Returns an empty text for a caption not in the panel.
QString VoucherQueryWindow::detail(const QString& caption) const {
  for (const auto& [text, label] : details_) {
    if (text == caption) return label->text();
  }
  return {};
}

// Returns the first tool button with exactly this text, or nullptr.
QToolButton* VoucherQueryWindow::button(const QString& text) const {
  for (QToolButton* button : findChildren<QToolButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Only an accepted dialog writes its texts back, so a cancel keeps the previous conditions for the
// next opening.
std::optional<BoundStatement> VoucherQueryWindow::AskConditions(QStringList& texts) {
  VoucherQueryConditionsDialog dialog(db_, texts, this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  texts = dialog.texts();
  return dialog.statement();
}

void VoucherQueryWindow::SetConditions() {
  // savedTexts_ is updated in place through the reference.
  const std::optional<BoundStatement> statement = AskConditions(savedTexts_);
  if (statement) RunStatement(*statement);
}

// Returns whatever PrintTableView returns for the grid.
int VoucherQueryWindow::PrintList(QPrinter& printer) const {
  return PrintTableView(*grid_, printer, QStringLiteral("凭证分录查询结果"));
}

void VoucherQueryWindow::ShowPrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  // Each paint request from the preview prints the grid again onto the preview's printer.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PrintList(*target); });
  preview.exec();
}

void VoucherQueryWindow::PrintPreview() { ShowPrintPreview(); }

// The window lives on the stack and blocks until it is closed.
void ShowVoucherQuery() {
  VoucherQueryWindow window(ReportDatabase());
  window.exec();
}

}  // namespace kq
