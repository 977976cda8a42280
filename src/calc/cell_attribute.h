#pragma once
// Cell attribute records: sheet 2 of a frame book holds, for every used cell of the report
// face, a fixed-width text at the same row and column:
//   1-8 cell id, 9 cell kind, 10-41 address, 42-73 name, 74-105 identification code,
//   106-113 blanks and 114 the minority-interest mark (only in marked records).
// Positions count characters, so a Chinese name holds 32 characters like a Latin one.

#include <QString>
#include <optional>

#include "schema/frame_book.h"

namespace kq {

class Workbook;

inline constexpr int kAttributeLength = 105;
inline constexpr int kMarkedAttributeLength = 114;

enum class CellKind {
  Unset,          // " "
  Label,          // "1" fixed text of the format
  RowNumber,      // "2"
  TextFormula,    // "A"
  NumberFormula,  // "B"
  NumberInput,    // "C"
  TextInput,      // "D"
  TextFetch,      // "E"
  NumberFetch,    // "F"
};

std::optional<CellKind> CellKindFromCode(QChar code);
QChar CellKindCode(CellKind kind);
QString CellKindCaption(CellKind kind);  // " 单元格类型: 数字输入" and so on

bool IsFormulaKind(CellKind kind);  // A, B, E, F
bool IsNumericKind(CellKind kind);  // B, C, F
bool IsTextKind(CellKind kind);     // A, D, E

// Fields of a record. The kind is absent for a record shorter than 9 characters (and for an
// unknown code); texts come back without their padding.
QString CellIdOf(const QString& record);
std::optional<CellKind> CellKindOf(const QString& record);
QString CellAddressOf(const QString& record);
QString CellNameOf(const QString& record);
QString CellCodeOf(const QString& record);
bool HasMinorityMark(const QString& record);

// The record with positions 10-41 replaced by `address`; the other positions are kept.
QString WithCellAddress(const QString& record, const QString& address);
// The record with the kind at position 9.
QString WithCellKind(const QString& record, CellKind kind);

// The record stored for a cell of the report face ("" when none).
QString CellAttributeAt(const Workbook& book, int row, int col);

// A record for a new cell at `address`: the next id from the defined name "索引号" (which is
// advanced), no kind, no name, no code.
QString NewCellAttribute(Workbook& book, const QString& address);

}  // namespace kq
