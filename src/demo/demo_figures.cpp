/*
 * Computes the demo group's figures from fixed member profiles and one seeded generator.
 * ComputeDemoFigures draws every month's intercompany balances first. It then walks the profiles
 * in list order, building each month's income statement and then its balance sheet, and carries
 * retained earnings forward. Last, it builds each month's elimination vouchers from those
 * balances. Every draw advances the one DemoRandom passed by reference, so reordering any call or
 * any draw inside a helper changes every later figure, though each run still gives the same
 * result.
 */
#include "demo/demo_figures.h"

#include <cstdint>
#include <stdexcept>

#include "demo/demo_faces.h"

namespace kq::demo {
namespace {

// Whole yuan to cents, e.g. Yuan(3) is 300.
constexpr Cents Yuan(qint64 yuan) { return yuan * 100; }

// a × numerator / denominator, rounded half away from zero.
Cents Scaled(Cents amount, qint64 numerator, qint64 denominator) {
  // The rounding works on the magnitude: Scaled(250, 1, 100) gives 3 and Scaled(-250, 1, 100)
  // gives -3. Every call here passes a positive denominator, and amount × numerator must fit in
  // qint64.
  const qint64 product = amount * numerator;
  const qint64 half = denominator / 2;
  return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

// A small deterministic generator (splitmix64), so the demo is the same on every machine.
class DemoRandom {
 public:
  // The bounds are inclusive, so between(0, 99) can return 99. Each call advances the state, so a
  // value depends on how many draws came before it.
  qint64 between(qint64 low, qint64 high) {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return low + static_cast<qint64>(z % static_cast<std::uint64_t>(high - low + 1));
  }
  // The amount moved by up to ±percent, with odd cents.
  Cents vary(Cents amount, int percent) {
    // With percent 10 the factor is drawn from 9000 to 11000 over 10000, so the amount moves by at
    // most ±10%, and then 0 to 99 cents are added.
    return Scaled(amount, 10000 + between(-percent * 100, percent * 100), 10000) + between(0, 99);
  }

 private:
  // A fixed seed, and ComputeDemoFigures builds a fresh generator each run, so the sequence
  // restarts every time.
  std::uint64_t state_ = 20250101;
};

// The standing figures of one member at the start of the year.
struct Profile {
  QString unit;
  // Aggregate initialisation in Profiles relies on this field order: capital, the three equity
  // reserves and retained earnings, then the short loans through the other payables, then revenue
  // and the cost percentage.
  Cents capital, capitalReserve, surplusReserve, retainedEarnings;
  Cents shortLoans, fixedAssets, inventory, receivables, otherReceivables, payables, otherPayables;
  Cents revenue;  // a month's
  int costPercent;
};

// The parent's books come first and then the subsidiaries. ComputeDemoFigures draws random numbers
// unit by unit in this order.
const std::vector<Profile>& Profiles() {
  static const std::vector<Profile> profiles = {
      {kParentBooks, Yuan(60000000), Yuan(8000000), Yuan(3200000), Yuan(6500000), Yuan(10000000), Yuan(30000000),
       Yuan(1200000), Yuan(2500000), Yuan(200000), Yuan(1800000), Yuan(600000), Yuan(2500000), 60},
      {"0101", Yuan(20000000), Yuan(2000000), Yuan(800000), Yuan(1500000), Yuan(5000000), Yuan(12000000),
       Yuan(4000000), Yuan(3000000), Yuan(150000), Yuan(2000000), Yuan(300000), Yuan(4000000), 72},
      {"0102", Yuan(15000000), Yuan(1000000), Yuan(500000), Yuan(2000000), Yuan(3000000), Yuan(5000000),
       Yuan(8000000), Yuan(4000000), Yuan(100000), Yuan(3500000), Yuan(200000), Yuan(6000000), 85},
      {"0103", Yuan(10000000), 0, Yuan(300000), Yuan(700000), 0, Yuan(6000000), Yuan(500000), Yuan(1500000),
       Yuan(50000), Yuan(800000), Yuan(150000), Yuan(1500000), 65},
  };
  return profiles;
}

const Profile& ProfileOf(const QString& unit) {
  for (const Profile& profile : Profiles()) {
    if (profile.unit == unit) return profile;
  }
  // Reached only for a code that has no profile, which DemoHoldings never passes.
  throw std::out_of_range("no demo unit " + unit.toStdString());
}

// Balances between members at a month's end.
struct Intercompany {
  Cents loanToTech = 0;         // 0100 lent to 0101: 其他应收款 / 其他应付款
  Cents tradingReceivable = 0;  // 0102 sold to 0100: 应收账款 / 应付账款
  Cents propertyReceivable = 0; // 0103 served 0101: 应收账款 / 应付账款
};

Intercompany IntercompanyOf(int month, DemoRandom& random) {
  // The loan is 5,000,000 yuan from January to June and 4,000,000 yuan afterwards. The other two
  // balances use two draws each month.
  return {month <= 6 ? Yuan(5000000) : Yuan(4000000), random.vary(Yuan(1200000), 20),
          random.vary(Yuan(350000), 20)};
}

// A month's income statement inputs; the net profit is returned through `netProfit`.
QHash<QString, Cents> IncomeOf(const Profile& profile, DemoRandom& random, Cents& netProfit) {
  const Cents revenue = random.vary(profile.revenue, 10);
  // The cost rate is in hundredths of a percent. A costPercent of 60 gives 6000 ± 150, which is
  // 58.5% to 61.5% of revenue.
  const Cents cost = Scaled(revenue, profile.costPercent * 100 + random.between(-150, 150), 10000);
  // Taxes are 1.2% of revenue, selling costs are 3.0% to 4.5%, and administration costs are 3.5%
  // to 5.0%.
  const Cents taxes = Scaled(revenue, 12, 1000);
  const Cents selling = Scaled(revenue, random.between(30, 45), 1000);
  const Cents administration = Scaled(revenue, random.between(35, 50), 1000);
  // Finance cost is 0.35% of the short loans each month. For example, 10,000,000 yuan of loans
  // gives 35,000 yuan.
  const Cents finance = Scaled(profile.shortLoans, 35, 10000);
  const Cents otherIncome = random.between(0, Yuan(20000));
  const Cents otherExpense = random.between(0, Yuan(8000));
  const Cents beforeTax = revenue - cost - taxes - selling - administration - finance + otherIncome - otherExpense;
  // Tax is 25% and applies only to a positive profit. A loss pays no tax and passes through to net
  // profit unchanged.
  const Cents incomeTax = beforeTax > 0 ? Scaled(beforeTax, 1, 4) : 0;
  netProfit = beforeTax - incomeTax;
  // Only the input lines are returned. Profit before tax and net profit are not in the hash.
  return {{is::kRevenue, revenue},   {is::kCost, cost},           {is::kTaxes, taxes},
          {is::kSelling, selling},   {is::kAdministration, administration},
          {is::kFinance, finance},   {is::kOtherIncome, otherIncome}, {is::kOtherExpense, otherExpense},
          {is::kIncomeTax, incomeTax}};
}

Cents TotalInvestment() {
  Cents total = 0;
  // With the holdings as computed, this is 22,000,000 + 12,800,000 + 6,000,000 = 40,800,000 yuan.
  for (const Holding& holding : DemoHoldings()) total += holding.investment;
  return total;
}

// The balance sheet inputs; cash is what makes the two sides equal.
QHash<QString, Cents> BalanceOf(const Profile& profile, int month, Cents retainedEarnings,
                                const Intercompany& owed, DemoRandom& random) {
  // A braced list is evaluated left to right, so the vary draws always run in the same order:
  // receivables, other receivables, inventory, payables, other payables.
  QHash<QString, Cents> balance = {
      {bs::kReceivables, random.vary(profile.receivables, 15)},
      {bs::kOtherReceivables, random.vary(profile.otherReceivables, 20)},
      {bs::kInventory, random.vary(profile.inventory, 15)},
      {bs::kInvestments, 0},
      {bs::kFixedAssets, profile.fixedAssets - Scaled(profile.fixedAssets, month, 200)},
      {bs::kShortLoans, profile.shortLoans},
      {bs::kPayables, random.vary(profile.payables, 15)},
      {bs::kOtherPayables, random.vary(profile.otherPayables, 20)},
      {bs::kCapital, profile.capital},
      {bs::kCapitalReserve, profile.capitalReserve},
      {bs::kSurplusReserve, profile.surplusReserve},
      {bs::kRetainedEarnings, retainedEarnings},
      {bs::kMinorityInterest, 0},
  };
  // Each intercompany balance is added to both members' books, once as an asset and once as a
  // claim. This gives the reciprocal vouchers equal amounts to eliminate on each side.
  if (profile.unit == kParentBooks) {
    balance[bs::kOtherReceivables] += owed.loanToTech;
    balance[bs::kPayables] += owed.tradingReceivable;
    balance[bs::kInvestments] = TotalInvestment();
  } else if (profile.unit == "0101") {
    balance[bs::kOtherPayables] += owed.loanToTech;
    balance[bs::kPayables] += owed.propertyReceivable;
  } else if (profile.unit == "0102") {
    balance[bs::kReceivables] += owed.tradingReceivable;
  } else if (profile.unit == "0103") {
    balance[bs::kReceivables] += owed.propertyReceivable;
  }
  const Cents claims = balance[bs::kShortLoans] + balance[bs::kPayables] + balance[bs::kOtherPayables] +
                       balance[bs::kCapital] + balance[bs::kCapitalReserve] + balance[bs::kSurplusReserve] +
                       balance[bs::kRetainedEarnings];
  const Cents otherAssets = balance[bs::kReceivables] + balance[bs::kOtherReceivables] + balance[bs::kInventory] +
                            balance[bs::kInvestments] + balance[bs::kFixedAssets];
  // Minority interest is zero in every member's books, so leaving it out of claims does not change
  // the plug. Cash is whatever makes total assets equal total claims.
  balance[bs::kCash] = claims - otherAssets;
  return balance;
}

// Adds a line; a negative amount posts to the other side, a zero amount is left out.
void Post(Voucher& voucher, const QString& label, const QString& unit, bool debit, Cents amount) {
  if (amount == 0) return;
  // A line is always stored with a positive amount. A negative input flips the debit flag instead.
  voucher.lines.push_back({label, unit, amount > 0 ? debit : !debit, amount > 0 ? amount : -amount});
}

// Debits one member's line and credits another's by the same amount. A zero amount leaves the
// voucher with no lines.
Voucher Reciprocal(const QString& description, const QString& debitLabel, const QString& debitUnit,
                   const QString& creditLabel, const QString& creditUnit, Cents amount) {
  Voucher voucher{description, {}};
  Post(voucher, debitLabel, debitUnit, true, amount);
  Post(voucher, creditLabel, creditUnit, false, amount);
  return voucher;
}

// The subsidiary's equity against the parent's investment; the minority's share goes to
// 少数股东权益 and the parent's share of the profits kept since the investment stays in
// the group's 未分配利润.
Voucher EquityElimination(const Holding& holding, const QString& name, const QHash<QString, Cents>& balance) {
  const Cents equity = balance[bs::kCapital] + balance[bs::kCapitalReserve] + balance[bs::kSurplusReserve] +
                       balance[bs::kRetainedEarnings];
  // The minority takes (100 − percent)% of the subsidiary's equity. At 60% it takes 40%, and at
  // 100% it takes nothing.
  const Cents minority = Scaled(equity, 100 - holding.percent, 100);
  Voucher voucher{QStringLiteral("长期股权投资与%1所有者权益抵销").arg(name), {}};
  for (const QString& label : {bs::kCapital, bs::kCapitalReserve, bs::kSurplusReserve, bs::kRetainedEarnings}) {
    // Zero balances produce no line, so 0103's capital reserve of 0 never appears.
    Post(voucher, label, holding.subsidiary, true, balance[label]);
  }
  Post(voucher, bs::kInvestments, kParentBooks, false, holding.investment);
  Post(voucher, bs::kMinorityInterest, holding.subsidiary, false, minority);
  // The remainder makes the credits total the subsidiary's equity, matching the debits. For 0101
  // at 100% it is equity minus 22,000,000 yuan. A negative remainder turns into a debit through
  // Post.
  Post(voucher, bs::kRetainedEarnings, kParentBooks, false, equity - holding.investment - minority);
  return voucher;
}

// An unknown code falls back to the code itself as the name.
QString UnitName(const QString& code) {
  for (const DemoUnit& unit : DemoUnits()) {
    if (unit.code == code) return unit.name;
  }
  return code;
}

}  // namespace

const std::vector<DemoUnit>& DemoUnits() {
  static const std::vector<DemoUnit> units = {
      {kParentUnit, QStringLiteral("华夏集团有限公司"), QStringLiteral("D")},
      {kParentBooks, QStringLiteral("华夏集团有限公司本部"), QStringLiteral("D")},
      {"0101", QStringLiteral("华夏科技有限公司"), QStringLiteral("D")},
      {"0102", QStringLiteral("华夏贸易有限公司"), QStringLiteral("D")},
      {"0103", QStringLiteral("华夏物业服务有限公司"), QStringLiteral("D")},
      {kSegmentGroup, QStringLiteral("华夏集团科技物业板块"), QStringLiteral("Z")},
  };
  return units;
}

// The consolidating unit and the Z group are not listed here, because their base reports hold no
// figures of their own.
QStringList ReportingUnits() { return {kParentBooks, "0101", "0102", "0103"}; }

QStringList SegmentMembers() { return {"0101", "0103"}; }

const std::vector<Holding>& DemoHoldings() {
  // The investments are computed once, on first call, from each subsidiary's capital plus capital
  // reserve. For 0102 at 80% that is (15,000,000 + 1,000,000) × 80 / 100 = 12,800,000 yuan.
  static const std::vector<Holding> holdings = [] {
    std::vector<Holding> list = {{"0101", 100}, {"0102", 80}, {"0103", 60}};
    for (Holding& holding : list) {
      const Profile& profile = ProfileOf(holding.subsidiary);
      holding.investment = Scaled(profile.capital + profile.capitalReserve, holding.percent, 100);
    }
    return list;
  }();
  return holdings;
}

DemoFigures ComputeDemoFigures() {
  DemoRandom random;
  DemoFigures figures;
  std::array<Intercompany, 12> owed;
  // All twelve months of intercompany balances are drawn before any unit's figures. Each member's
  // BalanceOf then reads the same shared amounts.
  for (int month = 1; month <= 12; ++month) owed[month - 1] = IntercompanyOf(month, random);

  for (const Profile& profile : Profiles()) {
    std::array<MonthFigures, 12>& months = figures.units[profile.unit];
    // Retained earnings start from the profile's opening value and accumulate each month's net
    // profit through December.
    Cents retained = profile.retainedEarnings;
    QHash<QString, Cents> yearToDate;
    for (int month = 1; month <= 12; ++month) {
      MonthFigures& figuresOfMonth = months[month - 1];
      Cents netProfit = 0;
      figuresOfMonth.incomeMonth = IncomeOf(profile, random, netProfit);
      for (auto line = figuresOfMonth.incomeMonth.cbegin(); line != figuresOfMonth.incomeMonth.cend(); ++line) {
        yearToDate[line.key()] += line.value();
      }
      // The year-to-date hash keeps growing, so each month stores a copy that includes that month.
      figuresOfMonth.incomeYear = yearToDate;
      retained += netProfit;
      // This call comes after IncomeOf so that the month's net profit is already in the retained
      // earnings it receives.
      figuresOfMonth.balance = BalanceOf(profile, month, retained, owed[month - 1], random);
    }
  }

  // Each month gets three reciprocal vouchers and one equity elimination per holding, six in all.
  for (int month = 1; month <= 12; ++month) {
    const Intercompany& balances = owed[month - 1];
    std::vector<Voucher>& vouchers = figures.vouchers[month - 1];
    vouchers.push_back(Reciprocal(QStringLiteral("内部借款抵销"), bs::kOtherPayables, "0101",
                                  bs::kOtherReceivables, kParentBooks, balances.loanToTech));
    vouchers.push_back(Reciprocal(QStringLiteral("内部往来抵销（华夏贸易有限公司）"), bs::kPayables, kParentBooks,
                                  bs::kReceivables, "0102", balances.tradingReceivable));
    vouchers.push_back(Reciprocal(QStringLiteral("内部往来抵销（华夏物业服务有限公司）"), bs::kPayables, "0101",
                                  bs::kReceivables, "0103", balances.propertyReceivable));
    for (const Holding& holding : DemoHoldings()) {
      vouchers.push_back(EquityElimination(holding, UnitName(holding.subsidiary),
                                           figures.units[holding.subsidiary][month - 1].balance));
    }
  }
  return figures;
}

}  // namespace kq::demo
