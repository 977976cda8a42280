/*
 * Validates exchange rates and keeps them in TBB_HL, one row per currency, report kind and period
 * key, holding a closing and an average rate. RatesFromSheet reads four columns per row through
 * CellText, parses the period with ParseAnyPeriod and checks the row with CheckedRate. It returns
 * either every row or the first row's failure. StoreExchangeRates and ReplacePeriodRates each wrap
 * WriteRates in a transaction. ReadExchangeRates reads a period back ordered by currency.
 */
#include "operate/exchange_rates.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

#include "calc/period_text.h"
#include "env/database.h"
#include "env/kept_statements.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Six decimals matches the fraction limit in CanonicalRate's pattern and the fixed text that
// CellText writes.
constexpr int kRateDecimals = 6;
// The check in RatesFromSheet allows this many data rows plus the title row.
constexpr int kMaxRateRows = 10000;  // a rates sheet is a few hundred rows; more is not one

// A sheet cell as text: numbers as Excel shows them to six decimals, without drift.
Result<QString> CellText(const Workbook& book, int row, int col) {
  const CellValue value = book.value(1, row, col);
  if (value.isText()) return value.asText().trimmed();
  // Cells that are neither text nor number give an empty text, and a row with four empty texts is
  // skipped by the caller.
  if (!value.isNumber()) return QString();
  const double number = value.asNumber();
  // The number is scaled to millionths. If the result is farther from an integer than the relative
  // tolerance, it has more than six decimals and fails rather than being rounded. For example,
  // 7.1234567 scales to about 7123456.7, which is off by 0.3 and fails.
  const double scaled = number * std::pow(10.0, kRateDecimals);
  // The isfinite test is needed because an infinity makes the difference NaN, and NaN compares
  // false, so it would pass.
  if (!std::isfinite(number) || std::abs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::abs(scaled)))
    return Failure(QStringLiteral("数值 %1 超过六位小数").arg(number, 0, 'g', 17));
  // A year cell of 2025 comes out as "2025.000000", which RatesFromSheet strips back to "2025".
  return QString::number(number, 'f', kRateDecimals);
}

// Inside the caller's transaction.
Result<> WriteRates(QSqlDatabase db, const std::vector<ExchangeRate>& rates) {
  // Each rate first deletes the stored row with the same currency, kind and period key, then
  // inserts, so it replaces that row instead of adding a second one. The first failure returns
  // before the caller commits.
  for (const ExchangeRate& rate : rates) {
    const PeriodKey key = KeyOfPeriod(rate.kind, rate.period);
    // The same five values are the delete condition and the first five insert values, so both
    // statements address one row.
    const QVariantList where{rate.currency, ReportKindCode(rate.kind), key.year, key.month, key.day};
    const QString condition =
        QStringLiteral("FHL_BZ = ? AND FHL_KIND = ? AND FHL_YEAR = ? AND FHL_MON = ? AND FHL_DAY = ?");
    if (Result<KeptQuery> removed =
            RunKeptStatement(db, QStringLiteral("DELETE FROM TBB_HL WHERE ") + condition, where, true);
        !removed)
      return Failure(removed.error());
    if (Result<KeptQuery> added = RunKeptStatement(
            db,
            QStringLiteral("INSERT INTO TBB_HL (FHL_BZ, FHL_KIND, FHL_YEAR, FHL_MON, FHL_DAY, FHL_QMHL, FHL_PJHL)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?)"),
            where + QVariantList{rate.closing, rate.average}, true);
        !added)
      return Failure(added.error());
  }
  return {};
}

}  // namespace

// Example: "0012.3400" gives whole "12" and fraction "34", so the result is "12.34". Signs,
// exponents and a bare "5." fail the pattern.
Result<QString> CanonicalRate(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral("^(\\d{1,12})(?:\\.(\\d{1,6}))?$"));
  const QRegularExpressionMatch match = decimal.match(text.trimmed());
  if (!match.hasMatch()) return Failure(QStringLiteral("汇率“%1”不是至多六位小数的正数").arg(text.trimmed()));
  QString whole = match.captured(1);
  while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
  QString fraction = match.captured(2);
  while (fraction.endsWith(u'0')) fraction.chop(1);
  // Zero is caught after stripping, so "000" and "0.000" both fail here.
  if (whole == u"0" && fraction.isEmpty()) return Failure(QStringLiteral("汇率不能为 0"));
  return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

// Kinds are tried in this fixed order, and the first kind whose parser accepts the text wins.
Result<std::pair<ReportKind, CurrentPeriod>> ParseAnyPeriod(const QString& text) {
  for (ReportKind kind : {ReportKind::Annual, ReportKind::Quarterly, ReportKind::Monthly, ReportKind::TenDay,
                          ReportKind::Weekly, ReportKind::Daily}) {
    const PeriodTextParse parse = ParsePeriodText(kind, text.trimmed());
    if (parse.period) return std::pair{kind, *parse.period};
  }
  return Failure(QStringLiteral("期间“%1”应写成 2025、2025-Q2、2025-12、2025-12-X2、2025-W12 或 2025-12-31")
                     .arg(text.trimmed()));
}

// The currency is trimmed and upper-cased before the pattern, so " usd " is stored as "USD". The
// failure echoes the text as given.
Result<ExchangeRate> CheckedRate(const QString& currency, ReportKind kind, const CurrentPeriod& period,
                                 const QString& closing, const QString& average) {
  static const QRegularExpression currencyCode(QStringLiteral("^[A-Z]{3}$"));
  const QString code = currency.trimmed().toUpper();
  if (!currencyCode.match(code).hasMatch()) return Failure(QStringLiteral("币种“%1”应为三个字母").arg(currency));
  const Result<QString> closingRate = CanonicalRate(closing);
  // The prefix tells a closing-rate failure from an average-rate one.
  if (!closingRate) return Failure(QStringLiteral("期末") + closingRate.error());
  const Result<QString> averageRate = CanonicalRate(average);
  if (!averageRate) return Failure(QStringLiteral("平均") + averageRate.error());
  return ExchangeRate{code, kind, period, *closingRate, *averageRate};
}

// The columns are currency, period, closing, average. Row 1 is the title row.
Result<std::vector<ExchangeRate>> RatesFromSheet(const Workbook& book) {
  const Worksheet& sheet = book.worksheet(1);
  if (sheet.LastRow() > kMaxRateRows + 1)
    return Failure(QStringLiteral("汇率表有 %1 行，超过 %2 行").arg(sheet.LastRow()).arg(kMaxRateRows + 1));
  std::vector<ExchangeRate> rates;
  QSet<QString> seen;
  for (int row = 2; row <= sheet.LastRow(); ++row) {
    const auto lineFailure = [row](const QString& why) {
      return Failure(QStringLiteral("第 %1 行：%2，没有导入任何汇率").arg(row).arg(why));
    };
    QStringList cells;
    for (int col = 1; col <= 4; ++col) {
      const Result<QString> text = CellText(book, row, col);
      if (!text) return lineFailure(text.error());
      cells << *text;
    }
    if (cells.join(QString()).isEmpty()) continue;
    // A whole number read from a cell is a year.
    const QString periodText = cells[1].endsWith(QStringLiteral(".000000")) ? cells[1].chopped(7) : cells[1];
    // Example: a numeric cell 2025 arrives as "2025.000000" and is parsed as "2025".
    const Result<std::pair<ReportKind, CurrentPeriod>> period = ParseAnyPeriod(periodText);
    if (!period) return lineFailure(period.error());
    const Result<ExchangeRate> rate = CheckedRate(cells[0], period->first, period->second, cells[2], cells[3]);
    if (!rate) return lineFailure(rate.error());
    const QString currency = rate->currency;
    // Duplicates are keyed by the capitalised currency and the formatted period rather than the
    // typed text, so "usd" and "USD" for one period collide.
    const QString key = currency + u'/' + FormatPeriodText(period->first, period->second);
    if (seen.contains(key)) return lineFailure(QStringLiteral("%1 在 %2 的汇率重复").arg(currency, periodText));
    seen.insert(key);
    rates.push_back(*rate);
  }
  return rates;
}

// Only the currencies and periods in `rates` are touched, and other stored rates stay.
Result<> StoreExchangeRates(QSqlDatabase db, const std::vector<ExchangeRate>& rates) {
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  if (Result<> written = WriteRates(db, rates); !written) return written;
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

// Every currency of the period is deleted first, so a currency missing from `rates` is gone after
// commit.
Result<> ReplacePeriodRates(QSqlDatabase db, ReportKind kind, const CurrentPeriod& period,
                            const std::vector<ExchangeRate>& rates) {
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  const PeriodKey key = KeyOfPeriod(kind, period);
  if (Result<KeptQuery> removed = RunKeptStatement(
          db,
          QStringLiteral("DELETE FROM TBB_HL WHERE FHL_KIND = ? AND FHL_YEAR = ? AND FHL_MON = ? AND FHL_DAY = ?"),
          {ReportKindCode(kind), key.year, key.month, key.day}, true);
      !removed)
    return Failure(removed.error());
  if (Result<> written = WriteRates(db, rates); !written) return written;
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

Result<std::vector<ExchangeRate>> ReadExchangeRates(QSqlDatabase db, ReportKind kind, const CurrentPeriod& period) {
  const PeriodKey key = KeyOfPeriod(kind, period);
  const Result<KeptQuery> run = RunKeptStatement(
      db,
      QStringLiteral("SELECT FHL_BZ, FHL_QMHL, FHL_PJHL FROM TBB_HL WHERE FHL_KIND = ? AND FHL_YEAR = ?"
                     " AND FHL_MON = ? AND FHL_DAY = ? ORDER BY FHL_BZ"),
      {ReportKindCode(kind), key.year, key.month, key.day});
  if (!run) return Failure(run.error());
  std::vector<ExchangeRate> rates;
  // Kind and period come from the arguments, not from the row.
  while ((*run)->next()) {
    const auto canonical = [](const QVariant& value) {
      // Stored text that CanonicalRate rejects is kept, trimmed, rather than dropped.
      return CanonicalRate(value.toString()).valueOr(value.toString().trimmed());
    };
    rates.push_back({(*run)->value(0).toString().trimmed(), kind, period, canonical((*run)->value(1)),
                     canonical((*run)->value(2))});
  }
  return rates;
}

}  // namespace kq
