// The fetch calls of a formula taken out and put back in order, for a common change of the
// formulas of several cells.

#include <gtest/gtest.h>

#include "define/formula_range.h"
#include "qstring_printer.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;

TEST(FormulaRangeTest, FetchCallsAreFoundInOrderAndPutBack) {
  const struct {
    QString formula;
    QStringList calls;
    QStringList replacements;
    const char* rewritten;
  } cases[] = {
      {u"N(\"ZW.YE(1001,BN,1,3)\")"_s, {u"N(\"ZW.YE(1001,BN,1,3)\")"_s}, {u"N(\"ZW.YE(2202,BN,1,3)\")"_s},
       "N(\"ZW.YE(2202,BN,1,3)\")"},
      // Two calls among other functions; MIN( and INT( are no fetch calls, nor "N(" in a text.
      {u"MIN(C5,n(\"ZW.YE(1,BN,1,3)\"))+INT(N(\"ZW.XJ(1,BX)\"))&\"N(x)\""_s,
       {u"n(\"ZW.YE(1,BN,1,3)\")"_s, u"N(\"ZW.XJ(1,BX)\")"_s},
       {u"N(\"ZW.YE(2,BN,1,3)\")"_s, u"N(\"ZW.XJ(2,BX)\")"_s},
       "MIN(C5,N(\"ZW.YE(2,BN,1,3)\"))+INT(N(\"ZW.XJ(2,BX)\"))&\"N(x)\""},
      {u"SUM(C5:C8)"_s, {}, {}, "SUM(C5:C8)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula.toStdString());
    EXPECT_EQ(FetchCallsOf(c.formula), c.calls);
    QStringList replacements = c.replacements;
    EXPECT_EQ(WithFetchCalls(c.formula, replacements), QString::fromUtf8(c.rewritten));
    EXPECT_TRUE(replacements.isEmpty());
  }
  // The calls of the next formula stay in the list.
  QStringList calls{u"N(\"A.B(1)\")"_s, u"N(\"A.B(2)\")"_s};
  EXPECT_EQ(WithFetchCalls(u"N(\"A.B(0)\")*2"_s, calls), "N(\"A.B(1)\")*2");
  EXPECT_EQ(calls, QStringList{u"N(\"A.B(2)\")"_s});
}

}  // namespace
}  // namespace kq
