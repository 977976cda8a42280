#pragma once
// What the balance and check formula dialogs share on screen: scaling a form designed for a
// screen 640 pixels wide, the frame shown to pick cells from, the two sides of the formula
// being composed, the hourglass while the frame is stored, and the print and export commands
// of a formula listing.

#include <QCursor>
#include <QGuiApplication>
#include <QString>
#include <functional>
#include <memory>

#include "items/formula_sheets.h"

class QPlainTextEdit;
class QPrinter;
class QToolButton;
class QWidget;

namespace kq {

class Workbook;
class WorkbookView;

// The form's place and size scaled by the screen's width over 640 (less 8 and 27 pixels per
// unit of growth for the frame, less 20); nothing when the factor is within 0.01 of 1. The
// controls follow through their layouts.
void ScaleFormToScreen(QWidget& form);

// Shows `frame` in `view` for picking cells: no edit bar, no sheet tabs, nothing edited or
// deleted in the cells.
void ShowPickingFrame(WorkbookView& view, std::shared_ptr<Workbook> frame);

// The side picked terms go to has the info-tip background, and only its clear button is
// enabled; the other side has the window's text background.
void MarkActiveSide(QPlainTextEdit& active, QToolButton& clearActive, QPlainTextEdit& other, QToolButton& clearOther);

class HourglassCursor {
 public:
  HourglassCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~HourglassCursor() { QGuiApplication::restoreOverrideCursor(); }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// The title in 黑体 16 pt, an empty line, then the lines in 宋体 12 pt, page after page.
// Returns the number of pages.
int PrintListing(QPrinter& printer, const FormulaListing& listing);

// "打印" of a formula list: `nothing` is said when the list shown is empty, else `print` gets
// the printer chosen in the print dialog.
void PrintFormulaList(QWidget* parent, bool empty, const QString& nothing,
                      const std::function<void(QPrinter&)>& print);

// "导出" of a formula list: the listing appended to the text file chosen in the save dialog.
struct ListingExport {
  QString nothing;  // said when the list shown is empty
  QString caption;  // of the save dialog
  QString filter;
  QString done;     // said when formulas were written
  std::function<QString(const QString&)> fileName = {};  // the file for the name chosen; that name when unset
};
void ExportFormulaList(bool empty, const ListingExport& how, const FormulaListing& listing);

}  // namespace kq
