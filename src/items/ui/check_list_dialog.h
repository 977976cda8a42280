#pragma once
// "审核公式列表": the check formulas of the definition editor's frame book, each explained in
// words when selected; a formula typed as one line is checked and stored, selected ones are
// deleted, the list is printed or exported. The whole book is stored after every change.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "items/check_explanation_text.h"
#include "items/formula_sheets.h"
#include "items/item_context.h"

class QAction;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;

namespace kq {

class Workbook;

class CheckListDialog : public QDialog {
  Q_OBJECT

 public:
  CheckListDialog(QSqlDatabase db, const ItemContext& context, Workbook& frame, QWidget* parent = nullptr);
  ~CheckListDialog() override;

  // The work of showing: the own report from "报表种类", the caption and the list.
  void Populate();

  QLineEdit* nameEdit() const { return name_; }
  QLineEdit* formulaEdit() const { return formula_; }
  QPlainTextEdit* explanationBox() const { return explanation_; }
  QLineEdit* addressEdit() const { return address_; }  // of "查询数据项目含义"
  QPlainTextEdit* meaningBox() const { return meaning_; }
  QListWidget* formulaList() const { return list_; }
  QAction* setAction() const { return set_; }
  QAction* deleteAction() const { return delete_; }
  const OwnReport& ownReport() const { return own_; }
  bool isEditing() const { return editing_; }

  void ShowSelectedFormula();  // the selection changed
  void SetClick();             // "设置": the composition dialog, the list refilled after it
  void SaveClick();            // "保存", Enter in the formula field
  void EntryClick();           // "录入"
  void DeleteClick();          // "删除"
  void PrintClick();           // "打印"
  int PrintFormulas(QPrinter& printer) const;
  void ExportClick();          // "导出"
  void QueryClick();           // "查询", Enter in the address field

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void FillList();
  // The sheet row of the focused entry; 0 without one.
  int FocusedRow() const;
  void StoreCheckFormulas();
  FormulaListing Listing() const;

  QSqlDatabase db_;
  ItemContext context_;
  Workbook& frame_;
  OwnReport own_;
  std::unique_ptr<CheckFormulaExplainer> explainer_;
  bool editing_ = false;

  QLineEdit* name_ = nullptr;
  QLineEdit* formula_ = nullptr;
  QPlainTextEdit* explanation_ = nullptr;
  QLineEdit* address_ = nullptr;
  QPlainTextEdit* meaning_ = nullptr;
  QListWidget* list_ = nullptr;
  QAction* set_ = nullptr;
  QAction* delete_ = nullptr;
};

// The definition editor's "审核公式...": shows the list modally over the editor's frame book;
// the book's modified flag is as before afterwards.
void ShowCheckFormulas(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent);

}  // namespace kq
