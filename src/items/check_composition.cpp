/*
 * Builds and checks the text of check formulas from a report frame. A term is a prefix from
 * CheckTermPrefix followed by a cell place and ")". PickedTerm turns a picked range into a term,
 * WithOperator and WithCoefficient extend a side, and ValidateCheckExpression returns the first
 * piece that does not fit. ConvertCalculationFormula rewrites a frame cell's calculation formula
 * into such terms, and ImportCalculationFormulas stores one check formula per number-formula cell
 * of sheet 1. Cell kinds are read from the cell attributes of sheet 1.
 */
#include "items/check_composition.h"

#include <algorithm>

#include "calc/audit/check_notation.h"
#include "calc/cell_attribute.h"
#include "items/column_letters.h"
#include "items/formula_sheets.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

// The characters that end an operand in ConvertCalculationFormula.
constexpr QStringView kOperandEnds = u")*+-/";

std::optional<CellKind> KindAt(const Workbook& frame, int row, int column) {
  return CellKindOf(CellAttributeAt(frame, row, column));
}

bool IsVectorKind(const Workbook& frame, int row, int column) {
  const std::optional<CellKind> kind = KindAt(frame, row, column);
  // Only number-formula and number-input cells count. A cell without a readable kind gives an
  // empty optional and fails both comparisons.
  return kind == CellKind::NumberFormula || kind == CellKind::NumberInput;
}

// The column letters followed by the row number, the form used in every term.
QString Place(int row, int column) { return ColumnLetters(column) + QString::number(row); }

// Requires at least one digit, at most one dot, and a sign only in front. "-1.5" passes; "1.2.3",
// "+" and "1-2" do not.
bool IsNumber(const QString& text) {
  if (text.isEmpty()) return false;
  int dots = 0;
  int digits = 0;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit()) {
      ++digits;
    } else if (c == u'.') {
      if (++dots > 1) return false;
    } else if (c != u'+' && c != u'-') {
      return false;
    } else if (i != 0) {
      return false;  // a sign only leads
    }
  }
  return digits > 0;
}

// Each leading '(' needs a trailing ')', but only the front one is removed. After uppercasing, the
// text passes as a JH, DZJH or XS call, as any text starting with a letter A–Z, or as a number.
bool IsOperand(QString text) {
  if (text.isEmpty()) return false;
  while (text.startsWith(u'(')) {
    if (!text.endsWith(u')')) return false;
    text.remove(0, 1);
  }
  text = text.toUpper().trimmed();
  if (text.startsWith(u"JH(") || text.startsWith(u"DZJH(") || text.startsWith(u"XS(")) return true;
  if (!text.isEmpty() && text[0] >= u'A' && text[0] <= u'Z') return true;
  return IsNumber(text);
}

// Index of the first character from characters at or after from, or -1 when there is none.
int FirstOf(const QString& text, QStringView characters, int from = 0) {
  for (int i = from; i < text.size(); ++i) {
    if (characters.contains(text[i])) return i;
  }
  return -1;
}

// '$' is removed so that absolute addresses resolve too. A text that is no address gives row or
// column 0, which RangeTerms tests.
CellPlace PlaceOf(QString address) { return AddressToPosition(address.remove(u'$').trimmed()); }

// Terms of a range "B5:B7" within one column or row; none for any other rectangle; absent
// when an end is no address.
std::optional<QStringList> RangeTerms(const QString& range, const QString& prefix) {
  // Without a colon, both left(-1) and mid(0) return the whole text, so a single address gives one
  // term.
  const int colon = range.indexOf(u':');
  const CellPlace first = PlaceOf(range.left(colon));
  const CellPlace last = PlaceOf(range.mid(colon + 1));
  if (first.row == 0 || first.column == 0 || last.row == 0 || last.column == 0) return std::nullopt;
  QStringList terms;
  // The ends may come in either order, so "B7:B5" gives the terms for rows 5, 6 and 7. A
  // two-dimensional block gives an empty list, not nullopt.
  if (first.column == last.column) {
    for (int row = std::min(first.row, last.row); row <= std::max(first.row, last.row); ++row)
      terms << CellTerm(prefix, row, first.column);
  } else if (first.row == last.row) {
    for (int column = std::min(first.column, last.column); column <= std::max(first.column, last.column); ++column)
      terms << CellTerm(prefix, first.row, column);
  }
  return terms;
}

QString Unquoted(QString text) {
  text = text.trimmed();
  if (text.startsWith(u'"')) text.remove(0, 1);
  if (text.endsWith(u'"')) text.chop(1);
  return text;
}

// The cells of a report reference's arguments as DZJH terms; ids the report does not know
// give no term.
QStringList ReferenceTerms(const QString& arguments, const CellLocator& locate) {
  // Parts 2 to 5, with quotes stripped, are the report, the id range "first~last", the unit and
  // the period. For example, ids "3~5" look up 3, 4 and 5. Text that is not a number gives id 0.
  const QStringList parts = arguments.split(u',');
  if (parts.size() < 6) return {};
  const QString report = Unquoted(parts[2]);
  const QString unit = Unquoted(parts[4]);
  const QString period = Unquoted(parts[5]);
  const QStringList ends = Unquoted(parts[3]).split(u'~');
  const qlonglong first = ends.first().trimmed().toLongLong();
  const qlonglong last = ends.size() > 1 ? ends[1].trimmed().toLongLong() : first;
  QStringList terms;
  for (qlonglong id = first; id <= last; ++id) {
    const CellPlace place = locate(QString::number(id), report);
    if (place.row == 0 || place.column == 0) continue;
    terms << QStringLiteral("DZJH(") + report + u',' + UnitArgument(unit) + u',' + period + u',' +
                 Place(place.row, place.column) + u')';
  }
  return terms;
}

}  // namespace

QString CheckTermPrefix(const QString& report, const QString& unit, const QString& token) {
  // Only unit "11" with token "TQ" gives the shorter JH form. Every other case converts the unit
  // through UnitArgument and adds the token.
  if (unit == u"11" && token == u"TQ") return QStringLiteral("JH(") + report + u',';
  return QStringLiteral("DZJH(") + report + u',' + UnitArgument(unit) + u',' + token + u',';
}

bool IsNumericCell(const Workbook& frame, int row, int column) {
  const std::optional<CellKind> kind = KindAt(frame, row, column);
  return kind && IsNumericKind(*kind);
}

RangeShape ShapeOf(const Workbook& frame, const CellRange& range) {
  const Worksheet& sheet = frame.worksheet(1);
  // A range counts as whole rows or whole columns when it starts at 1 and reaches the sheet's
  // maximum in that direction.
  const bool allRows = range.top == 1 && range.bottom >= sheet.MaxRow();
  const bool allColumns = range.left == 1 && range.right >= sheet.MaxCol();
  if (allRows && allColumns) return RangeShape::WholeSheet;
  if (allRows) return RangeShape::WholeColumns;
  if (allColumns) return RangeShape::WholeRows;
  if (range.top == range.bottom && range.left == range.right) return RangeShape::SingleCell;
  return RangeShape::Block;
}

QStringList NumericCellsOf(const Workbook& frame, const CellRange& range) {
  QStringList cells;
  for (int column = range.left; column <= range.right; ++column) {
    for (int row = range.top; row <= range.bottom; ++row) {
      if (IsNumericCell(frame, row, column)) cells << Place(row, column);
    }
  }
  return cells;
}

QString CellTerm(const QString& prefix, int row, int column) { return prefix + Place(row, column) + u')'; }

QString PickedTerm(const Workbook& frame, const QString& prefix, const CellRange& range) {
  const Worksheet& sheet = frame.worksheet(1);
  // A single cell or the whole sheet gives no term. A whole column gives letters+"1L)" and a whole
  // row gives "HA"+row+")", but only when that line has a vector cell. A block sums its numeric
  // cells inside one prefix, column by column: B5, B6, C5, and so on.
  switch (ShapeOf(frame, range)) {
    case RangeShape::WholeSheet:
    case RangeShape::SingleCell:
      return {};
    case RangeShape::WholeColumns:
      for (int row = 1; row <= sheet.MaxRow(); ++row) {
        if (IsVectorKind(frame, row, range.left)) return prefix + ColumnLetters(range.left) + QStringLiteral("1L)");
      }
      return {};
    case RangeShape::WholeRows:
      for (int column = 1; column <= sheet.MaxCol(); ++column) {
        if (IsVectorKind(frame, range.top, column)) return prefix + QStringLiteral("HA") + QString::number(range.top) + u')';
      }
      return {};
    case RangeShape::Block: {
      const QStringList cells = NumericCellsOf(frame, range);
      return cells.isEmpty() ? QString() : prefix + cells.join(QStringLiteral(" + ")) + u')';
    }
  }
  return {};
}

QString WithOperator(const QString& side, QChar sign) {
  // "(" is appended even to an empty side. Every other sign needs a side that has text.
  if (sign == u'(') return side + QStringLiteral(" (");
  if (side.trimmed().isEmpty()) return side;
  // The next picked term follows after a blank: "B5 - C7".
  return sign == u')' ? side + QStringLiteral(" )") : side + u' ' + sign + u' ';
}

QString WithCoefficient(const QString& side, const QString& coefficient) {
  QString text = side.trimmed();
  // A trailing operator is replaced by the coefficient. For example, "B5 + " with "2" gives "B5
  // *XS(2)". An empty side or an empty coefficient leaves the side unchanged.
  if (text.isEmpty() || coefficient.isEmpty()) return side;
  if (QStringView(u"+-*/").contains(text.back())) text.chop(1);
  return text + QStringLiteral("*XS(") + coefficient + u')';
}

QString ValidateCheckExpression(const QString& text) {
  // Only the counts of parentheses are compared, not their order.
  if (text.count(u'(') != text.count(u')')) return text + QStringLiteral(",括号不对称");
  constexpr QStringView kOperators = u"+-*/";
  QString rest = text;
  QChar lastOperator;
  // The text is walked operator by operator, and the first piece that is not an operand is
  // returned. An empty piece returns the text up to and including its operator, so "B5 + * C6"
  // returns "*". A trailing operator returns that operator. An empty result means the text was
  // accepted.
  for (int at = FirstOf(rest, kOperators); at >= 0; at = FirstOf(rest, kOperators)) {
    const QString piece = rest.left(at).trimmed();
    if (!IsOperand(piece)) return piece.isEmpty() ? rest.left(at + 1) : rest.left(at);
    lastOperator = rest[at];
    rest = rest.mid(at + 1).trimmed();
  }
  if (IsOperand(rest.trimmed())) return {};
  return rest.trimmed().isEmpty() && !lastOperator.isNull() ? QString(lastOperator) : rest;
}

// CellPosition on the base side, with the signature a CellLocator takes.
CellPlace BaseCellPosition(const QString& cellId, const QString& report) {
  return CellPosition(cellId, report, ReportSide::Base);
}

// "(" is copied. SUM and CHOOSE lose their names but keep their "(". Ranges and quoted report
// references become terms joined by "+", numbers stay as they are, and other operands become
// prefix+operand+")". For example, with prefix "JH(H001," the formula "SUM(B5:B6)*2" becomes
// "(JH(H001,B5)+JH(H001,B6))*2".
QString ConvertCalculationFormula(const QString& formula, const QString& prefix, const CellLocator& locate) {
  const QString text = formula.trimmed();
  QString out;
  int at = 0;
  while (at < text.size()) {
    if (text[at] == u'(') {
      out += u'(';
      ++at;
      continue;
    }
    const QString upper = text.mid(at).toUpper();
    if (upper.startsWith(u"SUM(") || upper.startsWith(u"CHOOSE(")) {
      out += u'(';
      at += upper.startsWith(u"SUM(") ? 4 : 7;
      continue;
    }
    int end = FirstOf(text, kOperandEnds, at);
    if (end < 0) end = text.size();
    const QString operand = text.mid(at, end - at).trimmed();
    if (operand.contains(u':') || operand.contains(u'"')) {
      int close = text.indexOf(u')', at);
      if (close < 0) close = text.size();
      const QString inner = text.mid(at, close - at);
      if (operand.contains(u':')) {
        const std::optional<QStringList> terms = RangeTerms(inner, prefix);
        // If a range end is not an address, conversion stops there and returns the text built so
        // far plus ")".
        if (!terms) return out + u')';
        out += terms->join(u'+');
      } else {
        out += ReferenceTerms(inner, locate).join(u'+');
      }
      out += u')';
      at = close + 1;
      continue;
    }
    // The operator that ended the operand is copied after it, and at then moves past that
    // operator.
    const QString sign = end < text.size() ? QString(text[end]) : QString();
    if (operand.isEmpty()) {
      out += sign;
    } else if (const int open = operand.indexOf(u'('); open >= 0) {
      // A function call other than SUM keeps its name; its argument is converted.
      out += operand.left(open + 1) + ConvertCalculationFormula(operand.mid(open + 1), prefix, locate) + sign;
    } else if (IsNumber(operand)) {
      out += operand + sign;
    } else {
      out += prefix + operand + u')' + sign;
    }
    at = end + 1;
  }
  return out;
}

// Scans sheet 1 row by row. Each number-formula cell with a formula is appended to the frame at
// once, named by its place, with left side prefix+place+")" and the converted right side, blanks
// removed. The first cell whose name is already stored ends the scan, and only the formulas added
// before it are returned.
std::vector<CheckFormula> ImportCalculationFormulas(Workbook& frame, const QString& prefix, const CellLocator& locate) {
  QStringList names;
  for (const CheckFormula& stored : ReadCheckFormulas(frame)) names << stored.name.trimmed();
  std::vector<CheckFormula> added;
  const Worksheet& sheet = frame.worksheet(1);
  for (int row = 1; row <= sheet.MaxRow(); ++row) {
    for (int column = 1; column <= sheet.MaxCol(); ++column) {
      if (KindAt(frame, row, column) != CellKind::NumberFormula) continue;
      const QString calculation = frame.formula(1, row, column);
      if (calculation.isEmpty()) continue;
      const QString name = Place(row, column);
      if (names.contains(name)) return added;
      CheckFormula formula{name, RemoveBlanks(prefix + name + u')'), QStringLiteral(" ="),
                           RemoveBlanks(ConvertCalculationFormula(calculation, prefix, locate))};
      AppendCheckFormula(frame, formula);
      names << name;
      added.push_back(std::move(formula));
    }
  }
  return added;
}

}  // namespace kq
