// Reading a stored frame full of formulas (decoding, registering every formula's references,
// one recalculation) against parsing its formula texts alone, in one run: the ratio for a
// 999 x 99 frame (the goal is at most 1.5), then the cost per cell of reading frames of
// 25,000, 50,000 and 100,000 cells (the goal: flat) beside the cost per cell of parsing their
// texts alone. Best of five each, in wall time and in the thread's CPU time (on a machine
// shared with others the CPU time is the steadier of the two). Exit status 1 when a read
// frame computes other values than the frame it was written from.

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "sheet/cell_range.h"
#include "sheet/formula_parse.h"
#include "sheet/native_file.h"
#include "sheet/workbook.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCols = 99;
constexpr int kRounds = 5;

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Milliseconds of wall time and of this thread's CPU time.
struct Cost {
  double wall = 1e300;
  double cpu = 1e300;
  void keepBest(const Cost& other) {
    wall = std::min(wall, other.wall);
    cpu = std::min(cpu, other.cpu);
  }
};

class Stopwatch {
 public:
  Cost elapsed() const {
    return {std::chrono::duration<double, std::milli>(Clock::now() - wallStart_).count(),
            ThreadCpuMilliseconds() - cpuStart_};
  }

 private:
  Clock::time_point wallStart_ = Clock::now();
  double cpuStart_ = ThreadCpuMilliseconds();
};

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

Cost ParseOnly(const Frame& frame) {
  kq::Workbook book;
  std::size_t instructions = 0;
  const Stopwatch watch;
  for (const QString& formula : frame.formulas) instructions += kq::ParseFormulaAlone(book, 1, formula);
  const Cost cost = watch.elapsed();
  if (instructions == 0) std::printf("no formula parsed\n");
  return cost;
}

// The cost of reading the frame into a new book; false in `same` when its values differ.
Cost Read(const Frame& frame, int rows, bool& same) {
  kq::Workbook book;
  const Stopwatch watch;
  kq::ReadNativeImage(book, frame.image);
  const Cost cost = watch.elapsed();
  same = same && book.value(1, rows, kCols).asNumber() == frame.lastValue && book.hasFormula(1, rows, kCols);
  return cost;
}

// Best of kRounds of reading and of parsing alone, taken in turns.
std::pair<Cost, Cost> ReadAndParse(const Frame& frame, int rows, bool& same) {
  Cost read, parse;
  for (int round = 0; round < kRounds; ++round) {
    parse.keepBest(ParseOnly(frame));
    read.keepBest(Read(frame, rows, same));
  }
  return {read, parse};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool same = true;
  // "--read CELLS [TIMES]": reads of a frame of that many cells and nothing else, for a profiler.
  if (const QStringList args = app.arguments(); args.size() >= 3 && args[1] == QLatin1String("--read")) {
    const int rows = (args[2].toInt() + kCols - 1) / kCols;
    const Frame frame = MakeFrame(rows);
    for (int time = args.value(3, QStringLiteral("1")).toInt(); time > 0; --time)
      std::printf("read %d cells in %.1f ms\n", rows * kCols, Read(frame, rows, same).wall);
    return same ? 0 : 1;
  }
  // "--write CELLS FILE": the frame as a file, to time a reading command on it.
  if (const QStringList args = app.arguments(); args.size() == 4 && args[1] == QLatin1String("--write")) {
    kq::Workbook book;
    kq::ReadNativeImage(book, MakeFrame((args[2].toInt() + kCols - 1) / kCols).image);
    kq::WriteNativeFile(book, args[3]);
    return 0;
  }
  {
    const Frame frame = MakeFrame(999);
    const auto [read, parse] = ReadAndParse(frame, 999, same);
    std::printf("999 x 99 frame of formulas (goal: ratio <= 1.50)\n");
    std::printf("  wall: read %.1f ms, parse alone %.1f ms, ratio %.2f\n", read.wall, parse.wall,
                read.wall / parse.wall);
    std::printf("  cpu:  read %.1f ms, parse alone %.1f ms, ratio %.2f\n", read.cpu, parse.cpu, read.cpu / parse.cpu);
  }
  std::printf("per cell, us (goal: read flat, relative to parsing alone)\n");
  std::printf("    cells  read wall  parse wall  ratio  read cpu  parse cpu  ratio\n");
  for (const int cells : {25000, 50000, 100000}) {
    const int rows = (cells + kCols - 1) / kCols;
    const Frame frame = MakeFrame(rows);
    const auto [read, parse] = ReadAndParse(frame, rows, same);
    const double n = rows * kCols / 1000.0;
    std::printf("%9d %10.2f %11.2f %6.2f %9.2f %10.2f %6.2f\n", rows * kCols, read.wall / n, parse.wall / n,
                read.wall / parse.wall, read.cpu / n, parse.cpu / n, read.cpu / parse.cpu);
  }
  if (!same) std::printf("a read frame computed other values than the frame it was written from\n");
  return same ? 0 : 1;
}
