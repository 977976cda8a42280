// Reading the check formula notation: cell lists and vectors, coefficients unwrapped, JH
// calls written out with the audited unit and period, the period token of each kind.

#include <gtest/gtest.h>

#include "calc/audit/check_notation.h"

namespace kq {
namespace {

// Input is trimmed and upper-cased, and plain cells are split on '+'. A column vector is letters
// followed by 1L: B is 2, and AB is 26 + 2 = 28. A row vector is HA plus a row number. B11L is not
// a vector and stays a plain piece. Vectors carry no pieces.
TEST(CheckNotation, CellListsAndVectors) {
  struct Row {
    QString cells;
    VectorKind vector;
    int index;
    QStringList pieces;
  };
  const std::vector<Row> rows = {
      {"B5+B6", VectorKind::None, 0, {"B5", "B6"}},
      {" b5 ", VectorKind::None, 0, {"B5"}},
      {"B1L", VectorKind::Column, 2, {}},
      {"AB1L", VectorKind::Column, 28, {}},
      {"HA5", VectorKind::Row, 5, {}},
      {"HA12", VectorKind::Row, 12, {}},
      {"B11L", VectorKind::None, 0, {"B11L"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cells.toStdString());
    const CheckCells cells = ParseCheckCells(row.cells);
    EXPECT_EQ(cells.vector, row.vector);
    EXPECT_EQ(cells.index, row.index);
    EXPECT_EQ(cells.pieces, row.pieces);
  }
}

TEST(CheckNotation, CellPieces) {
  // Column letters count base 26 with A = 1, so AA is 26 + 1 = 27. Digits alone are read as a cell
  // id.
  const CellPiece address = ParseCellPiece("AA12");
  EXPECT_TRUE(address.valid);
  EXPECT_EQ(address.col, 27);
  EXPECT_EQ(address.row, 12);
  const CellPiece id = ParseCellPiece("1007");
  EXPECT_TRUE(id.valid);
  EXPECT_EQ(id.id, "1007");
  // Rejected: letters with no row, three letters, and row 0.
  EXPECT_FALSE(ParseCellPiece("B").valid);
  EXPECT_FALSE(ParseCellPiece("ABC1").valid);
  EXPECT_FALSE(ParseCellPiece("B0").valid);
}

TEST(CheckNotation, CoefficientsKeepTheirParentheses) {
  // XS is matched case-insensitively, also when nested, and only the name is removed; its
  // parentheses stay.
  EXPECT_EQ(RemoveCoefficients("XS(1+1)*JH(0001,B5)"), "(1+1)*JH(0001,B5)");
  EXPECT_EQ(RemoveCoefficients("JH(0001,B5)*xs(0.5)+XS(XS(2))"), "JH(0001,B5)*(0.5)+((2))");
}

TEST(CheckNotation, JhBecomesDzjhOfTheAuditedUnitAndPeriod) {
  // Report 0001 has period kind Y, giving [20040300], and others have kind N, giving [20040000].
  // Existing DZJH calls are left unchanged.
  const auto march = [](const QString& report) { return AuditPeriodToken(report == "0001" ? "Y" : "N", "2004", "3", "0"); };
  EXPECT_EQ(ExpandOwnCalls("JH(0001,B5+B6)", "1001", march), "DZJH(0001,1001,[20040300],B5+B6)");
  EXPECT_EQ(ExpandOwnCalls("JH(0002,C1L)-DZJH(0001,02,SQ,B5)", "1001", march),
            "DZJH(0002,1001,[20040000],C1L)-DZJH(0001,02,SQ,B5)");
}

TEST(CheckNotation, UnitCodesTravelAsDataThroughTheCalls) {
  // Codes such as 1001 and 总部 are written bare; codes with quotes, %, blanks, commas or
  // parentheses are double-quoted with inner quotes doubled. ReplaceDataCalls hands the callback
  // the unquoted code again.
  const auto march = [](const QString&) { return QStringLiteral("[20040300]"); };
  struct Row {
    QString unit;
    QString written;
  };
  const std::vector<Row> rows = {
      {"1001", "1001"},           {"3'A", "\"3'A\""},         {"5%_ B", "\"5%_ B\""},
      {"Q\"1", "\"Q\"\"1\""},     {"a,b)", "\"a,b)\""},      {"总部", "总部"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.unit.toStdString());
    const QString expanded = ExpandOwnCalls("JH(0001,B5)+JH(0002,B6)", row.unit, march);
    EXPECT_EQ(expanded, "DZJH(0001," + row.written + ",[20040300],B5)+DZJH(0002," + row.written + ",[20040300],B6)");
    QStringList seen;
    const QString replaced = ReplaceDataCalls(expanded, [&](const DataCall& call) {
      seen << call.unit;
      return call.report + "|" + call.cells;
    });
    EXPECT_EQ(replaced, "0001|B5+0002|B6");
    EXPECT_EQ(seen, QStringList({row.unit, row.unit}));
  }
  // UnitOfArgument trims, removes single quotes and undoubles the quotes inside them. A lone
  // double quote is returned as it stands.
  EXPECT_EQ(UnitOfArgument(" '3''A' "), "3'A");
  EXPECT_EQ(UnitOfArgument(" 02 "), "02");
  EXPECT_EQ(UnitOfArgument("\""), "\"");
}

TEST(CheckNotation, DataCallsAreReplacedWithTheirArguments) {
  // An empty unit argument reaches the callback as an empty string, and blanks around the report
  // code are trimmed.
  const QString replaced = ReplaceDataCalls("DZJH(0001,,QNTQ,B5)*2+DZJH( 0002 ,02,TQ,HA3)", [](const DataCall& call) {
    return call.report + "|" + call.unit + "|" + call.period + "|" + call.cells;
  });
  EXPECT_EQ(replaced, "0001||QNTQ|B5*2+0002|02|TQ|HA3");
}

TEST(CheckNotation, PeriodTokenOfEachKind) {
  struct Row {
    QString kind, p1, p2, token;
  };
  // Known kinds give year, two-digit month and two-digit day; kind N zeroes the month. For the
  // unknown kind the token is not in that eight-digit form, and these rows pin its exact texts.
  const std::vector<Row> rows = {
      {"J", "3", "0", "[20040300]"}, {"N", "0", "0", "[20040000]"}, {"Y", "3", "0", "[20040300]"},
      {"Z", "12", "0", "[20041200]"}, {"X", "3", "2", "[20040302]"}, {"R", "3", "5", "[20040305]"},
      {"?", "3", "5", "[2004035]"},  {"?", "3", "15", "[2004315]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind.toStdString() + " " + row.p1.toStdString());
    EXPECT_EQ(AuditPeriodToken(row.kind, "2004", row.p1, row.p2), row.token);
  }
}

}  // namespace
}  // namespace kq
