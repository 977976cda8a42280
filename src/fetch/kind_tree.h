#pragma once
// The source tree of a dictionary: what the formula wizard offers, level by level. Rows carry
// a position code of two characters per level ("01", "0101", "0102", "02", ...).

#include <QString>
#include <vector>

namespace kq {

struct KindNode {
  QString label;       // "[" source code "]" description
  QString sourceCode;
  int imageIndex = 0;  // kKindBranchImage or kKindLeafImage
  std::vector<KindNode> children;
};

inline constexpr int kKindLeafImage = 1;
inline constexpr int kKindBranchImage = 3;

struct KindRow {
  QString order;  // position code
  QString description;
  QString sourceCode;
};

// The tree under an unlabelled root, from rows sorted by position code. A row whose code is
// deeper than one level below the previous row's has no parent and is left out.
KindNode BuildKindTree(const std::vector<KindRow>& rows);

}  // namespace kq
