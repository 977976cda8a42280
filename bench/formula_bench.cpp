// Parse + calculate of three workloads in our engine, in ixion and as a plain loop:
//   simple: 200,000 formulas B_n = A_n*2+1
//   window: 200,000 formulas B_n = SUM(A_n:A_{n+99})
//   chain:  A1 = 1, A_n = A_{n-1}+1 up to n = 1,000,000
// Formula texts are built before the clock starts; every engine gets the same texts.

#include "sheet/workbook.h"

#include <ixion/address.hpp>
#include <ixion/document.hpp>

#include <QThread>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Parse is the time of the formula-writing loop alone and calc the time of the one calculation;
// total() feeds the ours/ixion and ours/loop ratios.
struct Phases {
  double parse = 0;  // writing the formulas
  double calc = 0;   // computing them
  double total() const { return parse + calc; }
};

// formulas[i] belongs at row firstFormulaRow + i in formulaColumn, and plain returns one value per
// formula in the same order, so the results compare element by element.
struct Workload {
  const char* name;
  int inputs;          // numbers 1..inputs in column A (0: none)
  int formulaColumn;   // 1-based column of the formulas
  int firstFormulaRow;
  std::vector<std::string> formulas;  // without "="
  std::function<std::vector<double>()> plain;  // expected values of the formula cells
};

// The values 1..count, the same numbers both engines put in column A, rows 1..count.
std::vector<double> Inputs(int count) {
  std::vector<double> a(count);
  for (int i = 0; i < count; ++i) a[i] = i + 1;
  return a;
}

// Row r of column B gets "A r*2+1"; for example, row 3 holds "A3*2+1", which gives 7.
Workload Simple(int n) {
  Workload w{"simple A*2+1", n, 2, 1, {}, {}};
  for (int r = 1; r <= n; ++r) w.formulas.push_back("A" + std::to_string(r) + "*2+1");
  w.plain = [n] {
    const std::vector<double> a = Inputs(n);
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i) b[i] = a[i] * 2 + 1;
    return b;
  };
  return w;
}

// The inputs number n + width - 1, so the last window still has all its cells: with n = 200000 and
// width 100 that is 200099 inputs. Row 1 is SUM(A1:A100) = 5050.
Workload Window(int n, int width) {
  Workload w{"window SUM(100)", n + width - 1, 2, 1, {}, {}};
  for (int r = 1; r <= n; ++r)
    w.formulas.push_back("SUM(A" + std::to_string(r) + ":A" + std::to_string(r + width - 1) + ")");
  w.plain = [n, width] {
    const std::vector<double> a = Inputs(n + width - 1);
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i) {
      double sum = 0;
      for (int k = 0; k < width; ++k) sum += a[i + k];
      b[i] = sum;
    }
    return b;
  };
  return w;
}

// There is one input, A1 = 1, and the formulas fill A2..An in column 1, so An = n. plain drops
// a[0], making its first value A2's 2, to line up with the formulas.
Workload Chain(int n) {
  Workload w{"chain A(n-1)+1", 1, 1, 2, {}, {}};
  for (int r = 2; r <= n; ++r) w.formulas.push_back("A" + std::to_string(r - 1) + "+1");
  w.plain = [n] {
    std::vector<double> a(n);
    a[0] = 1;
    for (int i = 1; i < n; ++i) a[i] = a[i - 1] + 1;
    return std::vector<double>(a.begin() + 1, a.end());
  };
  return w;
}

// The texts become QStrings before the clock starts. Auto-recalculation is off, so the timed
// setFormula loop holds only writing and all computing falls in the one recalc call.
Phases RunOurs(const Workload& w, std::vector<double>& results) {
  std::vector<QString> texts;
  texts.reserve(w.formulas.size());
  for (const std::string& f : w.formulas) texts.push_back(QString::fromStdString(f));
  kq::Workbook book;
  book.setAutoRecalc(false);
  for (int r = 1; r <= w.inputs; ++r) book.setNumber(1, r, 1, r);

  Phases phases;
  auto start = Clock::now();
  for (size_t i = 0; i < texts.size(); ++i)
    book.setFormula(1, w.firstFormulaRow + int(i), w.formulaColumn, texts[i]);
  phases.parse = MillisecondsSince(start);
  start = Clock::now();
  book.recalc();
  phases.calc = MillisecondsSince(start);

  results.resize(texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    results[i] = book.number(1, w.firstFormulaRow + int(i), w.formulaColumn);
  return phases;
}

// ixion addresses are 0-based (sheet, row, column), so row r, column c of the workbook is (0, r -
// 1, c - 1).
Phases RunIxion(const Workload& w, std::vector<double>& results) {
  ixion::document doc;
  doc.append_sheet("Sheet1");
  for (int r = 1; r <= w.inputs; ++r) doc.set_numeric_cell(ixion::abs_address_t(0, r - 1, 0), r);

  Phases phases;
  auto start = Clock::now();
  for (size_t i = 0; i < w.formulas.size(); ++i)
    doc.set_formula_cell(ixion::abs_address_t(0, w.firstFormulaRow - 1 + int(i), w.formulaColumn - 1),
                         w.formulas[i]);
  phases.parse = MillisecondsSince(start);
  start = Clock::now();
  doc.calculate(0);
  phases.calc = MillisecondsSince(start);

  results.resize(w.formulas.size());
  for (size_t i = 0; i < w.formulas.size(); ++i)
    results[i] = doc.get_numeric_value(
        ixion::abs_address_t(0, w.firstFormulaRow - 1 + int(i), w.formulaColumn - 1));
  return phases;
}

// The loop is timed as the best of five rounds; results keep the last round's values.
double RunPlain(const Workload& w, std::vector<double>& results) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    results = w.plain();
    best = std::min(best, MillisecondsSince(start));
  }
  return best;
}

// The tolerance is absolute (1e-9) for values up to 1 and relative beyond; for b = 1,000,000 a
// difference up to 1e-3 passes.
bool SameResults(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > 1e-9 * std::max(1.0, std::abs(b[i]))) return false;
  return true;
}

// Each case runs on a thread with a large stack: deep dependency chains recurse.
template <typename F>
void OnBigStack(F&& work) {
  QThread* thread = QThread::create(std::forward<F>(work));
  // 3u << 30 asks for 3 GiB of stack. wait() blocks until the thread ends, so references captured
  // by the work stay valid while it runs.
  thread->setStackSize(3u << 30);
  thread->start();
  thread->wait();
  delete thread;
}

}  // namespace

int main() {
  const std::vector<std::function<Workload()>> workloads = {
      [] { return Simple(200000); }, [] { return Window(200000, 100); }, [] { return Chain(1000000); }};

  std::printf("%-18s %10s %10s %10s %10s %10s %10s %10s %11s %10s %14s\n", "case", "ours ms", "(parse",
              "calc)", "ixion ms", "(parse", "calc)", "loop ms", "ours/ixion", "ours/loop",
              "ours calc/loop");
  bool allAgree = true;
  for (const auto& make : workloads) {
    const Workload w = make();
    std::vector<double> ours, ixion, plain;
    Phases oursTime, ixionTime;
    double loopTime = 0;
    // All three runs share the one big-stack thread and run in order, so their timings do not
    // overlap.
    OnBigStack([&] {
      oursTime = RunOurs(w, ours);
      ixionTime = RunIxion(w, ixion);
      loopTime = RunPlain(w, plain);
    });
    // Both engines are checked against the plain loop; a mismatch marks the row and makes the exit
    // status 1.
    const bool agree = SameResults(ours, plain) && SameResults(ixion, plain);
    allAgree = allAgree && agree;
    std::printf("%-18s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.2f %11.2f %10.0f %14.0f%s\n", w.name,
                oursTime.total(), oursTime.parse, oursTime.calc, ixionTime.total(), ixionTime.parse,
                ixionTime.calc, loopTime, oursTime.total() / ixionTime.total(), oursTime.total() / loopTime,
                oursTime.calc / loopTime, agree ? "" : "  RESULTS DIFFER");
    std::fflush(stdout);
  }
  return allAgree ? 0 : 1;
}
