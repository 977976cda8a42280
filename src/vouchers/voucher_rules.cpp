/*
 * Checks a typed line against the post rules, and a stored voucher before the editor leaves it.
 * ValidateLine tests each rule in a fixed order and returns the first refusal with its grid field,
 * or else a trimmed entry. CheckVoucher first offers to delete stale lines, then rejects zero
 * amounts and compares the debit and credit totals.
 */
#include "vouchers/voucher_rules.h"

#include "env/messages.h"
#include "vouchers/amount_text.h"
#include "vouchers/voucher_errors.h"

namespace kq {

std::variant<LineEntry, PostRefusal> ValidateLine(const QString& description, const LineDraft& draft) {
  if (description.trimmed().isEmpty()) return PostRefusal{QStringLiteral("凭证\"摘要\"不允许为空!"), "FPZ_DESC"};
  // Either the direction code or its display text satisfies this rule; when both are set, the code
  // is used for the entry.
  if (draft.direction.isEmpty() && draft.directionText.isEmpty()) {
    return PostRefusal{QStringLiteral("\"凭证方向\"不允许为空!"), "FPZ_FX"};
  }
  if (draft.report.trimmed().isEmpty()) return PostRefusal{QStringLiteral("\"合并报表编号\"不允许为空！"), "FHBB_NO"};
  if (draft.item.trimmed().isEmpty()) return PostRefusal{QStringLiteral("\"合并项目\"不允许为空!"), "HBCHINESE"};
  if (draft.unit.trimmed().isEmpty()) return PostRefusal{QStringLiteral("\"单位代号\"不允许为空!"), "FDW_NO"};
  if (draft.amountText.trimmed().isEmpty()) {
    // Only an empty amount asks the editor to clear the cell; an unreadable or zero amount keeps
    // what was typed.
    return PostRefusal{QStringLiteral("\"金额\"不允许为空!"), "FPZ_AMT", true};
  }
  const std::optional<Amount> amount = ParseEnteredAmount(draft.amountText);
  if (!amount) return PostRefusal{QStringLiteral("请输入正确金额！"), "FPZ_AMT"};
  if (*amount == 0) return PostRefusal{QStringLiteral("凭证金额不允许为0！"), "FPZ_AMT"};
  LineEntry entry;
  entry.direction = draft.direction.isEmpty() ? DirectionCode(draft.directionText) : draft.direction;
  entry.report = draft.report.trimmed();
  entry.item = draft.item.trimmed();
  entry.unit = draft.unit.trimmed();
  entry.amount = *amount;
  entry.description = description.trimmed();
  return entry;
}

CheckResult CheckVoucher(VoucherStore& store, const QString& number) {
  const QStringList stale = store.staleLines(number);
  if (!stale.isEmpty()) {
    const QString question = QStringLiteral("当前凭证中第") + stale.join(u',') +
                             QStringLiteral("条分录的合并表、合并项目\r\n或单位代号已不存在，是否为您自动删除？");
    if (!AskYesNo(kVoucherCaption, question)) return CheckResult::Refused;
    // Deleting also renumbers the remaining lines, so the lines read below already carry their new
    // numbers.
    if (!store.deleteLines(number, stale)) {
      ReportVoucherError(store.lastSqlError());
      return CheckResult::Refused;
    }
  }
  const std::vector<VoucherLine> lines = store.lines(number);
  // A voucher with no lines, including one emptied by the stale deletion, is reported as Empty
  // rather than checked for balance.
  if (lines.empty()) return CheckResult::Empty;
  for (const VoucherLine& line : lines) {
    if (line.amount != 0) continue;
    ShowInfo(kVoucherCaption, QStringLiteral("各凭证分录金额都不允许为空！"));
    return CheckResult::Refused;
  }
  const VoucherTotals totals = TotalsOf(lines);
  return totals.debit == totals.credit ? CheckResult::Balanced : CheckResult::Unbalanced;
}

}  // namespace kq
