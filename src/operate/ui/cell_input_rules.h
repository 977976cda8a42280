#pragma once
// What an operator may type into a cell of an operated report, by the cell's kind.

#include <QString>
#include <optional>

#include "calc/cell_attribute.h"

namespace kq {

inline constexpr const char* kNumbersOnlyMessage = "该单元只允许输入有效的数字.请您正确输入!";

// The part of a typed text the cell keeps: everything for text kinds (A, D, E), only
// "*+-./" and digits for numeric kinds (B, C, F), nothing for labels and cells without kind.
QString AcceptedTypedText(std::optional<CellKind> kind, const QString& typed);

// Labels and row numbers are never edited in the operation window.
bool IsLockedKind(std::optional<CellKind> kind);

// True when an edit of this kind is checked and stored by the window (B, C, D, F).
bool IsStoredOnEndEdit(std::optional<CellKind> kind);

// A numeric cell takes a text only when it reads as a number.
bool IsAcceptedNumericEntry(const QString& text);

// The number a pasted text gives a numeric cell: the text as copied from a cell shown with
// thousands separators ("1,264.50") counts; std::nullopt for a text that is no number.
std::optional<double> PastedNumber(const QString& text);

}  // namespace kq
