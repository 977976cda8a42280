#pragma once
// The dialogs of the consolidation items, balance and check formulas that the definition
// editor opens. They live in the items window library, which is built on this one, so the
// editor's opener hands them in; the commands of dialogs not handed in are disabled.

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QWidget;

namespace kq {

class Workbook;

struct ItemDialogs {
  // Items are stored in the database at once; the frame and its view only show the cells.
  using ItemDialog = std::function<void(QSqlDatabase db, const QString& report, const Workbook& frame,
                                        const QWidget* frameView, QWidget* parent)>;
  // These change the editor's frame book.
  using FrameDialog = std::function<void(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent)>;

  ItemDialog consolidationItems;  // "合并项目..."
  ItemDialog eliminationItems;    // "抵消项目..."
  FrameDialog minorityItems;      // "少数股东项目..."
  FrameDialog balanceFormulas;    // "抵消项目平衡公式"
  FrameDialog checkFormulas;      // "审核公式..."
  ItemDialog eliminationSettings; // "抵销凭证生成设置..."
};

}  // namespace kq
