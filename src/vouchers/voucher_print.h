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

struct PrintedTotals {
  QString debitText;
  QString creditText;
};

// Title, description and number, the heading row and one row per line (amounts right-aligned),
// ruled from the heading on, then the debit and credit totals and the signature line
// "制单：  审核：  记账："; print titles "$A$1:$V$1", the whole voucher fitted to one page.
void FillPrintBook(Workbook& book, const QString& voucherNumber, const QString& description,
                   const std::vector<PrintedLine>& lines, const PrintedTotals& totals);

}  // namespace kq
