/*
 * Edits the closing and average exchange rates of one period and each unit's currency in a two-tab
 * dialog. The constructor loads the period's rates into table_ through AddRow and builds the units
 * tab with UnitsTab, which creates and fills units_. ImportSheet writes a workbook's rates to the
 * database at once and reloads table_ from it. accept gathers both tables and writes them in one
 * transaction, and leaves the dialog open on any failure. db_, kind_ and period_ are fixed at
 * construction and select the period for every read and write.
 */
#include "operate/ui/rates_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/period_text.h"
#include "env/database.h"
#include "env/messages.h"
#include "operate/exchange_rates.h"
#include "operate/unit_currencies.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"

namespace kq {

namespace {
const QString kRatesCaption = QStringLiteral("提示:");
}

RatesWindow::RatesWindow(QSqlDatabase db, ReportKind kind, const CurrentPeriod& period, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), kind_(kind), period_(period) {
  // Computed once because the same text goes into the window title and into the label above the
  // table.
  const QString periodText = FormatPeriodText(kind_, period_);
  setWindowTitle(QStringLiteral("汇率 %1").arg(periodText));
  table_ = new QTableWidget(0, 3, this);
  table_->setObjectName(QStringLiteral("rates"));
  table_->setHorizontalHeaderLabels({QStringLiteral("币种"), QStringLiteral("期末汇率"), QStringLiteral("平均汇率")});
  table_->horizontalHeader()->setStretchLastSection(true);
  const Result<std::vector<ExchangeRate>> rates = ReadExchangeRates(db_, kind_, period_);
  // A failed read is reported and leaves the table empty, since valueOr({}) yields no rows; the
  // dialog still opens.
  if (!rates) ShowWarning(kRatesCaption, rates.error());
  for (const ExchangeRate& rate : rates.valueOr({})) AddRow(rate.currency, rate.closing, rate.average);

  auto* add = new QPushButton(QStringLiteral("增加"), this);
  auto* remove = new QPushButton(QStringLiteral("删除"), this);
  auto* import = new QPushButton(QStringLiteral("引入..."), this);
  connect(add, &QPushButton::clicked, this, [this] { AddRow({}, {}, {}); });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
  });
  connect(import, &QPushButton::clicked, this, &RatesWindow::ImportSheet);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // OK goes to the overridden accept, which closes the dialog only after storing succeeds.
  connect(buttons, &QDialogButtonBox::accepted, this, &RatesWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* ratesTab = new QWidget(this);
  auto* tools = new QHBoxLayout;
  for (QPushButton* button : {add, remove, import}) tools->addWidget(button);
  tools->addStretch();
  auto* ratesLayout = new QVBoxLayout(ratesTab);
  ratesLayout->addWidget(new QLabel(QStringLiteral("期间：%1（本位币/每单位外币）").arg(periodText), ratesTab));
  ratesLayout->addLayout(tools);
  ratesLayout->addWidget(table_);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(ratesTab, QStringLiteral("汇率"));
  // UnitsTab also creates units_, which accept reads, so it has to run here during construction.
  tabs->addTab(UnitsTab(), QStringLiteral("单位币种"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  resize(460, 400);
}

// Appends at the bottom: rowCount before insertRow is the new row's index, e.g. two rows give
// index 2.
void RatesWindow::AddRow(const QString& currency, const QString& closing, const QString& average) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, 0, new QTableWidgetItem(currency));
  table_->setItem(row, 1, new QTableWidgetItem(closing));
  table_->setItem(row, 2, new QTableWidgetItem(average));
}

// The unit and name columns are made read-only, so only the currency column can be edited, and
// accept sends back unit and currency only. A failed group read shows an empty group currency
// without a warning; a failed unit read warns and leaves the table empty.
QWidget* RatesWindow::UnitsTab() {
  auto* tab = new QWidget(this);
  const Result<QString> group = ReadGroupCurrency(db_);
  const Result<std::vector<UnitCurrency>> units = ReadUnitCurrencies(db_);
  if (!units) ShowWarning(kRatesCaption, units.error());
  units_ = new QTableWidget(0, 3, tab);
  units_->setObjectName(QStringLiteral("unitCurrencies"));
  units_->setHorizontalHeaderLabels({QStringLiteral("单位"), QStringLiteral("名称"), QStringLiteral("币种")});
  units_->horizontalHeader()->setStretchLastSection(true);
  for (const UnitCurrency& unit : units.valueOr({})) {
    const int row = units_->rowCount();
    units_->insertRow(row);
    for (int col = 0; col < 2; ++col) {
      auto* item = new QTableWidgetItem(col == 0 ? unit.unit : unit.name);
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      units_->setItem(row, col, item);
    }
    units_->setItem(row, 2, new QTableWidgetItem(unit.currency));
  }
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel(QStringLiteral("集团本位币：%1").arg(group.valueOr(QString())), tab));
  layout->addWidget(units_);
  return tab;
}

// Imported rates are stored by StoreExchangeRates at once, not at OK. The table is then rebuilt
// from the database for this period, so unsaved edits in it are discarded. Cancelling the file
// dialog, or a failure to read the book, convert the sheet or store the rates, stops with at most
// a warning and leaves the table as it was.
void RatesWindow::ImportSheet() {
  const std::optional<QString> path =
      CurrentMessageSink().openFileName(QStringLiteral("引入汇率"), QStringLiteral("Excel 工作簿(*.xlsx *.xls)"));
  if (!path) return;
  Workbook book;
  QString error;
  if (!ReadBook(*path, book, &error)) return ShowWarning(kRatesCaption, error);
  const Result<std::vector<ExchangeRate>> rates = RatesFromSheet(book);
  if (!rates) return ShowWarning(kRatesCaption, rates.error());
  if (const Result<> stored = StoreExchangeRates(db_, *rates); !stored) return ShowWarning(kRatesCaption, stored.error());
  table_->setRowCount(0);
  for (const ExchangeRate& rate : ReadExchangeRates(db_, kind_, period_).valueOr({}))
    AddRow(rate.currency, rate.closing, rate.average);
}

// Rows whose three cells are all blank are skipped. The first invalid row stops the whole save and
// is reported with its 1-based number, e.g. the third row as 第 3 行, and the dialog stays open.
// CheckedRate receives kind_ and period_, so each rate belongs to the period shown.
void RatesWindow::accept() {
  std::vector<ExchangeRate> rates;
  const auto text = [this](int row, int col) { return table_->item(row, col) ? table_->item(row, col)->text() : QString(); };
  for (int row = 0; row < table_->rowCount(); ++row) {
    if ((text(row, 0) + text(row, 1) + text(row, 2)).trimmed().isEmpty()) continue;
    const Result<ExchangeRate> rate = CheckedRate(text(row, 0), kind_, period_, text(row, 1), text(row, 2));
    if (!rate) return ShowWarning(kRatesCaption, QStringLiteral("第 %1 行：%2").arg(row + 1).arg(rate.error()));
    rates.push_back(*rate);
  }
  // Every unit row is sent, edited or not; the name is left empty because only unit and currency
  // are stored.
  std::vector<UnitCurrency> currencies;
  for (int row = 0; row < units_->rowCount(); ++row)
    currencies.push_back({.unit = units_->item(row, 0)->text(), .name = {}, .currency = units_->item(row, 2)->text()});
  // The rates and the currencies are kept together or not at all.
  Transaction transaction(db_);
  if (!transaction.begun()) return ShowWarning(kRatesCaption, transaction.error().text());
  if (const Result<> stored = ReplacePeriodRates(db_, kind_, period_, rates); !stored)
    return ShowWarning(kRatesCaption, stored.error());
  if (const Result<> stored = StoreUnitCurrencies(db_, currencies); !stored)
    return ShowWarning(kRatesCaption, stored.error());
  if (!transaction.commit()) return ShowWarning(kRatesCaption, transaction.error().text());
  QDialog::accept();
}

}  // namespace kq
