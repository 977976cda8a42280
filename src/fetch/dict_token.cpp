/*
 * Copies, measures and takes apart token trees using explicit work lists instead of recursion, so
 * a long operator chain does not deepen the call stack. All three routines visit the children
 * through the same member-pointer table, left, right and third, and skip empty ones.
 */
#include "fetch/dict_token.h"

#include <utility>
#include <vector>

namespace kq {

namespace {

constexpr TokenPtr DictToken::*kChildren[] = {&DictToken::left, &DictToken::right, &DictToken::third};

TokenPtr CopyNode(const DictToken& token) {
  auto copy = std::make_unique<DictToken>();
  copy->text = token.text;
  copy->kind = token.kind;
  copy->dataType = token.dataType;
  copy->position = token.position;
  return copy;
}

}  // namespace

DictToken::~DictToken() {
  // Each node's children are moved onto the list before the node is freed at the end of its loop
  // pass, so each node's own destructor finds no children and does not recurse.
  std::vector<TokenPtr> pending;
  for (TokenPtr DictToken::*child : kChildren)
    if (this->*child) pending.push_back(std::move(this->*child));
  while (!pending.empty()) {
    TokenPtr node = std::move(pending.back());
    pending.pop_back();
    for (TokenPtr DictToken::*child : kChildren)
      if (node.get()->*child) pending.push_back(std::move(node.get()->*child));
  }
}

TokenPtr CloneTree(const DictToken& root) {
  TokenPtr copy = CopyNode(root);
  // Each entry pairs a source node with its copy; a child's copy is attached to its parent before
  // the pair is pushed.
  std::vector<std::pair<const DictToken*, DictToken*>> pending{{&root, copy.get()}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    for (TokenPtr DictToken::*child : kChildren) {
      if (!(from->*child)) continue;
      to->*child = CopyNode(*(from->*child));
      pending.emplace_back((from->*child).get(), (to->*child).get());
    }
  }
  return copy;
}

int TreeDepth(const DictToken& root) {
  int deepest = 0;
  // The root counts as level 1, so a tree for "a+b" has depth 2.
  std::vector<std::pair<const DictToken*, int>> pending{{&root, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (TokenPtr DictToken::*child : kChildren)
      if (node->*child) pending.emplace_back((node->*child).get(), depth + 1);
  }
  return deepest;
}

}  // namespace kq
