/*
 * Parses and rewrites the check formula notation as text. It splits cell arguments into vectors,
 * addresses or ids, and turns unit codes into quoted literals and back. Whole sides are rewritten
 * through the call finders of the formula syntax. SideExpander runs a side through
 * RemoveCoefficients, then ExpandOwnCalls, then ReplaceDataCalls, with AuditPeriodToken supplying
 * the tokens that ExpandOwnCalls writes.
 */
#include "calc/audit/check_notation.h"

#include <QRegularExpression>
#include <algorithm>

#include "calc/formula_syntax.h"

namespace kq {

namespace {

int ColumnOfLetters(const QString& letters) {
  int column = 0;
  // Base 26 with A as 1: "B" is 2 and "AB" is 28. Upper-case letters are expected.
  for (const QChar letter : letters) column = column * 26 + (letter.unicode() - 'A' + 1);
  return column;
}

// Only pads: "5" becomes "05", and longer texts stay whole.
QString TwoDigits(const QString& text) { return text.rightJustified(2, u'0'); }

}  // namespace

CheckCells ParseCheckCells(const QString& cells) {
  // Upper-casing lets "b1l" and "ha5" match. "B1L" gives column 2, "HA5" gives row 5, and any
  // other text, even empty, becomes a list of pieces.
  const QString text = cells.trimmed().toUpper();
  static const QRegularExpression column(QStringLiteral("^([A-Z]{1,2})1L$"));
  static const QRegularExpression row(QStringLiteral("^HA(\\d+)$"));
  CheckCells parsed;
  if (const QRegularExpressionMatch match = column.match(text); match.hasMatch()) {
    parsed.vector = VectorKind::Column;
    parsed.columnLetters = match.captured(1);
    parsed.index = ColumnOfLetters(parsed.columnLetters);
    return parsed;
  }
  if (const QRegularExpressionMatch match = row.match(text); match.hasMatch()) {
    parsed.vector = VectorKind::Row;
    parsed.index = match.captured(1).toInt();
    return parsed;
  }
  for (const QString& piece : text.split(u'+')) parsed.pieces << piece.trimmed();
  return parsed;
}

CellPiece ParseCellPiece(const QString& piece) {
  static const QRegularExpression address(QStringLiteral("^([A-Z]{1,2})(\\d+)$"));
  const QString text = piece.trimmed().toUpper();
  CellPiece parsed;
  // Any nonempty piece without a letter is taken as an id, "1234" as much as "1.5".
  if (!text.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("[A-Z]")))) {
    parsed.id = text;
    parsed.valid = true;
    return parsed;
  }
  const QRegularExpressionMatch match = address.match(text);
  if (!match.hasMatch()) return parsed;
  parsed.col = ColumnOfLetters(match.captured(1));
  parsed.row = match.captured(2).toInt();
  // Row 0 is refused, so "A0" is invalid.
  parsed.valid = parsed.row > 0;
  return parsed;
}

QString UnitArgument(const QString& unit) {
  // An empty code counts as plain and stays empty.
  const bool plain = std::all_of(unit.begin(), unit.end(), [](QChar c) { return c.isLetterOrNumber(); });
  return plain ? unit : QuoteLiteral(unit);
}

QString UnitOfArgument(const QString& argument) {
  const QString text = argument.trimmed();
  if (text.size() < 2 || (text.front() != u'"' && text.front() != u'\'') || text.back() != text.front()) return text;
  const QString quote(text.front());
  // Doubled quotes inside are undone: "a""b" in double quotes gives a"b.
  return text.mid(1, text.size() - 2).replace(quote + quote, quote);
}

QString RemoveCoefficients(const QString& side) {
  QString result;
  qsizetype copied = 0;
  for (const CallSpan& call : FindCalls(side)) {
    if (call.name != u"XS") continue;
    result += side.mid(copied, call.nameStart - copied);
    // Copying resumes at the opening parenthesis, so only the name is dropped: "2*XS(A+B)" becomes
    // "2*(A+B)".
    copied = call.open;
  }
  return result + side.mid(copied);
}

QString ExpandOwnCalls(const QString& side, const QString& unit,
                       const std::function<QString(const QString& report)>& periodToken) {
  return ReplaceCalls(side, QStringLiteral("JH"), [&](const CallSpan& call) {
    const QStringList arguments = CallArguments(side, call);
    const QString report = arguments.value(0).trimmed();
    // The cells are joined back with commas, since the argument split breaks them.
    const QString cells = arguments.mid(1).join(u',').trimmed();
    return QStringLiteral("DZJH(%1,%2,%3,%4)").arg(report, UnitArgument(unit), periodToken(report), cells);
  });
}

QString ReplaceDataCalls(const QString& side, const std::function<QString(const DataCall& call)>& replacement) {
  return ReplaceCalls(side, QStringLiteral("DZJH"), [&](const CallSpan& call) {
    const QStringList arguments = CallArguments(side, call);
    DataCall data{arguments.value(0).trimmed(), UnitOfArgument(arguments.value(1)), arguments.value(2).trimmed(),
                  arguments.mid(3).join(u',').trimmed()};
    return replacement(data);
  });
}

QString AuditPeriodToken(const QString& kindCode, const QString& p0, const QString& p1, const QString& p2) {
  // Only the first letter of the kind counts, upper-cased. For kind "Y" and P1 "3" the inner text
  // is P0 followed by "0300".
  const QString kind = kindCode.trimmed().left(1).toUpper();
  QString inner;
  if (kind == u"J") {
    inner = p0 + u'0' + p1 + QStringLiteral("00");
  } else if (kind == u"N") {
    inner = p0 + QStringLiteral("0000");
  } else if (kind == u"Y" || kind == u"Z") {
    inner = p0 + TwoDigits(p1) + QStringLiteral("00");
  } else if (kind == u"X" || kind == u"R") {
    inner = p0 + TwoDigits(p1) + TwoDigits(p2);
  } else {
    // For other kinds a one-character P2 pads P1 to two digits; otherwise P1 and P2 are joined
    // unchanged.
    inner = p0 + (p2.size() == 1 ? TwoDigits(p1) : p1) + p2;
  }
  return u'[' + inner + u']';
}

}  // namespace kq
