#include "fetch/kind_tree.h"

namespace kq {

namespace {

void SetImages(KindNode& node) {
  for (KindNode& child : node.children) {
    child.imageIndex = child.children.empty() ? kKindLeafImage : kKindBranchImage;
    SetImages(child);
  }
}

}  // namespace

KindNode BuildKindTree(const std::vector<KindRow>& rows) {
  KindNode root;
  // The path from the root to the node the next row may hang under; a node's depth d
  // corresponds to position codes of 2 * d characters.
  std::vector<KindNode*> path{&root};
  for (const KindRow& row : rows) {
    const qsizetype level = row.order.size();
    while (path.size() > 1 && level < 2 * static_cast<qsizetype>(path.size())) path.pop_back();
    if (level != 2 * static_cast<qsizetype>(path.size())) continue;
    KindNode node;
    node.label = QLatin1Char('[') + row.sourceCode + QLatin1Char(']') + row.description;
    node.sourceCode = row.sourceCode;
    path.back()->children.push_back(std::move(node));
    path.push_back(&path.back()->children.back());
  }
  SetImages(root);
  return root;
}

}  // namespace kq
