#pragma once
// Printer set-up for a sheet's page set-up: the system print dialog, with paper, orientation
// and margins carried between the page set-up and the printer.

#include "sheet/sheet_settings.h"

#include <QPageSize>

class QPrinter;
class QWidget;

namespace kq {

// Paper codes of the page set-up (9 A4, 8 A3, 11 A5, 13 B5, 1 Letter, 5 Legal) and Qt's sizes.
QPageSize::PageSizeId PageSizeFromPaperCode(int paperSize);
int PaperCodeFromPageSize(QPageSize::PageSizeId size);  // 9 (A4) for sizes without a code

void ApplyPageSetup(const PageSetup& page, QPrinter& printer);
// The page set-up with the printer's paper, orientation and margins.
PageSetup PageSetupFromPrinter(const QPrinter& printer, PageSetup page);

// Shows the print dialog; on OK the page set-up takes the printer's choices.
bool ShowPrinterSetup(QWidget* parent, PageSetup& page);

}  // namespace kq
