// Reading a stored frame full of formulas (decoding, registering every formula's references,
// one recalculation) against parsing its formula texts alone, in one run: the ratio for a
// 999 x 99 frame (the goal is at most 1.5), then the cost per cell of reading frames of
// 25,000, 50,000 and 100,000 cells (the goal: flat). Best of five each. Exit status 1 when a
// read frame computes other values than the frame it was written from.

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "sheet/cell_range.h"
#include "sheet/formula_parse.h"
#include "sheet/native_file.h"
#include "sheet/workbook.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCols = 99;
constexpr int kRounds = 5;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The formula of a cell, as a report's sheet holds them: a running total down the first column,
// and elsewhere the sum of the two cells above-left and above plus the cell to the left.
QString FormulaAt(int row, int col) {
  if (row == 1) return QString::number(col);
  if (col == 1) return kq::CellAddress(row - 1, 1) + QStringLiteral("+1");
  return QStringLiteral("SUM(%1:%2)+%3")
      .arg(kq::CellAddress(row - 1, col - 1), kq::CellAddress(row - 1, col), kq::CellAddress(row, col - 1));
}

struct Frame {
  std::vector<QString> formulas;  // row by row
  QByteArray image;               // the stored frame
  double lastValue = 0;           // of the bottom right cell
};

Frame MakeFrame(int rows) {
  Frame frame;
  kq::Workbook book;
  book.setAutoRecalc(false);
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      frame.formulas.push_back(FormulaAt(row, col));
      book.setFormula(1, row, col, frame.formulas.back());
    }
  }
  book.recalc();
  frame.lastValue = book.value(1, rows, kCols).asNumber();
  frame.image = kq::WriteNativeImage(book);
  return frame;
}

double ParseOnly(const Frame& frame) {
  kq::Workbook book;
  std::size_t instructions = 0;
  const auto start = Clock::now();
  for (const QString& formula : frame.formulas) instructions += kq::ParseFormulaAlone(book, 1, formula);
  const double elapsed = MillisecondsSince(start);
  if (instructions == 0) std::printf("no formula parsed\n");
  return elapsed;
}

// Milliseconds of reading the frame into a new book; false in `same` when its values differ.
double Read(const Frame& frame, int rows, bool& same) {
  kq::Workbook book;
  const auto start = Clock::now();
  kq::ReadNativeImage(book, frame.image);
  const double elapsed = MillisecondsSince(start);
  same = same && book.value(1, rows, kCols).asNumber() == frame.lastValue && book.hasFormula(1, rows, kCols);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool same = true;
  {
    const Frame frame = MakeFrame(999);
    double parse = 1e300, read = 1e300;
    for (int round = 0; round < kRounds; ++round) {
      parse = std::min(parse, ParseOnly(frame));
      read = std::min(read, Read(frame, 999, same));
    }
    std::printf("999 x 99 frame of formulas: read %.1f ms, parse alone %.1f ms, ratio %.2f (goal <= 1.50)\n", read,
                parse, read / parse);
  }
  std::printf("    cells  read ms  us per cell\n");
  for (const int cells : {25000, 50000, 100000}) {
    const int rows = (cells + kCols - 1) / kCols;
    const Frame frame = MakeFrame(rows);
    double read = 1e300;
    for (int round = 0; round < kRounds; ++round) read = std::min(read, Read(frame, rows, same));
    std::printf("%9d %8.1f %12.2f\n", rows * kCols, read, read * 1000 / (rows * kCols));
  }
  if (!same) std::printf("a read frame computed other values than the frame it was written from\n");
  return same ? 0 : 1;
}
