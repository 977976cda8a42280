/*
 * Checks how BuildJoins turns relation lines into From and Where text, starting from the main
 * table. Each line is pipe-separated into eight fields: master table, detail table, master field,
 * detail field, then four condition fields. Build creates the dialect for a letter, and BuildJoins
 * extends the given Where and From text in place; Build returns both. The main table appears under
 * its reversed-name alias, and conditions that name it are rewritten to use that alias.
 */
#include <gtest/gtest.h>

#include "fetch/source_dialect.h"
#include "qstring_printer.h"

namespace kq {
namespace {

struct Joins {
  QString where;
  QString from;
};

// incoming is taken by value and filled in place, so a test can start from existing text or from
// empty strings.
Joins Build(char dialectLetter, const QStringList& lines, const QString& mainTable, Joins incoming = {}) {
  const std::unique_ptr<SourceDialect> dialect = MakeSourceDialect(QLatin1Char(dialectLetter));
  dialect->BuildJoins(lines, mainTable, incoming.where, incoming.from);
  return incoming;
}

TEST(BuildJoinsTest, SingleRelationWithoutConditions) {
  // Each empty condition field still takes a slot in Where, written as (1=1).
  const Joins joins = Build('M', {QStringLiteral("GL|GLD|ID|MID||||")}, QStringLiteral("GL"));
  EXPECT_EQ(joins.from, QStringLiteral(" From GL AS LG LEFT OUTER JOIN GLD ON (LG.ID=GLD.MID)"));
  EXPECT_EQ(joins.where, QStringLiteral(" Where (1=1) And (1=1) And (1=1) And (1=1)"));
}

// A chain of three tables, given out of order and with an unrelated line, with conditions on
// both sides; the master conditions of the first link name the main table, which takes its alias.
const QStringList kChain = {
    QStringLiteral("ITEM|UNIT|UID|ID||U.OK=1||"),
    QStringLiteral("OTHER|ITEM|X|Y||||"),
    QStringLiteral("VOU|ITEM|ITID|ID|VOU.YEAR=2002|ITEM.KIND='A'|VOU.OK=1|"),
};

TEST(BuildJoinsTest, ChainOnBaseDialectsUsesJoinSyntax) {
  for (const char letter : {'P', 'M', 'Y', 'B'}) {
    SCOPED_TRACE(std::string(1, letter));
    // The chain is followed from the main table, VOU to ITEM to UNIT, whatever order the lines
    // come in. The OTHER line adds nothing because OTHER is never reached.
    const Joins joins = Build(letter, kChain, QStringLiteral("VOU"));
    EXPECT_EQ(joins.from, QStringLiteral(" From VOU AS UOV LEFT OUTER JOIN ITEM ON (UOV.ITID=ITEM.ID)"
                                         " LEFT OUTER JOIN UNIT ON (ITEM.UID=UNIT.ID)"));
    // U.OK=1 does not name the main table, so it stays as written.
    EXPECT_EQ(joins.where, QStringLiteral(" Where (UOV.YEAR=2002) And (ITEM.KIND='A') And (UOV.OK=1) And (1=1)"
                                          " And (U.OK=1) And (1=1)"));
  }
}

TEST(BuildJoinsTest, ChainOnOracleUsesOuterJoinMarkers) {
  const Joins joins = Build('O', kChain, QStringLiteral("VOU"));
  EXPECT_EQ(joins.from, QStringLiteral(" From VOU AS UOV LEFT OUTER JOIN ITEM ON (UOV.ITID=ITEM.ID),UNIT"));
  // On Oracle, only the first link uses join syntax. Later tables follow a comma, and every link's
  // join condition goes into Where with a (+) marker.
  EXPECT_EQ(joins.where, QStringLiteral(" Where (UOV.YEAR=2002) And (ITEM.KIND='A') And (UOV.OK=1) And (1=1)"
                                        " And UOV.ITID=ITEM.ID(+) And (U.OK=1) And (1=1) And ITEM.UID=UNIT.ID(+)"));
}

TEST(BuildJoinsTest, ExtendsGivenTextAndDropsConditionsAlreadyThere) {
  const Joins joins = Build('M', {QStringLiteral("GL|GLD|ID|MID|GL.Y=1|GLD.Z=2||")}, QStringLiteral("GL"),
                            {QStringLiteral(" Where GLD.Z=2"), QStringLiteral(" From T")});
  EXPECT_EQ(joins.from, QStringLiteral(" From T,GL AS LG LEFT OUTER JOIN GLD ON (LG.ID=GLD.MID)"));
  // GLD.Z=2 is already in the given Where, so its slot becomes (1=1). The new text follows the
  // given From after a comma and the given Where after And.
  EXPECT_EQ(joins.where, QStringLiteral(" Where GLD.Z=2 And (LG.Y=1) And (1=1) And (1=1) And (1=1)"));
}

TEST(BuildJoinsTest, SelfRelationOfTheMainTable) {
  for (const char letter : {'M', 'O'}) {
    SCOPED_TRACE(std::string(1, letter));
    const Joins joins = Build(letter, {QStringLiteral("GL|GL|ID|ID|GL.A=1|X|GL.B=2|Y")}, QStringLiteral("GL"));
    EXPECT_EQ(joins.from, QStringLiteral(" From GL AS LG"));
    // A table related to itself adds no join. Only its fifth and seventh fields are kept, with no
    // (1=1) padding.
    EXPECT_EQ(joins.where, QStringLiteral(" Where (LG.A=1) And (LG.B=2)"));
  }
}

// GL is not the master in any line, so both texts come back unchanged.
TEST(BuildJoinsTest, NoRelationFromTheMainTableLeavesTextAlone) {
  const Joins joins = Build('M', {QStringLiteral("A|B|X|Y||||")}, QStringLiteral("GL"),
                            {QStringLiteral(" Where 1=1"), QStringLiteral(" From T")});
  EXPECT_EQ(joins.from, QStringLiteral(" From T"));
  EXPECT_EQ(joins.where, QStringLiteral(" Where 1=1"));
}

// The second line leads back to GL, which is already joined, so only one join is made.
TEST(BuildJoinsTest, RelationBackToAJoinedTableEndsTheChain) {
  const Joins joins = Build('M', {QStringLiteral("GL|GLD|ID|MID||||"), QStringLiteral("GLD|GL|MID|ID||||")},
                            QStringLiteral("GL"));
  EXPECT_EQ(joins.from, QStringLiteral(" From GL AS LG LEFT OUTER JOIN GLD ON (LG.ID=GLD.MID)"));
}

}  // namespace
}  // namespace kq
