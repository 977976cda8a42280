#pragma once
// Check formula notation: JH(report,cells) reads the audited unit and period,
// DZJH(report,unit,period,cells) an explicit unit and period token, XS(expression) marks a
// coefficient. The cells argument is addresses joined by "+", a whole column ("B1L") or a
// whole row ("HA5").

#include <QString>
#include <QStringList>
#include <functional>

namespace kq {

enum class VectorKind { None, Column, Row };

struct CheckCells {
  VectorKind vector = VectorKind::None;
  int index = 0;          // the column (Column) or row (Row) of a vector
  QString columnLetters;  // the letters of a column vector, as written
  QStringList pieces;     // the "+"-separated parts of a list, trimmed
};

CheckCells ParseCheckCells(const QString& cells);

// A piece of a cell list: an address ("B5") gives its row and column; a piece without
// letters is a cell id used as it is.
struct CellPiece {
  int row = 0;
  int col = 0;
  QString id;  // set when the piece has no letters
  bool valid = false;
};
CellPiece ParseCellPiece(const QString& piece);

// A unit code as a DZJH argument: as it is when it is letters and digits only, else a
// double-quoted literal with inner double quotes doubled, so that no character of a code
// (quotes, commas, parentheses, blanks, "%") can end the argument or the call.
QString UnitArgument(const QString& unit);
// The unit code a DZJH argument names: the content of a double- or single-quoted literal
// (doubled quotes undone), else the argument trimmed.
QString UnitOfArgument(const QString& argument);

// The arguments of one DZJH call, trimmed; the unit as the code it names.
struct DataCall {
  QString report;
  QString unit;
  QString period;
  QString cells;
};

// Every XS( wrapper dropped, its inner expression kept in its parentheses.
QString RemoveCoefficients(const QString& side);

// Every JH(report,cells) written as DZJH(report,unit,token,cells), with the token that
// `periodToken` gives for the report.
QString ExpandOwnCalls(const QString& side, const QString& unit,
                       const std::function<QString(const QString& report)>& periodToken);

// Every DZJH call replaced by what `replacement` gives for its arguments.
QString ReplaceDataCalls(const QString& side, const std::function<QString(const DataCall& call)>& replacement);

// The absolute token of the audited period for a report of the kind `kindCode`, from the
// year P0, the period number P1 and the day or ten-day period P2.
QString AuditPeriodToken(const QString& kindCode, const QString& p0, const QString& p1, const QString& p2);

}  // namespace kq
