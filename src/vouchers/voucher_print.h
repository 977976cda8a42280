#pragma once
// The printed form of one voucher, laid out on sheet 1 of a book for the print preview.

#include <QString>
#include <vector>

namespace kq {

class Workbook;

struct PrintedLine {
  QString directionText;  // "借" / "贷"
  QString report;
  QString caption;  // the line's item text
  QString unit;
  QString amountText;
  QString periodText;
};

// Title, description and number, the heading row and one row per line, ruled from the
// heading on; print titles "$A$1:$V$1".
void FillPrintBook(Workbook& book, const QString& voucherNumber, const QString& description,
                   const std::vector<PrintedLine>& lines);

}  // namespace kq
