/*
 * Replaces a formula's calls by constants, cuts it at each operator and treats every piece that,
 * with brackets and quotes dropped, begins with a letter as a cell address looked up in the book's
 * cell attributes. Numeric cells become 1, 2, 3 in order of appearance and text cells the text
 * constant, so the result can be typed; the first unknown or unfit cell ends the check with its
 * message.
 */
#include "calc/formula_test.h"

#include <optional>

#include "calc/cell_attribute.h"
#include "calc/formula_syntax.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

const QString kNumber = QStringLiteral("1");
const QString kText = QStringLiteral("\"\"");

// Pseudo-calls become a constant of their result type: numeric for column operations and for
// a type argument 0.
QString ReducePseudoCall(const QString& formula, const CallSpan& call) {
  const QStringList arguments = CallArguments(formula, call);
  const bool columnOperation = arguments.value(0).trimmed() == QStringLiteral("列运算");
  return columnOperation || arguments.value(1).trimmed() == u"0" ? kNumber : kText;
}

QString ReduceCalls(const QString& formula) {
  QString text = ReplaceCalls(formula, QStringLiteral("N"), [](const CallSpan&) { return kNumber; });
  text = ReplaceCalls(text, QStringLiteral("T"), [](const CallSpan&) { return kText; });
  // ReplaceCalls hands over spans indexing the text it scans, so the pseudo-call arguments are
  // read from this unchanged copy rather than from the reassigned text.
  const QString withChoose = text;
  text = ReplaceCalls(withChoose, QStringLiteral("CHOOSE"),
                      [&withChoose](const CallSpan& call) { return ReducePseudoCall(withChoose, call); });
  return ReplaceCalls(text, QStringLiteral("SUM"), [](const CallSpan&) { return kNumber; });
}

QString WithoutBrackets(const QString& piece) {
  QString text = piece;
  text.remove(u'(').remove(u')').remove(u'"').remove(u'\'');
  return text.trimmed();
}

QString FailureText(const QString& reason, const QString& address) {
  return QStringLiteral("公式设置失败\n\r可能的原因: 公式中包含") + reason + u'<' + address + u'>';
}

// The constant a named cell stands for, or the failure message.
struct Substitution {
  QString constant;
  QString message;
};

Substitution SubstituteCell(const Workbook& book, const QString& address, int& nextNumber) {
  const std::optional<CellPos> pos = ParseCellAddress(address);
  const QString record = pos ? CellAttributeAt(book, pos->row, pos->col) : QString();
  // An address that does not parse, or a cell without an attribute record, is an unknown symbol.
  if (record.isEmpty()) return {{}, FailureText(QStringLiteral("未知的公式符号"), address)};
  const std::optional<CellKind> kind = CellKindOf(record);
  if (kind && IsNumericKind(*kind)) return {QString::number(nextNumber++), {}};
  if (kind && IsTextKind(*kind)) return {kText, {}};
  return {{}, FailureText(QStringLiteral("非法的公式符号"), address)};
}

}  // namespace

FormulaCheck TestFormula(const Workbook& book, const QString& formula) {
  QString text = formula.trimmed().toUpper();
  if (text.startsWith(u'=')) text.remove(0, 1);
  const QString reduced = ReduceCalls(text);

  FormulaCheck check;
  int nextNumber = 1;
  qsizetype pieceStart = 0;
  // i runs up to the size itself so the last piece, with no operator after it, is handled too.
  for (qsizetype i = 0; i <= reduced.size(); ++i) {
    const bool atEnd = i == reduced.size();
    if (!atEnd && !IsOperator(reduced[i])) continue;
    QString piece = reduced.mid(pieceStart, i - pieceStart);
    const QString address = WithoutBrackets(piece);
    if (!address.isEmpty() && address[0] >= u'A' && address[0] <= u'Z') {
      const Substitution substitution = SubstituteCell(book, address, nextNumber);
      if (!substitution.message.isEmpty()) return {substitution.message, {}};
      const qsizetype at = piece.indexOf(address);
      // Example: =B7+C3*2 with numeric B7 and C3 gives 1+2*2; the piece 2 starts with a digit and
      // stays.
      if (at >= 0) piece.replace(at, address.size(), substitution.constant);
    }
    check.testText += piece;
    if (!atEnd) check.testText += reduced[i];
    pieceStart = i + 1;
  }
  return check;
}

}  // namespace kq
