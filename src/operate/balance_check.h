#pragma once
// The balance check of the elimination items ("检查项目平衡"): every balance formula of the
// report book is an equation between two sides, each a signed sum of "BLN(" item ")" terms.
// A term is worth the item's elimination vouchers of the operated period, all units
// together, signed by the item's elimination mode.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "calc/period_kind.h"
#include "operate/amount.h"

namespace kq {

class Workbook;

inline constexpr const char* kBalanceSheetName = "SHEET_BALANCE";
inline constexpr const char* kBalanceCountName = "平衡公式";
inline constexpr const char* kNoBalanceFormulasLine = "当前合并报表没有平衡公式存在!";

struct BalanceFormula {
  QString left;
  QString right;
};

// Rows 1 to "平衡公式" of the sheet "SHEET_BALANCE" (found by name: the operation book has
// scratch sheets in front of it), left side in column 2, right side in column 3. A missing
// or non-numeric count, or a book without that sheet, gives none.
std::vector<BalanceFormula> ReadBalanceFormulas(const Workbook& book);

struct BalanceTerm {
  QString item;
  int sign = 1;
  friend bool operator==(const BalanceTerm&, const BalanceTerm&) = default;
};

// The terms of a side: "BLN(" id ")" joined by "+" and "-", an optional sign in front,
// parentheses grouping terms (a "-" in front of them turns their signs). Blanks and line
// breaks do not count; "BLN" may be written in any case. std::nullopt for any other text.
std::optional<std::vector<BalanceTerm>> SplitBalanceSide(const QString& side);

class BalanceItemValues {
 public:
  // One grouped statement over the report's vouchers of the period, and the report's items.
  static BalanceItemValues Read(QSqlDatabase db, const QString& report, ReportKind kind, const PeriodKey& key);

  // Debits less credits for an item of mode "1" (加借减贷), credits less debits otherwise;
  // 0 without vouchers.
  Amount value(const QString& item) const;

 private:
  void addVoucher(const QString& item, const QString& voucherSide, Amount amount);

  QHash<QString, QString> directions_;
  QHash<QString, Amount> debits_;
  QHash<QString, Amount> credits_;
};

// The value of a side; std::nullopt when it is not a signed sum of terms.
std::optional<Amount> BalanceSideValue(const QString& side, const BalanceItemValues& values);

// One line per formula: left "=" right "，检查通过！" when both sides are worth the same,
// left "<>" right "，检查未通过！" otherwise (a side that does not read as a sum fails);
// the single line kNoBalanceFormulasLine without formulas.
QStringList CheckBalanceFormulas(const std::vector<BalanceFormula>& formulas, const BalanceItemValues& values);

// The report the window shows: per formula its line of CheckBalanceFormulas, then a line per
// side with the side's total and its terms, each as the item's name and amount:
//   "    左边 1,200.00 = 长期股权投资 1,500.00 - 商誉 300.00"
// A side that does not read as a sum is shown as written. `itemName` names an item id.
QStringList BalanceCheckReport(const std::vector<BalanceFormula>& formulas, const BalanceItemValues& values,
                               const std::function<QString(const QString& item)>& itemName);

}  // namespace kq
