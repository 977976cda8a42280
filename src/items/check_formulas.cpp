/*
 * Reads, validates, writes and lists the check formulas on the check sheet, four text columns per
 * row, with their number in the "审核公式" defined name. ReadTypedCheck splits one typed line at its
 * relation and applies the list's refusals before anything is written. AppendCheckFormula and
 * DeleteCheckFormulas change rows and rewrite the count together. WriteCheckFormula leaves the
 * count alone.
 */
#include "items/check_formulas.h"

#include <QRegularExpression>
#include <algorithm>

#include "sheet/workbook.h"

namespace kq {

namespace {

enum Column { NameColumn = 1, LeftColumn, RelationColumn, RightColumn };

QString CheckCountName() { return QString::fromUtf8(kCheckCountName); }

// Runs the parts together without blanks: "A1", ">=", "B1" give "A1>=B1".
QString Key(const CheckFormula& formula) { return formula.left + formula.relation + formula.right; }

// Field by field, so that no relation sign inside an expression makes two formulas equal.
bool SameFormula(const CheckFormula& a, const CheckFormula& b) {
  return a.left == b.left && a.relation == b.relation && a.right == b.right;
}

struct SplitFormula {
  QString left;
  QString relation;
  QString right;
};

// The relation starts at the first "=", ">" or "<"; a following relation sign belongs to it,
// so that "=<" and "><" reach the relation test instead of hiding in the right side.
std::optional<SplitFormula> SplitAtRelation(const QString& text) {
  // For "A1 >= B1", start is the ">", the next "=" makes the relation ">=", and the blank-free
  // sides are "A1" and "B1".
  const qsizetype start = text.indexOf(QRegularExpression(QStringLiteral("[=<>]")));
  if (start < 0) return std::nullopt;
  const bool twoCharacters = start + 1 < text.size() && QStringLiteral("=<>").contains(text[start + 1]);
  const qsizetype length = twoCharacters ? 2 : 1;
  return SplitFormula{RemoveBlanks(text.left(start)), text.mid(start, length), RemoveBlanks(text.mid(start + length))};
}

}  // namespace

std::vector<CheckFormula> ReadCheckFormulas(const Workbook& book) {
  std::vector<CheckFormula> formulas;
  const int count = ReadFormulaCount(book, CheckCountName());
  // Without the check sheet nothing is read, whatever the count says; a count of 0 gives an empty
  // list.
  if (book.NumSheets() < kCheckSheet) return formulas;
  for (int row = 1; row <= count; ++row) {
    formulas.push_back({book.value(kCheckSheet, row, NameColumn).toString(), book.value(kCheckSheet, row, LeftColumn).toString(),
                        book.value(kCheckSheet, row, RelationColumn).toString(), book.value(kCheckSheet, row, RightColumn).toString()});
  }
  return formulas;
}

QString CheckEntryText(const CheckFormula& formula) {
  return QStringLiteral("[ ") + formula.name + QStringLiteral(" ]") + Key(formula);
}

QString RelationName(const QString& relation) {
  static const std::pair<const char*, const char*> kNames[] = {{"=", "等于"},     {">", "大于"},
                                                               {"<", "小于"},     {">=", "大于等于"},
                                                               {"<=", "小于等于"}, {"<>", "不等于"}};
  const QString trimmed = relation.trimmed();
  for (const auto& [sign, name] : kNames) {
    if (trimmed == QLatin1String(sign)) return QString::fromUtf8(name);
  }
  return QString();
}

TypedCheck ReadTypedCheck(const Workbook& book, const QString& name, const QString& text, CheckEntryMode mode) {
  const auto refuse = [](const char* message) { return TypedCheck{std::nullopt, QString::fromUtf8(message)}; };
  const QString trimmedName = name.trimmed();
  if (trimmedName.isEmpty()) return refuse("审核公式名称不能为空!   ");
  const std::vector<CheckFormula> stored = ReadCheckFormulas(book);
  const bool isNew = mode == CheckEntryMode::New;
  // Stored names are trimmed before comparing, so " F1" clashes with "F1". Edit mode skips this
  // test and the duplicate test below.
  if (isNew && std::ranges::any_of(stored, [&](const CheckFormula& f) { return f.name.trimmed() == trimmedName; })) {
    return refuse("该审核公式名称已经存在!   ");
  }
  if (text.trimmed().isEmpty()) return refuse("审核公式不能为空!   ");
  const std::optional<SplitFormula> split = SplitAtRelation(text);
  if (!split) return refuse("审核公式录入不完整, 请重新输入.   ");
  if (split->left.isEmpty()) return refuse("审核公式左子式不能为空!   ");
  // Only the six relations the audit evaluates are taken ("=<", "=>", "><", "==" ... are not).
  if (RelationName(split->relation).isEmpty()) return refuse("无效的审核关系, 请重新输入.   ");
  if (split->right.isEmpty()) return refuse("审核公式右子式不能为空!   ");
  const CheckFormula formula{trimmedName, split->left, split->relation, split->right};
  if (isNew && std::ranges::any_of(stored, [&](const CheckFormula& f) { return SameFormula(f, formula); })) {
    return refuse("审核公式已经存在!   ");
  }
  return TypedCheck{formula, QString()};
}

bool CheckFormulaStored(const Workbook& book, const QString& text) {
  const QString typed = RemoveBlanks(text);
  // Blanks are removed on both sides, so "A1 >= B1" matches a stored A1, >=, B1. The comparison
  // uses the joined text, not the separate fields.
  return std::ranges::any_of(ReadCheckFormulas(book), [&](const CheckFormula& f) { return RemoveBlanks(Key(f)) == typed; });
}

void WriteCheckFormula(Workbook& book, int row, const CheckFormula& formula) {
  while (book.NumSheets() < kCheckSheet) book.insertSheets(book.NumSheets() + 1);
  book.setText(kCheckSheet, row, NameColumn, formula.name.trimmed());
  book.setText(kCheckSheet, row, LeftColumn, formula.left);
  book.setText(kCheckSheet, row, RelationColumn, formula.relation);
  book.setText(kCheckSheet, row, RightColumn, formula.right);
}

int AppendCheckFormula(Workbook& book, const CheckFormula& formula) {
  // With 4 formulas the new one goes to row 5 and the count becomes 5.
  const int row = ReadFormulaCount(book, CheckCountName()) + 1;
  WriteCheckFormula(book, row, formula);
  WriteFormulaCount(book, CheckCountName(), row);
  return row;
}

void DeleteCheckFormulas(Workbook& book, std::vector<int> rows) {
  const int count = ReadFormulaCount(book, CheckCountName());
  // Deleting bottom-up keeps the rows still to delete in place, since a deletion moves only the
  // rows below it. Duplicates are dropped so no row goes twice. For example, rows {2, 5, 2} with
  // count 5 delete row 5, then row 2, and leave a count of 3.
  std::ranges::sort(rows, std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  int deleted = 0;
  for (const int row : rows) {
    // Rows outside 1..count are skipped and not counted off.
    if (row < 1 || row > count) continue;
    book.deleteRows(kCheckSheet, row);
    ++deleted;
  }
  WriteFormulaCount(book, CheckCountName(), count - deleted);
}

FormulaListing CheckListing(const QString& report, const QString& reportName,
                            const std::vector<CheckFormula>& formulas) {
  FormulaListing listing{QStringLiteral("       ") + report + QStringLiteral("    ") + reportName +
                         QStringLiteral("审核公式"),
                         {}};
  for (const CheckFormula& formula : formulas) listing.lines << formula.name + QStringLiteral("   ") + Key(formula);
  return listing;
}

QString CheckExportFileName(const QString& chosen) {
  // The test ignores case and looks anywhere in the name: "a.txt" stays, while "a" becomes
  // "a.Txt".
  return chosen.toUpper().contains(QStringLiteral(".TXT")) ? chosen : chosen + QStringLiteral(".Txt");
}

}  // namespace kq
