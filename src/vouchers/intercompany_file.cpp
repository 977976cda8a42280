/*
 * Reads, imports and writes the intercompany schedule as a workbook, using only sheet 1. Reading
 * checks the title row against IntercompanyTitles and stops there on any mismatch. Otherwise it
 * checks each data row, gathering problems prefixed with their row number. Balances come back only
 * when no problem was found. Import adds a unit check against TBB_DW that names rows, then hands
 * every balance to StoreIntercompanyBalances in one call. The template writer puts the same titles
 * above one example row.
 */
#include "vouchers/intercompany_file.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "env/database.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// Sheet columns counting from 1, in the order of IntercompanyTitles; kYear - 1 indexes the row's
// text list.
enum Column { kYear = 1, kMonth, kDay, kUnit, kCounterparty, kItem, kAmount };

// Problems beyond this many are summed up in one line.
constexpr int kMostProblemsListed = 20;

QString RowText(int row) { return QStringLiteral("第%1行: ").arg(row); }

QString CellText(const Workbook& book, int row, int col) { return book.value(1, row, col).toString().trimmed(); }

// A numeric cell counts only when it is integral: 12.0 gives 12, 12.5 gives nothing. Text goes
// through toInt, so "12" gives 12 but "12.0" gives nothing.
std::optional<int> WholeNumber(const CellValue& value) {
  if (value.isNumber()) {
    const double number = value.asNumber();
    return number == static_cast<int>(number) ? std::optional(static_cast<int>(number)) : std::nullopt;
  }
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  return ok ? std::optional(number) : std::nullopt;
}

// A blank amount gives nothing, so it is reported as a problem rather than read as 0.
std::optional<Amount> AmountOf(const CellValue& value) {
  if (value.isNumber()) return AmountFromDouble(value.asNumber());
  const QString text = value.toString().trimmed();
  return text.isEmpty() ? std::nullopt : AmountFromVariant(text);
}

// The highest row holding any cell on sheet 1; 0 for an empty sheet, so the row loop never runs.
int LastRow(const Workbook& book) {
  int last = 0;
  for (const CellPos& pos : book.usedCells(1)) last = std::max(last, pos.row);
  return last;
}

}  // namespace

const QStringList& IntercompanyTitles() {
  static const QStringList titles = {QStringLiteral("年度"),     QStringLiteral("期间"),         QStringLiteral("日"),
                                     QStringLiteral("单位编号"), QStringLiteral("对方单位编号"), QStringLiteral("项目"),
                                     QStringLiteral("金额")};
  return titles;
}

Result<std::vector<IntercompanyFileRow>> ReadIntercompanyFile(const QString& path) {
  Workbook book;
  QString error;
  if (!ReadBook(path, book, &error)) return Failure(QStringLiteral("无法读取文件%1: %2").arg(path, error));
  QStringList problems;
  // Titles are compared after trimming and must match exactly; every wrong column is listed before
  // rows are read.
  for (int col = 1; col <= IntercompanyTitles().size(); ++col) {
    const QString title = CellText(book, 1, col);
    if (title != IntercompanyTitles()[col - 1]) {
      problems << RowText(1) + QStringLiteral("第%1列标题应为“%2”，文件中为“%3”")
                                   .arg(col)
                                   .arg(IntercompanyTitles()[col - 1], title);
    }
  }
  if (!problems.isEmpty()) return Failure(problems.join(u'\n'));

  std::vector<IntercompanyFileRow> balances;
  QHash<QString, int> rowOfKey;
  const int lastRow = LastRow(book);
  for (int row = 2; row <= lastRow; ++row) {
    QStringList texts;
    for (int col = kYear; col <= kAmount; ++col) texts << CellText(book, row, col);
    // A row whose seven cells are all blank is skipped, so gaps between rows are allowed.
    if (std::all_of(texts.begin(), texts.end(), [](const QString& text) { return text.isEmpty(); })) continue;
    const auto problem = [&problems, row](const QString& text) { problems << RowText(row) + text; };
    IntercompanyBalance balance;
    const std::optional<int> year = WholeNumber(book.value(1, row, kYear));
    // A blank period or day reads as 0; a blank year does not, and is reported.
    const std::optional<int> month = texts[kMonth - 1].isEmpty() ? std::optional(0) : WholeNumber(book.value(1, row, kMonth));
    const std::optional<int> day = texts[kDay - 1].isEmpty() ? std::optional(0) : WholeNumber(book.value(1, row, kDay));
    if (!year || *year < 1900 || *year > 9999) problem(QStringLiteral("年度“%1”不是有效的年份").arg(texts[kYear - 1]));
    if (!month || *month < 0 || *month > 53) problem(QStringLiteral("期间“%1”不是有效的期间").arg(texts[kMonth - 1]));
    if (!day || *day < 0 || *day > 31) problem(QStringLiteral("日“%1”不是有效的日").arg(texts[kDay - 1]));
    balance.unit = texts[kUnit - 1];
    balance.counterparty = texts[kCounterparty - 1];
    balance.item = texts[kItem - 1];
    if (balance.unit.isEmpty()) problem(QStringLiteral("单位编号为空"));
    if (balance.counterparty.isEmpty()) problem(QStringLiteral("对方单位编号为空"));
    if (!balance.unit.isEmpty() && balance.unit == balance.counterparty)
      problem(QStringLiteral("单位与对方单位相同"));
    if (balance.unit.size() > 10 || balance.counterparty.size() > 10) problem(QStringLiteral("单位编号超过10个字符"));
    if (balance.item.isEmpty()) problem(QStringLiteral("项目为空"));
    if (balance.item.size() > 20) problem(QStringLiteral("项目超过20个字符"));
    const std::optional<Amount> amount = AmountOf(book.value(1, row, kAmount));
    if (!amount) problem(QStringLiteral("金额“%1”不是数字").arg(texts[kAmount - 1]));
    // Once more than kMostProblemsListed problems have gathered, the remaining rows are not read.
    // One row can add several problems, so the list may end above 21 lines.
    if (problems.size() > kMostProblemsListed) break;
    // Such a row has already been reported above; without its numbers it cannot be keyed.
    if (!year || !month || !day || !amount) continue;
    balance.key = {*year, *month, *day};
    balance.amount = *amount;
    // E.g. year 2025, period 12, day 0, units 0101 and 0102, item 内部应收 give
    // "2025|12|0|0101|0102|内部应收".
    const QString key = QStringList{QString::number(*year), QString::number(*month), QString::number(*day),
                                    balance.unit, balance.counterparty, balance.item}
                            .join(u'|');
    // value() returns 0 for an absent key, and data rows start at 2, so 0 can only mean "not
    // seen".
    if (const int earlier = rowOfKey.value(key); earlier != 0) {
      problem(QStringLiteral("与第%1行重复").arg(earlier));
      continue;
    }
    rowOfKey.insert(key, row);
    balances.push_back({row, std::move(balance)});
  }
  // Every problem is returned together; the balances are given only when there are none.
  if (!problems.isEmpty()) return Failure(problems.join(u'\n'));
  if (balances.empty()) return Failure(QStringLiteral("文件中没有往来数据"));
  return balances;
}

Result<int> ImportIntercompanyFile(QSqlDatabase db, const QString& path) {
  const Result<std::vector<IntercompanyFileRow>> rows = ReadIntercompanyFile(path);
  if (!rows) return Failure(rows.error());
  QSqlQuery query(db);
  // The units are checked here as well, so each unknown code can be reported with its row.
  // StoreIntercompanyBalances checks them again.
  if (Result<> read = OpenQuery(query, QStringLiteral("select FDW_NO from TBB_DW")); !read) return Failure(read.error());
  QSet<QString> known;
  while (query.next()) known.insert(query.value(0).toString().trimmed());
  QStringList problems;
  std::vector<IntercompanyBalance> balances;
  for (const IntercompanyFileRow& row : *rows) {
    for (const QString& unit : {row.balance.unit, row.balance.counterparty}) {
      if (!known.contains(unit)) problems << RowText(row.row) + QStringLiteral("单位[ %1 ]不存在.").arg(unit);
    }
    balances.push_back(row.balance);
  }
  if (!problems.isEmpty()) return Failure(problems.join(u'\n'));
  if (Result<> stored = StoreIntercompanyBalances(db, balances); !stored) return Failure(stored.error());
  // The count is every data row of the file, because each one was stored.
  return static_cast<int>(balances.size());
}

Result<> WriteIntercompanyTemplate(const QString& path) {
  Workbook book;
  for (int col = 1; col <= IntercompanyTitles().size(); ++col) book.setText(1, 1, col, IntercompanyTitles()[col - 1]);
  const QStringList example = {"2025", "12", "0", "0101", "0102", QStringLiteral("内部应收"), "1000"};
  // Codes are text cells, so that a code like "0101" keeps its leading zero.
  for (int col = 1; col <= example.size(); ++col) {
    if (col >= kUnit && col <= kItem) {
      book.setText(1, 2, col, example[col - 1]);
    } else {
      // Year, period, day and amount go in through setEntry, not setText.
      book.setEntry(1, 2, col, example[col - 1]);
    }
  }
  QString error;
  if (!WriteBook(book, path, BookFormat::Excel, &error)) return Failure(error);
  return {};
}

}  // namespace kq
