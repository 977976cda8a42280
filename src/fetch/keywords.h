#pragma once
// The 87 keywords of the dictionary expression language: operators, constants, functions and
// period and context variables.

#include <QString>
#include <optional>

namespace kq {

// The kind of an upper-case identifier that is a keyword.
std::optional<int> KeywordKind(const QString& upperIdentifier);

}  // namespace kq
