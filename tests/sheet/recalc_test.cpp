// Recalculation: dependency order, only what a change reaches, long chains, cycles.

#include "sheet/cell_range.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

std::uint64_t Evaluations(const Workbook& book) { return book.formulasComputed(); }

TEST(Recalc, OnlyFormulasAChangeReachesAreComputed) {
  Workbook book;
  for (int row = 1; row <= 3; ++row) book.setNumber(1, row, 1, row);
  book.setFormula(1, 1, 2, QStringLiteral("=A1*2"));
  book.setFormula(1, 2, 2, QStringLiteral("=A2*2"));
  book.setFormula(1, 3, 2, QStringLiteral("=B1+B2"));
  book.setFormula(1, 1, 3, QStringLiteral("=SUM(A1:A3)"));
  book.setFormula(1, 2, 3, QStringLiteral("=A3+1"));

  std::uint64_t before = Evaluations(book);
  book.setNumber(1, 1, 1, 10);
  EXPECT_EQ(Evaluations(book) - before, 3u);  // B1, B3, C1
  EXPECT_EQ(book.number(1, 3, 2), 24);
  EXPECT_EQ(book.number(1, 1, 3), 15);

  before = Evaluations(book);
  book.setNumber(1, 3, 1, 5);
  EXPECT_EQ(Evaluations(book) - before, 2u);  // C1, C2
  EXPECT_EQ(book.number(1, 2, 3), 6);

  before = Evaluations(book);
  book.setNumber(1, 10, 10, 1);
  EXPECT_EQ(Evaluations(book), before);
}

TEST(Recalc, FormulasAreComputedAfterWhatTheyRead) {
  Workbook book;
  book.setAutoRecalc(false);
  book.setFormula(1, 1, 1, QStringLiteral("=A2+1"));
  book.setFormula(1, 2, 1, QStringLiteral("=SUM(A3:A4)*2"));
  book.setFormula(1, 3, 1, QStringLiteral("=A4"));
  book.setNumber(1, 4, 1, 5);
  book.setFormula(1, 5, 1, QStringLiteral("=A4*3"));
  EXPECT_EQ(book.number(1, 5, 1), 15);  // a new formula shows its value at once
  EXPECT_EQ(book.number(1, 1, 1), 1);   // the others wait for the recalculation
  book.recalc();
  EXPECT_EQ(book.number(1, 1, 1), 21);
  book.setNumber(1, 4, 1, 1);
  EXPECT_EQ(book.number(1, 1, 1), 21);  // not recomputed while AutoRecalc is off
  book.setAutoRecalc(true);
  EXPECT_EQ(book.number(1, 1, 1), 5);
}

TEST(Recalc, MillionLongChainDoesNotRecurse) {
  constexpr int kLength = 1'000'000;
  Workbook book;
  book.setAutoRecalc(false);
  // Written from the end, so the first formula computed must first reach down the chain.
  for (int row = kLength; row >= 2; --row) {
    book.setFormula(1, row, 1, QStringLiteral("=A%1+1").arg(row - 1));
  }
  book.setNumber(1, 1, 1, 1);
  book.recalc();
  EXPECT_EQ(book.number(1, kLength, 1), kLength);
  book.setAutoRecalc(true);
  book.setNumber(1, 1, 1, 2);
  EXPECT_EQ(book.number(1, kLength, 1), kLength + 1);
}

TEST(Recalc, CircularReferenceGivesAnErrorValue) {
  Workbook book;
  book.setFormula(1, 1, 1, QStringLiteral("=B1+1"));
  book.setFormula(1, 1, 2, QStringLiteral("=A1+1"));
  book.setFormula(1, 1, 3, QStringLiteral("=SUM(C1:C2)"));
  book.setFormula(1, 1, 4, QStringLiteral("=A1*2"));
  const CellValue circular = CellValue::error(ErrorCode::Circular);
  EXPECT_EQ(book.value(1, 1, 1), circular);
  EXPECT_EQ(book.value(1, 1, 2), circular);
  EXPECT_EQ(book.value(1, 1, 3), circular);
  EXPECT_EQ(book.value(1, 1, 4), circular);
  book.setNumber(1, 1, 2, 5);  // breaks the cycle
  EXPECT_EQ(book.number(1, 1, 1), 6);
  EXPECT_EQ(book.number(1, 1, 4), 12);
  book.recalc();
  EXPECT_EQ(book.value(1, 1, 3), circular);
}

TEST(Recalc, RangeReadersFollowFormulaCellsInTheRange) {
  Workbook book;
  book.setFormula(1, 101, 1, QStringLiteral("=SUM(A1:A100)"));
  book.setFormula(1, 50, 1, QStringLiteral("=B1*3"));
  book.setNumber(1, 1, 2, 2);
  book.setNumber(1, 300, 1, 1000);
  EXPECT_EQ(book.number(1, 101, 1), 6);
  book.setNumber(1, 1, 2, 4);
  EXPECT_EQ(book.number(1, 101, 1), 12);
  book.setFormula(1, 60, 1, QStringLiteral("=A101"));  // closes a cycle through the range
  EXPECT_EQ(book.value(1, 101, 1), CellValue::error(ErrorCode::Circular));
}

TEST(Recalc, WholeColumnAndRowReadersFollowTheirLines) {
  Workbook book;
  book.setFormula(1, 1, 3, QStringLiteral("=SUM(A:A)"));      // C1
  book.setFormula(1, 2, 3, QStringLiteral("=C1*2"));          // C2
  book.setFormula(1, 3, 3, QStringLiteral("=SUM($7:$7)"));    // C3
  book.setFormula(1, 4, 3, QStringLiteral("=SUMIF(A:A,\">1\",B:B)"));  // C4
  book.setFormula(1, 5, 3, QStringLiteral("=B:B*10"));        // C5: B5, the formula's row

  std::uint64_t before = Evaluations(book);
  book.setNumber(1, kMaxSheetRows, 1, 5);  // the sheet's last row
  EXPECT_EQ(book.number(1, 1, 3), 5);
  EXPECT_EQ(book.number(1, 2, 3), 10);
  EXPECT_EQ(Evaluations(book) - before, 3u);  // C1, C2, C4

  book.setNumber(1, 900000, 2, 7);
  EXPECT_EQ(book.number(1, 4, 3), 0);  // A900000 is empty
  book.setNumber(1, 900000, 1, 2);
  EXPECT_EQ(book.number(1, 4, 3), 7);
  EXPECT_EQ(book.number(1, 1, 3), 7);

  before = Evaluations(book);
  book.setNumber(1, 7, kMaxSheetCols, 3);  // XFD7
  EXPECT_EQ(book.number(1, 3, 3), 3);
  EXPECT_EQ(Evaluations(book) - before, 1u);

  before = Evaluations(book);
  book.setNumber(1, 8, 4, 1);  // D8: read by none of them
  EXPECT_EQ(Evaluations(book), before);

  book.setNumber(1, 5, 2, 4);
  EXPECT_EQ(book.number(1, 5, 3), 40);

  // A formula written below feeds the column sum too, and is computed before it.
  book.setAutoRecalc(false);
  book.setFormula(1, 20, 1, QStringLiteral("=C5+1"));
  book.setNumber(1, 5, 2, 1);
  book.recalc();
  EXPECT_EQ(book.number(1, 1, 3), 18);  // 5 + 2 + (10 + 1)
}

TEST(Recalc, TodayIsComputedAtEveryRecalculation) {
  Workbook book;
  book.setDefinedName(QStringLiteral("今天"), QStringLiteral("TODAY()"));
  book.setFormula(1, 1, 1, QStringLiteral("=TODAY()"));
  book.setFormula(1, 2, 1, QStringLiteral("=A1+1"));
  book.setFormula(1, 3, 1, QStringLiteral("=今天-A1"));
  book.setFormula(1, 4, 1, QStringLiteral("=C7*2"));
  std::uint64_t before = Evaluations(book);
  book.setNumber(1, 5, 5, 1);  // read by none of them
  EXPECT_EQ(Evaluations(book) - before, 3u);  // A1, A2 and A3, through the name
  book.setFormula(1, 1, 1, QStringLiteral("=1"));
  book.setFormula(1, 3, 1, QStringLiteral("=2"));
  before = Evaluations(book);
  book.setNumber(1, 5, 5, 2);
  EXPECT_EQ(Evaluations(book), before);
}

TEST(Recalc, WholeColumnReadInsideItselfIsCircular) {
  Workbook book;
  book.setNumber(1, 1, 1, 1);
  book.setFormula(1, 5, 1, QStringLiteral("=SUM(A:A)"));
  EXPECT_EQ(book.value(1, 5, 1), CellValue::error(ErrorCode::Circular));
  book.setFormula(1, 5, 1, QStringLiteral("=SUM(B:B)"));
  book.setNumber(1, 3, 2, 2);
  EXPECT_EQ(book.number(1, 5, 1), 2);
}

}  // namespace
}  // namespace kq
