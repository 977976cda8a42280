#pragma once
// "设置审核公式": check formulas composed by picking cells of a report's face: double click a
// cell, click a column or row heading, drag a block, or hold Ctrl to gather several ranges into
// one term; operator and coefficient buttons; another report, unit or period through the
// report chooser; the report's calculation formulas converted into check formulas. Works on
// the check list's frame book and stores the whole book after every change.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include "items/check_explanation_text.h"
#include "items/item_context.h"
#include "sheet/cell_range.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kq {

class WorkbookView;
class Workbook;

class CheckFormulaDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Side { Left, Right };
  enum class Mode { New, Edit };

  // `own` is the report whose frame `frame` is; its face is shown from the base report.
  CheckFormulaDialog(QSqlDatabase db, const ItemContext& context, const OwnReport& own, Workbook& frame,
                     QWidget* parent = nullptr);
  ~CheckFormulaDialog() override;

  QLineEdit* nameEdit() const { return name_; }
  QPlainTextEdit* leftBox() const { return left_; }
  QPlainTextEdit* rightBox() const { return right_; }
  QComboBox* relationBox() const { return relation_; }
  QComboBox* formulaList() const { return list_; }
  WorkbookView* bookView() const { return view_; }
  QAction* importAction() const { return import_; }
  QToolButton* clearLeftButton() const { return clearLeft_; }
  QToolButton* clearRightButton() const { return clearRight_; }
  const QString& termPrefix() const { return prefix_; }
  Side activeSide() const { return side_; }
  Mode mode() const { return mode_; }

  void ActivateSide(Side side);
  void AddOperator(QChar sign);  // "+", "-", "*", "/", "(", ")"
  void CoefficientClick();       // "系数"
  void UndoClick();              // "撤消输入" and "恢复输入"
  void SelectReportClick();      // "选择报表"
  void NewClick();               // "新增公式"
  void SaveClick();              // "保存公式"
  void ImportClick();            // "导入运算公式", "计算公式快速转换审核公式"
  void SelectEntry(int position);

  // A double click on a cell of the shown face.
  void PickCell(int row, int column);
  // A click that ended a mouse selection; `gathering` while Ctrl is held.
  void PickSelection(bool gathering);
  // Ctrl released: the open term is closed and the last range stays the only selection.
  void EndGathering();
  // Asks to keep a new formula not saved yet; Yes saves it and the dialog stays open.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  bool LoadFace(const QString& report, ReportSide side, bool ownCounts);
  QPlainTextEdit* ActiveBox() const;
  void SetBoxText(const QString& text);
  void Append(const QString& term);
  void GatherInto(const CellRange& range);
  void ReduceSelection();
  QString Key() const;
  bool KeyStored() const;
  void StoreCheckFormulas();

  QSqlDatabase db_;
  ItemContext context_;
  OwnReport own_;
  Workbook& frame_;
  QString prefix_;
  Side side_ = Side::Left;
  Mode mode_ = Mode::New;
  bool termOpen_ = false;
  bool undoneLast_ = false;

  QLineEdit* name_ = nullptr;
  QPlainTextEdit* left_ = nullptr;
  QPlainTextEdit* right_ = nullptr;
  QComboBox* relation_ = nullptr;
  QComboBox* list_ = nullptr;
  WorkbookView* view_ = nullptr;
  QLabel* status_ = nullptr;
  QAction* import_ = nullptr;
  QToolButton* clearLeft_ = nullptr;
  QToolButton* clearRight_ = nullptr;
};

}  // namespace kq
