/*
 * Asks whether the formula command should change the cells of a range that already have formulas
 * or set those that have none, showing the range address and both counts. The two radio buttons
 * carry the Mode values as their group ids, so OK reads the mode straight from the checked id. OK
 * with nothing checked and Cancel both leave mode() at Cancelled.
 */
#include "define/ui/operation_mode_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kq {

using namespace Qt::StringLiterals;

OperationModeDialog::OperationModeDialog(const QString& address, int withFormula, int withoutFormula, QWidget* parent)
    : QDialog(parent) {
  setObjectName(u"OperationModeDialog"_s);
  setWindowTitle(u"操作方式"_s);
  choices_ = new QButtonGroup(this);
  auto* change = new QRadioButton(u"修改所有已设公式单元格的计算公式(修改已设)"_s);
  auto* add = new QRadioButton(u"设置所有未设公式单元格的计算公式(新增未设)"_s);
  choices_->addButton(change, ChangeExisting);
  choices_->addButton(add, SetMissing);
  ok_ = new QPushButton(u"确定"_s);
  cancel_ = new QPushButton(u"取消"_s);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // checkedId is -1 with no button checked, which maps to Cancelled; ids 1 and 2 cast straight
    // to ChangeExisting and SetMissing.
    mode_ = choices_->checkedId() < 0 ? Cancelled : static_cast<Mode>(choices_->checkedId());
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    mode_ = Cancelled;
    reject();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(address));
  layout->addWidget(new QLabel(u"其中"_s + QString::number(withFormula) + u"个单元格已设公式"_s));
  layout->addWidget(new QLabel(QString::number(withoutFormula) + u"个单元格未设公式"_s));
  layout->addWidget(change);
  layout->addWidget(add);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
}

// Looks a radio button up by its group id; Cancelled has no button, so option(Cancelled) returns
// null.
QRadioButton* OperationModeDialog::option(Mode mode) const { return qobject_cast<QRadioButton*>(choices_->button(mode)); }

}  // namespace kq
