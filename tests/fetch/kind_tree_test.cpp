// The source tree a dictionary's position codes describe.

#include <gtest/gtest.h>

#include "fetch/kind_tree.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// The tree as text: each node's label and image, children in brackets.
QString Shape(const KindNode& node) {
  // Builds the text recursively: a leaf prints as label/image and a node with children adds its
  // children's text in braces. The root passed in adds no text of its own, so an empty tree gives
  // an empty string.
  QStringList parts;
  for (const KindNode& child : node.children) {
    QString part = child.label + QLatin1Char('/') + QString::number(child.imageIndex);
    if (!child.children.empty()) part += QLatin1Char('{') + Shape(child) + QLatin1Char('}');
    parts << part;
  }
  return parts.join(QLatin1Char(' '));
}

// In the expected shapes, a node with children shows image 3 and a leaf shows image 1. A row whose
// order skips a level is dropped rather than attached, as E (020101) is under D (02) in the first
// case.
TEST(KindTreeTest, PositionCodesNestTwoCharactersPerLevel) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> rows;  // order, source code
    const char* shape;
  } cases[] = {
      {"a row two levels deeper than its predecessor has no parent",
       {{"01", "A"}, {"0101", "B"}, {"0102", "C"}, {"02", "D"}, {"020101", "E"}},
       "[A]a/3{[B]b/1 [C]c/1} [D]d/1"},
      {"climbing back several levels", {{"01", "A"}, {"0101", "B"}, {"010101", "C"}, {"02", "D"}},
       "[A]a/3{[B]b/3{[C]c/1}} [D]d/1"},
      {"codes shorter than a level are left out", {{"1", "A"}, {"", "B"}, {"01", "C"}}, "[C]c/1"},
      {"no rows", {}, ""},
  };
  for (const auto& c : cases) {
    std::vector<KindRow> rows;
    for (const auto& [order, code] : c.rows) {
      // The second field is the lowercased code, which is why each label comes out as [A]a.
      rows.push_back({QString::fromLatin1(order), QString::fromLatin1(code).toLower(), QString::fromLatin1(code)});
    }
    EXPECT_EQ(Shape(BuildKindTree(rows)), c.shape) << c.what;
  }
}

}  // namespace
}  // namespace kq
