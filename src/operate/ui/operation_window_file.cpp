// The operation window's commands on the whole report: the audit, the balance check, the
// consolidation worksheet, taking entries from an Excel file, saving under another name and
// format, previewing and printing.

#include <QFileInfo>

#include "calc/audit/ui/run_audit.h"
#include "env/messages.h"
#include "operate/audit_line_cell.h"
#include "operate/balance_check.h"
#include "operate/consolidation_queries.h"
#include "operate/face_labels.h"
#include "operate/report_import.h"
#include "operate/report_operation.h"
#include "operate/report_print_setup.h"
#include "operate/ui/operated_report_view.h"
#include "operate/ui/balance_check_dialog.h"
#include "operate/ui/operation_window.h"
#include "print/ui/print_preview_dialog.h"
#include "schema/frame_book.h"
#include "sheet/sheet_copy.h"
#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"
#include "sheet/ui/page_setup_dialog.h"
#include "sheet/ui/printer_setup.h"
#include "sheet/worksheet.h"
#include "worksheet/ui/worksheet_window.h"
#include "worksheet/worksheet_period.h"

namespace kq {

void OperationWindow::CheckBalance() {
  const ReportOperation& operation = *operation_;
  const QHash<QString, QString> labels = FaceLabels(operation.book(), operation.dataCells());
  const QStringList lines = BalanceCheckReport(
      ReadBalanceFormulas(operation.book()),
      BalanceItemValues::Read(db_, operation.definition().number, operation.kind(), operation.periodKey()),
      [&labels](const QString& item) { return labels.value(CellIdKey(item), QStringLiteral("项目") + item); });
  BalanceCheckDialog report(lines, this);
  report.exec();
}

void OperationWindow::AuditReport() {
  AuditReportOptions options;
  // The audit reads the stored figures: figures only on the screen would pass unseen.
  if (operation_->modified()) {
    const Answer answer = AskYesNoCancel(kPromptCaption, QString::fromUtf8(kAuditUnsavedQuestion));
    if (answer == Answer::Cancel) return;
    if (answer == Answer::Yes) {
      SaveReport();
      if (operation_->modified()) return;  // the save failed and has said so
    } else {
      options.notice = QString::fromUtf8(kAuditOfStoredFiguresNotice);
    }
  }
  const QString report = operation_->definition().number;
  options.showLine = [this, report](const QString& line) {
    const std::optional<CellPos> cell = CellNamedByAuditLine(line, report);
    if (!cell) return false;
    view_->book().setSheet(kFaceSheet);
    view_->moveTo(cell->row, cell->col);
    return true;
  };
  RunAudit(this, report, operation_->unit(), operation_->periodKey(), options);
  AfterRun();
}

void OperationWindow::ShowWorksheet() {
  RunConsolidation();
  // The worksheet shows the stored figures, so a finished consolidation is saved first.
  if (operation_->consolidated()) SaveReport();
  const ReportOperation& operation = *operation_;
  ShowConsolidationWorksheet(this, operation.definition().number, operation.unit(),
                             WorksheetDate(operation.kind(), operation.period()), db_);
}

void OperationWindow::ImportExcel() {
  const std::optional<QString> file =
      CurrentMessageSink().openFileName(QStringLiteral("读取Excel表"), QStringLiteral("Excel文件 (*.xls *.XLS *.xlsx)"));
  if (!file) return;
  Workbook excel;
  QString error;
  if (!ReadBook(*file, excel, &error)) return ShowWarning(kPromptCaption, error);
  ImportDataEntries(*operation_, excel);
  // Taken entries are changes of the report like typed ones: closing asks to save them.
  operation_->setModified(true);
  view_->refresh();
  UpdateUndoCommands();
}

void OperationWindow::SaveAs() {
  const std::optional<QString> chosen = CurrentMessageSink().saveFileName(
      QStringLiteral("保存"), operation_->definition().name,
      QStringLiteral("坤舟报表(*.vts);;Excel 工作簿(*.xlsx);;超级文本(*.html);;文本(*.txt)"));
  if (!chosen) return;
  QString path = *chosen;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".vts");
  if (QFileInfo::exists(path) && !ConfirmOkCancel(QStringLiteral("提示"), path + QStringLiteral(" 已存在，覆盖它吗？")))
    return;
  if (view_->isEditing()) view_->commitEdit();
  // The own format keeps the whole book; the others get what the user sees: the face, as a
  // sheet named after the report.
  const BookFormat format = BookFormatForPath(path).value_or(BookFormat::Native);
  const std::unique_ptr<Workbook> face =
      format == BookFormat::Native ? nullptr : CopyOfSheet(view_->book(), kFaceSheet, operation_->definition().name);
  QString error;
  if (!WriteBook(face ? *face : view_->book(), path, format, &error)) ShowWarning(kPromptCaption, error);
}

void OperationWindow::PrintPreview() {
  if (view_->isEditing()) view_->commitEdit();
  PrepareReportPrinting(view_->book(), operation_->definition().rowCount, operation_->definition().colCount);
  view_->refresh();
  PrintPreviewDialog preview(view_->book(), this);
  preview.exec();
}

void OperationWindow::PaperSetup() {
  Worksheet& face = view_->book().worksheet(kFaceSheet);
  PrintSettings print = face.printSettings();
  if (!ShowPrinterSetup(this, print.page)) return;
  face.setPrintSettings(print);
}

void OperationWindow::PageSetup() { PageSetupDialog::EditSheet(this, view_->book(), kFaceSheet); }

}  // namespace kq
