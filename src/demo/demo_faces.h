#pragma once
// The faces of the demo group's reports: a monthly balance sheet (two sides: assets on the
// left, liabilities and equity on the right) and an income statement (this month and the
// year so far). Lines are addressed by their label text.

#include <QChar>
#include <QHash>
#include <QString>
#include <vector>

#include "sheet/cell_range.h"

namespace kq::demo {

// A cell of the face with its kind code ("1" label, "2" row number, "B" total, "C" input)
// and its entry (label text, row number, "=" formula; empty for inputs).
struct FaceCell {
  int row = 0;
  int col = 0;
  QChar kind;
  QString entry;
};

struct ReportFace {
  QString title;
  int rowCount = 0;
  int colCount = 0;
  std::vector<FaceCell> cells;
  std::vector<int> columnWidths;  // twips, column 1 first
  // The value cells of every line, one per value column, by the line's label.
  QHash<QString, std::vector<CellPos>> valueCells;

  // The first value cell of a line; throws std::out_of_range for an unknown label.
  CellPos valueCell(const QString& label) const;
};

// Labels of the balance sheet lines that members enter and that the vouchers post to.
namespace bs {
inline const QString kCash = QStringLiteral("货币资金");
inline const QString kReceivables = QStringLiteral("应收账款");
inline const QString kOtherReceivables = QStringLiteral("其他应收款");
inline const QString kInventory = QStringLiteral("存货");
inline const QString kInvestments = QStringLiteral("长期股权投资");
inline const QString kFixedAssets = QStringLiteral("固定资产");
inline const QString kTotalAssets = QStringLiteral("资产总计");
inline const QString kShortLoans = QStringLiteral("短期借款");
inline const QString kPayables = QStringLiteral("应付账款");
inline const QString kOtherPayables = QStringLiteral("其他应付款");
inline const QString kCapital = QStringLiteral("实收资本");
inline const QString kCapitalReserve = QStringLiteral("资本公积");
inline const QString kSurplusReserve = QStringLiteral("盈余公积");
inline const QString kRetainedEarnings = QStringLiteral("未分配利润");
inline const QString kMinorityInterest = QStringLiteral("少数股东权益");
inline const QString kTotalEquity = QStringLiteral("所有者权益合计");
inline const QString kTotalLiabilitiesAndEquity = QStringLiteral("负债和所有者权益总计");
}  // namespace bs

namespace is {
inline const QString kRevenue = QStringLiteral("一、营业收入");
inline const QString kCost = QStringLiteral("减：营业成本");
inline const QString kTaxes = QStringLiteral("税金及附加");
inline const QString kSelling = QStringLiteral("销售费用");
inline const QString kAdministration = QStringLiteral("管理费用");
inline const QString kFinance = QStringLiteral("财务费用");
inline const QString kOtherIncome = QStringLiteral("加：营业外收入");
inline const QString kOtherExpense = QStringLiteral("减：营业外支出");
inline const QString kProfitBeforeTax = QStringLiteral("三、利润总额");
inline const QString kIncomeTax = QStringLiteral("减：所得税费用");
inline const QString kNetProfit = QStringLiteral("四、净利润");
}  // namespace is

ReportFace BalanceSheetFace(const QString& title);
ReportFace IncomeStatementFace(const QString& title);

}  // namespace kq::demo
