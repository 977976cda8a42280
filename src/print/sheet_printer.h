#pragma once
// Draws the pages of a sheet laid out by LayoutSheetPages: header and footer, the title
// rows and columns where the page repeats them, and the cells through the shared cell
// painter. Works on any paint device: an image for the preview, a PDF writer or a printer.

#include "print/page_layout.h"

#include <QImage>
#include <QRectF>

class QPainter;
class QPagedPaintDevice;

namespace kq {

class Workbook;

// Paints page `index` (0-based) of `layout` with the paper filling `paper` (device pixels).
void PaintSheetPage(QPainter& painter, const Workbook& book, const SheetPageLayout& layout,
                    int index, const QRectF& paper);

// The page as an image of the whole paper at `dotsPerInch`.
QImage RenderSheetPage(const Workbook& book, const SheetPageLayout& layout, int index,
                       double dotsPerInch);

// Prints every page of the sheet on the device (the device's page layout is set to the
// sheet's paper, without margins: the layout places everything itself). Returns the number
// of pages printed; 0 when the sheet has nothing to print or the device cannot be painted.
int PrintSheet(const Workbook& book, int sheet, QPagedPaintDevice& device);

// Prints the sheet to a PDF file; false when the file cannot be written.
bool WriteSheetPdf(const Workbook& book, int sheet, const QString& path);

}  // namespace kq
