#pragma once
// Page header and footer texts in the spreadsheet's code language: &L, &C and &R start the
// left, centre and right sections; &P page number, &N number of pages, &D date, &T time,
// &F file name, &A sheet name, && an ampersand. Font codes (&B, &I, &U, &S, &"font", &12)
// are accepted and dropped.

#include <QDateTime>
#include <QString>

namespace kq {

struct HeaderFooterContext {
  int page = 1;
  int pages = 1;
  QString sheetName;
  QString fileName;
  QDateTime now;
};

struct HeaderFooterParts {
  QString left;
  QString center;
  QString right;
  bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
  bool operator==(const HeaderFooterParts&) const = default;
};

HeaderFooterParts ExpandHeaderFooter(const QString& code, const HeaderFooterContext& context);

}  // namespace kq
