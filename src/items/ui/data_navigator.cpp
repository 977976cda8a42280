/*
 * Builds one tool button per Button value, in enum order, each with a glyph and a Chinese hint. A
 * click on a button, or a call to click, emits clicked with that button's index, so listeners
 * handle both the same way.
 */
#include "items/ui/data_navigator.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace kq {

DataNavigator::DataNavigator(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("navigator"));
  static constexpr const char* kGlyphs[ButtonCount] = {"|◀", "◀", "▶", "▶|", "+", "−", "✔"};
  static constexpr const char* kHints[ButtonCount] = {"第一条", "上一条", "下一条", "最后一条", "插入", "删除", "保存"};
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < ButtonCount; ++i) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(kGlyphs[i]));
    button->setToolTip(QString::fromUtf8(kHints[i]));
    connect(button, &QToolButton::clicked, this, [this, i] { emit clicked(i); });
    layout->addWidget(button);
    buttons_[i] = button;
  }
}

void DataNavigator::click(Button which) { emit clicked(which); }

}  // namespace kq
