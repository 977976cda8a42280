// The definition editor's frame commands: rows and columns, hiding and sizes, frozen panes,
// formats, view switches and scale, printing, saving as a file and the formula export.

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "define/definition_frame.h"
#include "define/definition_structure.h"
#include "define/formula_print_book.h"
#include "define/formula_services.h"
#include "define/ui/cell_edit_dialogs.h"
#include "define/ui/definition_editor.h"
#include "env/messages.h"
#include "env/ui/wait_window.h"
#include "print/ui/grid_printing.h"
#include "print/ui/print_preview_dialog.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"
#include "sheet/ui/cell_format_dialog.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/ui/page_setup_dialog.h"
#include "sheet/ui/printer_setup.h"
#include "sheet/ui/size_dialog.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

// Inserting or deleting moves cells, so the view and the kind panel are both redrawn.
void DefinitionEditor::AfterStructureChange() {
  view_->refresh();
  UpdateKindPanel();
}

void DefinitionEditor::InsertRowsClick() {
  // With no selection, the current cell serves as a one-cell range. The count is the range's
  // height, so a selection of rows 3 to 5 inserts three rows at row 3.
  const CellRange at = book().SelectionCount() > 0 ? book().selection(0)
                                                   : CellRange{book().Row(), book().Col(), book().Row(), book().Col()};
  const int count = at.bottom - at.top + 1;
  // A refusal message from InsertRefusal is shown as information and nothing is inserted.
  if (const auto refusal = InsertRefusal(book(), DeletedBand::Rows, count)) return ShowInfo(kPromptCaption, *refusal);
  InsertBand(book(), DeletedBand::Rows, at.top, count);
  AfterStructureChange();
}

void DefinitionEditor::InsertColsClick() {
  const CellRange at = book().SelectionCount() > 0 ? book().selection(0)
                                                   : CellRange{book().Row(), book().Col(), book().Row(), book().Col()};
  const int count = at.right - at.left + 1;
  if (const auto refusal = InsertRefusal(book(), DeletedBand::Columns, count)) return ShowInfo(kPromptCaption, *refusal);
  InsertBand(book(), DeletedBand::Columns, at.left, count);
  AfterStructureChange();
}

// Deletion is decided by the shape of the first selected range: whole rows, whole columns, or
// neither.
void DefinitionEditor::DeleteClick() {
  // A chosen drawing object is deleted instead of cells.
  if (view_->selectedDrawing()) return view_->deleteSelectedDrawing();
  if (book().SelectionCount() == 0) return;
  const Worksheet& face = book().worksheet(kFaceSheet);
  const CellRange range = book().selection(0);
  // A range counts as whole rows when it runs from column 1 to the last column. It counts as whole
  // columns when it runs from row 1 to the last row.
  const bool wholeRows = range.left <= 1 && range.right >= face.MaxCol();
  const bool wholeColumns = range.top <= 1 && range.bottom >= face.MaxRow();
  // A range that is both covers the whole sheet and is refused.
  if (wholeRows && wholeColumns) return ShowWarning(kPromptCaption, u"非法操作,已被取消.   "_s);
  // A partial range goes to the cell deletion dialog, which makes the change itself.
  if (!wholeRows && !wholeColumns) {
    CellDeleteDialog dialog(book(), this);
    if (dialog.exec() == QDialog::Accepted) AfterStructureChange();
    return;
  }
  const DeletedBand band = wholeRows ? DeletedBand::Rows : DeletedBand::Columns;
  const int first = wholeRows ? range.top : range.left;
  const int last = wholeRows ? range.bottom : range.right;
  // A refusal is shown as a warning or as information, as its warning flag says, and nothing is
  // deleted.
  if (const auto refusal = DeleteRefusal(book(), band, first, last)) {
    return refusal->warning ? ShowWarning(kPromptCaption, refusal->text) : ShowInfo(kPromptCaption, refusal->text);
  }
  // Deletion happens only after the user answers yes.
  if (!AskYesNo(kPromptCaption, DeleteQuestion(book(), band))) return;
  DeleteBand(book(), band, first, last);
  view_->moveTo(std::min(first, face.MaxRow()), 1);
  AfterStructureChange();
}

void DefinitionEditor::HideRowsClick(bool hidden) {
  if (book().SelectionCount() == 0) {
    return ShowInfo(kPromptCaption, hidden ? u"请首先选择欲隐藏的行, 再使用此命令.   "_s
                                     : u"请首先选择欲取消隐藏的行, 再使用此命令.   "_s);
  }
  Worksheet& face = book().worksheet(kFaceSheet);
  // Only rows that exist are touched. FrameChanged marks the book modified and queues a history
  // record for the change made straight on the worksheet.
  for (int i = 0; i < book().SelectionCount(); ++i)
    for (int row = book().selection(i).top; row <= std::min(book().selection(i).bottom, face.MaxRow()); ++row)
      face.setRowHidden(row, hidden);
  FrameChanged();
  view_->refresh();
}

void DefinitionEditor::HideColsClick(bool hidden) {
  if (book().SelectionCount() == 0) {
    return ShowInfo(kPromptCaption, hidden ? u"请首先选择欲隐藏的列, 再使用此命令.   "_s
                                     : u"请首先选择欲取消隐藏的列, 再使用此命令.   "_s);
  }
  Worksheet& face = book().worksheet(kFaceSheet);
  for (int i = 0; i < book().SelectionCount(); ++i)
    for (int column = book().selection(i).left; column <= std::min(book().selection(i).right, face.MaxCol()); ++column)
      face.setColHidden(column, hidden);
  FrameChanged();
  view_->refresh();
}

void DefinitionEditor::RowHeightClick() {
  if (book().SelectionCount() == 0) return ShowInfo(kPromptCaption, u"请首先选择欲设置高度的行, 再使用此命令.   "_s);
  // FrameChanged is called only when the size dialog reports a change; the view is refreshed
  // either way.
  if (SizeDialog::EditSelection(this, book(), SizeDialog::Kind::RowHeight)) FrameChanged();
  view_->refresh();
}

void DefinitionEditor::ColWidthClick() {
  if (book().SelectionCount() == 0) return ShowInfo(kPromptCaption, u"请首先选择欲设置宽度的列, 再使用此命令.   "_s);
  if (SizeDialog::EditSelection(this, book(), SizeDialog::Kind::ColumnWidth)) FrameChanged();
  view_->refresh();
}

// The command is a toggle. Frozen rows are released, and otherwise the rows above the top of the
// single selected range are frozen. A selection that starts at row 4 freezes rows 1 to 3. One that
// starts at row 1 freezes none, so the caption stays "锁定行".
void DefinitionEditor::LockRowsClick() {
  Worksheet& face = book().worksheet(kFaceSheet);
  FrozenPanes panes = face.frozenPanes();
  if (panes.rows > 0) {
    panes.firstRow = 0;
    panes.rows = 0;
  } else {
    if (book().SelectionCount() == 0) return ShowInfo(kPromptCaption, u"请首先选则欲锁定的行, 再执行此操作.   "_s);
    if (book().SelectionCount() > 1)
      return ShowInfo(kPromptCaption, u"不能对多重选定区域执行此操作.\n\r\n\r请选定单一区域后再次执行此操作.   "_s);
    panes.firstRow = 1;
    panes.rows = book().selection(0).top - 1;
  }
  face.setFrozenPanes(panes);
  FrameChanged();
  // The caption follows the new state, so the next click does the opposite.
  command(u"锁定行"_s)->setText(panes.rows > 0 ? u"取消行锁定"_s : u"锁定行"_s);
  view_->refresh();
}

// Works like LockRowsClick, with columns to the left of the selection's first column.
void DefinitionEditor::LockColsClick() {
  Worksheet& face = book().worksheet(kFaceSheet);
  FrozenPanes panes = face.frozenPanes();
  if (panes.cols > 0) {
    panes.firstCol = 0;
    panes.cols = 0;
  } else {
    if (book().SelectionCount() == 0) return ShowInfo(kPromptCaption, u"请首先选则欲锁定的列, 再执行此操作.   "_s);
    if (book().SelectionCount() > 1)
      return ShowInfo(kPromptCaption, u"不能对多重选定区域执行此操作.\n\r\n\r请选定单一区域后再次执行此操作.   "_s);
    panes.firstCol = 1;
    panes.cols = book().selection(0).left - 1;
  }
  face.setFrozenPanes(panes);
  FrameChanged();
  command(u"锁定列"_s)->setText(panes.cols > 0 ? u"取消列锁定"_s : u"锁定列"_s);
  view_->refresh();
}

void DefinitionEditor::ClearClick(ClearMode mode) { book().clearSelection(mode); }

void DefinitionEditor::ModifyFormat(const std::function<void(CellFormat&)>& change) {
  // The same change is applied to every selected range, not just the first.
  for (int i = 0; i < book().SelectionCount(); ++i) book().modifyFormat(kFaceSheet, book().selection(i), change);
}

void DefinitionEditor::EditFormat(int pages) {
  CellFormatDialog::EditSelection(this, book(), CellFormatDialog::Pages(pages));
}

// The current options are copied and changed, then written back whole, so only what the change
// touches differs.
void DefinitionEditor::SetView(const std::function<void(BookView&)>& change) {
  BookView options = view_->view();
  change(options);
  view_->setView(options);
}

void DefinitionEditor::ScaleEntered() {
  bool ok = false;
  // Text such as "150%" or " 80 % " is read by dropping the percent sign and trimming. A
  // non-number or a value outside 10 to 400, such as "5%", is refused and the box shows the
  // current scale again.
  const int scale = QString(scaleBox_->currentText()).remove(u'%').trimmed().toInt(&ok);
  if (!ok || scale < 10 || scale > 400) {
    ShowInfo(kPromptCaption, u"数字必须在 10 与 400 之间. 请再次输入属于上述区域的数字.   "_s);
    scaleBox_->setEditText(QString::number(view_->view().ViewScale) + u"%"_s);
    return;
  }
  SetView([scale](BookView& options) { options.ViewScale = scale; });
  // The box is rewritten in normal form, so "150" becomes "150%".
  scaleBox_->setEditText(QString::number(scale) + u"%"_s);
}

void DefinitionEditor::SaveAsClick() {
  const std::optional<QString> chosen = CurrentMessageSink().saveFileName(
      u"文件另存为..."_s, QString(), u"坤舟报表 (*.vts);;Excel (*.xlsx);;超级文本 (*.html);;文本 (*.txt)"_s);
  if (!chosen) return;
  QString path = *chosen;
  // A name without a suffix is saved as ".vts". A suffix with no known format falls back to the
  // native format. On failure a general message is shown, not the error text.
  if (QFileInfo(path).suffix().isEmpty()) path += u".vts"_s;
  QString error;
  if (!WriteBook(book(), path, BookFormatForPath(path).value_or(BookFormat::Native), &error))
    ShowInfo(kPromptCaption, u"保存文件失败!   "_s);
}

void DefinitionEditor::ImportFormatClick() {
  const std::optional<QString> chosen =
      CurrentMessageSink().openFileName(u"引入外部格式..."_s, u"Excel 97 (*.xls);;Excel 5/95 (*.xls)"_s);
  if (!chosen) return;
  // The file is read into a new workbook, so a failed read leaves the shown frame untouched.
  auto imported = std::make_shared<Workbook>();
  QString error;
  if (!ReadBook(*chosen, *imported, &error)) {
    ShowInfo(kPromptCaption, u"非法的文件, 引入外部格式失败!   "_s);
    return;
  }
  const Worksheet& face = imported->worksheet(kFaceSheet);
  // The blank frame is sized to the last used row and column. The row and column counts are taken
  // from the face after that, then passed to PrepareFrameForEditing, and only then is the new book
  // shown and marked unsaved.
  PrepareBlankFrame(*imported, face.LastRow(), face.LastCol());
  params_.rowCount = face.MaxRow();
  params_.columnCount = face.MaxCol();
  PrepareFrameForEditing(*imported, params_);
  ShowFrame(imported);
  unsaved_ = true;
}

void DefinitionEditor::PreviewClick() {
  if (view_->isEditing()) view_->commitEdit();
  PrintPreviewDialog preview(book(), this);
  preview.exec();
}

void DefinitionEditor::PageSetupClick() {
  // Only a setup the dialog reports as changed marks the frame.
  if (PageSetupDialog::EditSheet(this, book(), kFaceSheet)) FrameChanged();
}

void DefinitionEditor::PrinterSetupClick() {
  Worksheet& face = book().worksheet(kFaceSheet);
  // The settings are copied and only their page part is edited. They are written back only when
  // the printer setup is accepted.
  PrintSettings print = face.printSettings();
  if (!ShowPrinterSetup(this, print.page)) return;
  face.setPrintSettings(print);
  FrameChanged();
}

// The formulas are exported in calculation mode while a wait window shows the progress. The window
// stays open until the lines are returned, and the list is empty when the report has no formulas.
QStringList DefinitionEditor::ExportedFormulas() {
  const ExplainContext context{book(), params_.number, params_.timeKind, params_.baseReport};
  WaitWindow wait(this, QString::fromUtf8(kExportWaitCaption), QString::fromUtf8(kExportWaitStart));
  return ExportFormulas(context, params_.unit, FormulaExportMode::Calculation,
                        [&wait](int done, int total) { wait.setText(ExportProgressText(done, total)); });
}

QString DefinitionEditor::FormulaHeading() const {
  return FormulaListHeading(params_.number, params_.name, params_.unit, params_.unitName);
}

// Nothing is printed when there are no formulas or the print dialog is cancelled. A result of 0
// from printing is reported as a failure.
void DefinitionEditor::PrintFormulasClick() {
  const QStringList lines = ExportedFormulas();
  if (lines.isEmpty()) {
    ShowInfo(kPromptCaption, u"当前报表无计算公式可供打印！   "_s);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (PrintFormulaLines(printer, lines) == 0) ShowInfo(kPromptCaption, u"打印失败!   "_s);
}

// For a caller that supplies its own printer. It returns 0 when there are no formulas, and
// otherwise the result of printing.
int DefinitionEditor::PrintFormulas(QPrinter& printer) {
  const QStringList lines = ExportedFormulas();
  return lines.isEmpty() ? 0 : PrintFormulaLines(printer, lines);
}

int DefinitionEditor::PrintFormulaLines(QPrinter& printer, const QStringList& lines) const {
  // The heading and lines are laid out in a book of their own, and its sheet 1 is printed.
  return PrintBookSheet(*FormulaPrintBook(FormulaHeading(), lines), 1, printer);
}

void DefinitionEditor::ExportFormulasClick() {
  const QStringList lines = ExportedFormulas();
  if (lines.isEmpty()) {
    ShowInfo(kPromptCaption, u"当前报表无计算公式可供导出！   "_s);
    return;
  }
  const std::optional<QString> chosen =
      CurrentMessageSink().saveFileName(u"导出公式"_s, QString(), u"Text File(*.txt)"_s);
  if (!chosen) return;
  // When AppendFormulaExport fails, its error text is shown as a warning and no success message
  // follows.
  if (const Result<QString> written = AppendFormulaExport(*chosen, FormulaHeading(), lines); !written) {
    ShowWarning(kPromptCaption, written.error());
    return;
  }
  ShowInfo(kPromptCaption, u"公式导出成功！   "_s);
}

}  // namespace kq
