#pragma once
// "设置平衡公式": balance formulas of a consolidated report's elimination items, each an
// equation between two signed sums of "BLN(" id ")" terms picked from the marked cells of
// the stored frame. Works on the definition editor's frame book and stores the whole book
// after every change.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include "items/formula_sheets.h"
#include "items/item_context.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QToolButton;

namespace kq {

class WorkbookView;
class Workbook;

class BalanceFormulasDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Side { Left, Right };
  enum class Mode { New, Edit };

  BalanceFormulasDialog(QSqlDatabase db, const ItemContext& context, Workbook& frame, QWidget* parent = nullptr);
  ~BalanceFormulasDialog() override;

  // Loads and marks the display copy of the stored frame and lists the editor's formulas.
  // False (after the message) when the stored frame cannot be read.
  bool Open();

  QPlainTextEdit* leftBox() const { return left_; }
  QPlainTextEdit* rightBox() const { return right_; }
  QPlainTextEdit* explanationBox() const { return explanation_; }
  QComboBox* formulaList() const { return list_; }
  WorkbookView* bookView() const { return view_; }
  QLabel* statusPanel() const { return status_; }
  QToolButton* clearLeftButton() const { return clearLeft_; }
  QToolButton* clearRightButton() const { return clearRight_; }
  Side activeSide() const { return side_; }
  Mode mode() const { return mode_; }

  void NewClick();     // "新增"
  void SaveClick();    // "保存"
  void DeleteClick();  // "删除"
  void PrintClick();   // "打印"
  int PrintFormulas(QPrinter& printer) const;
  void ExportClick();  // "导出"
  void AddSign(QChar sign);  // "+" and "-"
  void ActivateSide(Side side);
  // A double click on a cell of the display book.
  void PickCell(int row, int column);
  // A list entry chosen (position from 0).
  void SelectEntry(int position);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void MarkEliminationCells(Workbook& shown);
  QPlainTextEdit* ActiveBox() const;
  // Writes the boxes into `row` and stores the book; false after a failed store's message.
  bool StoreBalanceFormula(int row);
  bool StoreFrame();
  bool IsDuplicate() const;
  // Saves a changed formula in edit mode after the question.
  void SaveEdited();
  void ShowExplanation(int row);
  void StartNew();
  QString EditedEntryText() const;
  FormulaListing Listing() const;

  QSqlDatabase db_;
  ItemContext context_;
  Workbook& frame_;
  Side side_ = Side::Left;
  Mode mode_ = Mode::New;

  QPlainTextEdit* left_ = nullptr;
  QPlainTextEdit* right_ = nullptr;
  QPlainTextEdit* explanation_ = nullptr;
  QComboBox* list_ = nullptr;
  WorkbookView* view_ = nullptr;
  QLabel* status_ = nullptr;
  QToolButton* clearLeft_ = nullptr;
  QToolButton* clearRight_ = nullptr;
};

// The definition editor's "抵消项目平衡公式": shows the dialog modally over the editor's
// frame book; the book's modified flag is as before afterwards.
void EditBalanceFormulas(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent);

}  // namespace kq
