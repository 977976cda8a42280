/*
 * Builds the three small dialogs the voucher editor runs modally: a read-only list of stored
 * templates to pick one from, a form naming a template by number and description, and a picker for
 * the voucher date. The chooser and the naming dialog fill their result members only just before
 * accept(), so a caller reads chosen(), templateNumber() or templateDescription() after exec() and
 * finds them empty after a cancel. Ctrl+Enter, caught by event filters on the grid and on the line
 * edits, acts as the keyboard path to the buttons' commands.
 */
#include "vouchers/ui/voucher_dialogs.h"

#include <QDateEdit>
#include <QStyle>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "env/messages.h"
#include "vouchers/ui/data_grid.h"
#include "vouchers/voucher_templates.h"

namespace kq {
namespace {

// Ctrl+Enter, the line feed of the voucher windows.
bool IsLineFeed(const QKeyEvent* key) {
  // Return and keypad Enter both count, and only the Control bit is tested, so Ctrl+Shift+Enter
  // matches too.
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() & Qt::ControlModifier;
}

// Right-aligns the buttons after a stretch and turns off autoDefault on each, so focusing a button
// never makes it the one plain Enter presses.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* button : buttons) {
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  return row;
}

}  // namespace

TemplateChooser::TemplateChooser(QSqlDatabase db, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("选择导入模板"));
  auto* layout = new QVBoxLayout(this);
  // Two columns, number then description, filled once from ListTemplates; the list is not re-read
  // while the dialog is open.
  model_ = new QStandardItemModel(0, 2, this);
  for (const TemplateEntry& entry : ListTemplates(db)) {
    model_->appendRow({new QStandardItem(entry.number), new QStandardItem(entry.description)});
  }
  grid_ = new DataGrid(this);
  grid_->setModel(model_);
  // Choose reads the number from model column 0 by position, so the number must stay the first
  // column.
  grid_->setColumns({{"FPZ_NO", QStringLiteral("模板编号"), 68, {}, false}, {"FPZ_DESC", QStringLiteral("模板摘要"), 286, {}, false}});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The filter gives Ctrl+Enter on the grid the same effect as the import button.
  grid_->installEventFilter(this);
  // Starting on the first row lets the user accept without clicking; an empty list leaves no
  // current index, and Choose then refuses.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
  connect(grid_, &QAbstractItemView::doubleClicked, this, &TemplateChooser::Choose);
  layout->addWidget(grid_);
  auto* import = new QPushButton(QStringLiteral("导 入(&I)"), this);
  auto* cancel = new QPushButton(QStringLiteral("取 消(&C)"), this);
  connect(import, &QPushButton::clicked, this, &TemplateChooser::Choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(ButtonRow({import, cancel}));
  resize(400, 300);
}

void TemplateChooser::Choose() {
  const QModelIndex current = grid_->currentIndex();
  // An invalid current index and an empty number cell both end here as an empty number, which
  // keeps the dialog open with a hint and leaves chosen_ unchanged.
  const QString number = current.isValid() ? model_->index(current.row(), 0).data().toString() : QString();
  if (number.isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("您未选择模板！"));
    grid_->setFocus();
    return;
  }
  chosen_ = number;
  accept();
}

bool TemplateChooser::eventFilter(QObject* watched, QEvent* event) {
  // Only Ctrl+Enter key presses on the grid are taken; returning true stops the grid from also
  // handling them.
  if (watched == grid_ && event->type() == QEvent::KeyPress && IsLineFeed(static_cast<QKeyEvent*>(event))) {
    Choose();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

TemplateNameDialog::TemplateNameDialog(QSqlDatabase db, const QString& proposedNumber, const QString& proposedDescription,
                         QWidget* parent)
    : QDialog(parent), db_(std::move(db)) {
  setWindowTitle(QStringLiteral("另存为模板"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  numberField_ = new QLineEdit(this);
  // At most eight characters, letters and digits only; the validator refuses other keystrokes
  // rather than stripping them.
  numberField_->setMaxLength(8);
  numberField_->setToolTip(QStringLiteral("模板编号只允许由字母或数字组成"));
  numberField_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), numberField_));
  numberField_->installEventFilter(this);
  descriptionField_ = new QLineEdit(this);
  descriptionField_->installEventFilter(this);
  fields->addWidget(new QLabel(QStringLiteral("模 板 编 号："), this), 0, 0);
  fields->addWidget(numberField_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("模 板 摘 要："), this), 1, 0);
  fields->addWidget(descriptionField_, 1, 1);
  layout->addLayout(fields);
  auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  connect(save, &QPushButton::clicked, this, &TemplateNameDialog::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(ButtonRow({save, cancel}));
  // The proposal goes through the same rules as typing.
  QString number = proposedNumber;
  // For example, a proposed "AB-12 34567" loses the hyphen and the space to become "AB1234567",
  // and left(8) cuts it to "AB123456".
  number.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
  numberField_->setText(number.left(8));
  // Spaces are removed from the proposed description because the filter below also blocks typing a
  // space there.
  descriptionField_->setText(QString(proposedDescription).remove(u' '));
}

void TemplateNameDialog::Save() {
  // An empty number is refused with focus back in the number field.
  const QString number = numberField_->text().trimmed();
  if (number.isEmpty()) {
    ShowInfo(kHintCaption, QStringLiteral("请您先确定模板编号！"));
    numberField_->setFocus();
    return;
  }
  // An existing number is overwritten only after a yes; on no, the number is selected for retyping
  // and nothing is stored, so number_ and description_ are set only once both checks pass.
  if (TemplateExists(db_, number) && !AskYesNo(kHintCaption, QStringLiteral("此模板编号已存在，是否覆盖？"))) {
    numberField_->setFocus();
    numberField_->selectAll();
    return;
  }
  number_ = number;
  description_ = descriptionField_->text().trimmed();
  accept();
}

bool TemplateNameDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl+Enter moves from number to description and, from the description, saves, so the form is
  // filled top to bottom by keyboard.
  if (watched == numberField_ && IsLineFeed(key)) {
    descriptionField_->setFocus();
    return true;
  }
  if (watched == descriptionField_ && IsLineFeed(key)) {
    Save();
    return true;
  }
  // The space key is swallowed in the description, matching the spaces stripped from the proposal
  // in the constructor.
  if (watched == descriptionField_ && key->key() == Qt::Key_Space) return true;
  return QDialog::eventFilter(watched, event);
}

VoucherDateDialog::VoucherDateDialog(const QDate& date, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("设置凭证日期"));
  auto* layout = new QVBoxLayout(this);
  picker_ = new QDateEdit(date, this);
  picker_->setCalendarPopup(true);
  // The long date format of the current locale, so weekday and month names show as the system
  // writes them.
  picker_->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
  // The longest date of the format ("2025年12月31日星期三") fits, with the drop-down button.
  const QString longest = QLocale().toString(QDate(2025, 12, 31), picker_->displayFormat());
  picker_->setMinimumWidth(picker_->fontMetrics().horizontalAdvance(longest + QStringLiteral("    ")) +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent) * 2);
  layout->addWidget(picker_);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(ButtonRow({ok, cancel}));
}

// Reads the picker directly, so it gives the shown date whether the dialog was accepted or
// cancelled; callers decide by exec()'s result.
QDate VoucherDateDialog::date() const { return picker_->date(); }

}  // namespace kq
