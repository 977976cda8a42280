/*
 * Reads balance formulas from the book, parses each side into signed item terms, and totals the
 * terms from voucher sums per item. BalanceItemValues::Read must run first: one grouped query
 * collects debit and credit totals per item, and each item's mode decides its sign.
 * CheckBalanceFormulas compares the two sides exactly in ten-thousandths. BalanceCheckReport adds
 * a breakdown line per side using the same values.
 */
#include "operate/balance_check.h"

#include <QLocale>
#include <QSqlQuery>

#include "env/database.h"
#include "operate/consolidation_queries.h"
#include "schema/tables.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

int BalanceCount(const Workbook& book) {
  const QString name = QString::fromUtf8(kBalanceCountName);
  // Without the defined name there are no formulas.
  if (!book.hasDefinedName(name)) return 0;
  const CellValue value = book.definedNameValue(name);
  // A numeric count is truncated and floored at 0, e.g. 3.9 gives 3 and -2 gives 0.
  if (value.isNumber()) return std::max(0, static_cast<int>(value.asNumber()));
  if (!value.isText()) return 0;
  bool ok = false;
  const int count = value.asText().trimmed().toInt(&ok);
  // A text count is trimmed first; text that is not a whole number gives 0.
  return ok ? std::max(0, count) : 0;
}

QString WithoutBlanks(const QString& text) {
  QString kept;
  for (const QChar c : text) {
    // Only spaces, carriage returns and line feeds are dropped; other whitespace such as tabs
    // stays in the text.
    if (c != u' ' && c != u'\r' && c != u'\n') kept += c;
  }
  return kept;
}

// sum := [sign] primary {sign primary};  primary := "BLN(" id ")" | "(" sum ")"
class SideReader {
 public:
  explicit SideReader(QString text) : text_(std::move(text)) {}

  // The whole text must be consumed; "BLN(a)BLN(b)" stops after the first term and gives
  // std::nullopt.
  std::optional<std::vector<BalanceTerm>> Read() {
    std::vector<BalanceTerm> terms;
    if (!Sum(1, terms) || pos_ != text_.size()) return std::nullopt;
    return terms;
  }

 private:
  // `sign` is the product of the signs of the enclosing groups, and each term's own sign
  // multiplies it: "-(BLN(a)-BLN(b))" gives a with -1 and b with +1.
  bool Sum(int sign, std::vector<BalanceTerm>& terms) {
    int termSign = TakeSign();
    if (!Primary(sign * termSign, terms)) return false;
    while (pos_ < text_.size() && (text_[pos_] == u'+' || text_[pos_] == u'-')) {
      termSign = TakeSign();
      if (!Primary(sign * termSign, terms)) return false;
    }
    return true;
  }

  int TakeSign() {
    // At most one sign is taken, so in "--BLN(a)" Primary meets the second "-" and fails.
    if (pos_ < text_.size() && (text_[pos_] == u'+' || text_[pos_] == u'-')) return text_[pos_++] == u'-' ? -1 : 1;
    return 1;
  }

  bool Primary(int sign, std::vector<BalanceTerm>& terms) {
    if (pos_ < text_.size() && text_[pos_] == u'(') {
      ++pos_;
      // A group must end in its own ")".
      if (!Sum(sign, terms) || pos_ >= text_.size() || text_[pos_] != u')') return false;
      ++pos_;
      return true;
    }
    static const QString kTerm = QStringLiteral("BLN(");
    if (text_.mid(pos_, kTerm.size()).compare(kTerm, Qt::CaseInsensitive) != 0) return false;
    const qsizetype start = pos_ + kTerm.size();
    const qsizetype end = text_.indexOf(u')', start);
    // end is -1 when no ")" follows, and equals start for an empty id as in "BLN()"; both fail.
    if (end <= start) return false;
    const QString item = text_.mid(start, end - start);
    // An id containing "(" is refused.
    if (item.contains(u'(')) return false;
    // The id is kept as written; value() normalises it through CellIdKey.
    terms.push_back({item, sign});
    pos_ = end + 1;
    return true;
  }

  QString text_;
  qsizetype pos_ = 0;
};

}  // namespace

std::vector<BalanceFormula> ReadBalanceFormulas(const Workbook& book) {
  std::vector<BalanceFormula> formulas;
  const int sheet = book.findSheet(QString::fromLatin1(kBalanceSheetName));
  // findSheet gives 0 when the book has no such sheet.
  if (sheet == 0) return formulas;
  const int count = BalanceCount(book);
  for (int row = 1; row <= count; ++row)
    formulas.push_back({book.value(sheet, row, 2).toString(), book.value(sheet, row, 3).toString()});
  return formulas;
}

std::optional<std::vector<BalanceTerm>> SplitBalanceSide(const QString& side) {
  return SideReader(WithoutBlanks(side)).Read();
}

BalanceItemValues BalanceItemValues::Read(QSqlDatabase db, const QString& report, ReportKind kind,
                                          const PeriodKey& key) {
  BalanceItemValues values;
  for (const ItemMapping& item : ReadConsolidationItems(db, report).valueOr({})) {
    const QString id = CellIdKey(item.cell);
    // The first mapping of an id sets its mode; later duplicates are ignored.
    if (!values.directions_.contains(id)) values.directions_.insert(id, item.direction);
  }
  const BoundSql period =
      PeriodCondition(kind, key, QStringLiteral("FPZ_YEAR"), QStringLiteral("FPZ_MON"), QStringLiteral("FPZ_DAY"));
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // High precision lets numeric sums arrive as text, which AmountFromVariant converts digit by
  // digit.
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  QVariantList bound{report};
  bound += period.values;
  if (!OpenOrExec(query,
                  QStringLiteral("SELECT FITEM_SID, FPZ_FX, SUM(FPZ_AMT) FROM TBB_DXPZ WHERE FHBB_NO = ? AND %1"
                                 " GROUP BY FITEM_SID, FPZ_FX")
                      .arg(period.sql),
                  QueryMode::Open, bound)
           .ok())
    return values;
  while (query.next()) {
    values.addVoucher(query.value(0).toString(), query.value(1).toString().trimmed(),
                      AmountFromVariant(query.value(2)).value_or(0));
  }
  return values;
}

void BalanceItemValues::addVoucher(const QString& item, const QString& voucherSide, Amount amount) {
  const QString id = CellIdKey(item);
  // Voucher rows on any other side are ignored.
  if (voucherSide == QLatin1String(kVoucherDebit)) debits_[id] += amount;
  else if (voucherSide == QLatin1String(kVoucherCredit)) credits_[id] += amount;
}

Amount BalanceItemValues::value(const QString& item) const {
  const QString id = CellIdKey(item);
  const Amount debitLessCredit = debits_.value(id, 0) - credits_.value(id, 0);
  // Debits of 1,500 and credits of 300 give 1,200 for mode kItemAddDebit and -1,200 otherwise; an
  // item without a mapping has no mode and takes the second form.
  return directions_.value(id) == QLatin1String(kItemAddDebit) ? debitLessCredit : -debitLessCredit;
}

std::optional<Amount> BalanceSideValue(const QString& side, const BalanceItemValues& values) {
  const std::optional<std::vector<BalanceTerm>> terms = SplitBalanceSide(side);
  if (!terms) return std::nullopt;
  Amount sum = 0;
  for (const BalanceTerm& term : *terms) sum += term.sign * values.value(term.item);
  return sum;
}

QStringList CheckBalanceFormulas(const std::vector<BalanceFormula>& formulas, const BalanceItemValues& values) {
  if (formulas.empty()) return {QString::fromUtf8(kNoBalanceFormulasLine)};
  QStringList lines;
  for (const BalanceFormula& formula : formulas) {
    const std::optional<Amount> left = BalanceSideValue(formula.left, values);
    const std::optional<Amount> right = BalanceSideValue(formula.right, values);
    // Compared as whole ten-thousandths; a side that does not read fails the formula even when the
    // other side is unreadable too.
    const bool passed = left && right && *left == *right;
    lines << formula.left + (passed ? QStringLiteral("=") : QStringLiteral("<>")) + formula.right +
                 (passed ? QStringLiteral("，检查通过！") : QStringLiteral("，检查未通过！"));
  }
  return lines;
}

namespace {

QString AmountWithTwoDecimals(Amount amount) {
  // English locale with group separators and two decimals: 12000000 gives "1,200.00".
  return QLocale(QLocale::English).toString(AmountToDouble(amount), 'f', 2);
}

QString SideLine(const QString& caption, const QString& side, const BalanceItemValues& values,
                 const std::function<QString(const QString& item)>& itemName) {
  const std::optional<std::vector<BalanceTerm>> terms = SplitBalanceSide(side);
  if (!terms) return QStringLiteral("    ") + caption + QStringLiteral(" 无法计算：") + side;
  Amount total = 0;
  QString sum;
  for (const BalanceTerm& term : *terms) {
    const Amount amount = values.value(term.item);
    total += term.sign * amount;
    const QString sign = term.sign < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // The first term shows its sign only when negative, without a blank ("-商誉 …"); later terms are
    // joined by " + " or " - ", and each amount is the item's value with the term's sign as the
    // joiner.
    if (!sum.isEmpty()) sum += u' ' + sign + u' ';
    else if (term.sign < 0) sum += sign;
    sum += itemName(term.item) + u' ' + AmountWithTwoDecimals(amount);
  }
  // The total is the signed sum, the same value BalanceSideValue gives.
  return QStringLiteral("    ") + caption + u' ' + AmountWithTwoDecimals(total) + QStringLiteral(" = ") + sum;
}

}  // namespace

QStringList BalanceCheckReport(const std::vector<BalanceFormula>& formulas, const BalanceItemValues& values,
                               const std::function<QString(const QString& item)>& itemName) {
  // Without formulas the report is the single notice line.
  if (formulas.empty()) return CheckBalanceFormulas(formulas, values);
  QStringList lines;
  for (const BalanceFormula& formula : formulas) {
    // Each formula's check line comes from CheckBalanceFormulas run on a one-formula list.
    lines << CheckBalanceFormulas({formula}, values);
    lines << SideLine(QStringLiteral("左边"), formula.left, values, itemName);
    lines << SideLine(QStringLiteral("右边"), formula.right, values, itemName);
  }
  return lines;
}

}  // namespace kq
