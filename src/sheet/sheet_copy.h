#pragma once
// One sheet of a book as a book of its own: what is written when a user saves "what is on
// the screen" to a format other than the book's own.

#include <QString>
#include <memory>

namespace kq {

class Workbook;

// A copy of `book` holding only `sheet`, named `name` (its own name when empty), without the
// book's defined names: they belong to the sheets left behind.
std::unique_ptr<Workbook> CopyOfSheet(const Workbook& book, int sheet, const QString& name = {});

}  // namespace kq
