#pragma once
// What the balance and check formula dialogs share on screen: scaling a form designed for a
// screen 640 pixels wide, the hourglass while the frame is stored, and the plain-text printout
// of a formula listing.

#include <QCursor>
#include <QGuiApplication>

#include "items/formula_sheets.h"

class QPrinter;
class QWidget;

namespace kq {

// The form's place and size scaled by the screen's width over 640 (less 8 and 27 pixels per
// unit of growth for the frame, less 20); nothing when the factor is within 0.01 of 1. The
// controls follow through their layouts.
void ScaleFormToScreen(QWidget& form);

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

}  // namespace kq
