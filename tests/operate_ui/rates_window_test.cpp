// The rates window keeps the period's rates and the units' currencies together: what is edited
// on either tab is stored when it is accepted, and a faulty currency stores neither.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

#include "operate/ui/rates_window.h"
#include "window_fixture.h"

namespace kq {
namespace {

// Fixture for the rates window tests. It adds two helpers: Stored reads back what was written, and
// EditAndAccept edits both tabs and presses OK.
class RatesWindowTest : public test::WindowTest {
 protected:
  // Renders each result row's first two columns as "a=b" and joins the rows with commas. For
  // example, rows ('0102','HKD') and ('02','USD') give "0102=HKD,02=USD". No rows give "", while a
  // failed query gives "error", so a broken query cannot pass a test that expects "".
  QString Stored(const QString& sql) {
    QSqlQuery query(db());
    QStringList rows;
    if (!query.exec(sql)) return "error";
    while (query.next()) rows << query.value(0).toString().trimmed() + "=" + query.value(1).toString().trimmed();
    return rows.join(',');
  }

  // Edits the unit's currency and adds one rate row, then presses OK.
  void EditAndAccept(RatesWindow& window, const QString& unit, const QString& currency) {
    auto* units = window.findChild<QTableWidget*>("unitCurrencies");
    auto* rates = window.findChild<QTableWidget*>("rates");
    ASSERT_NE(units, nullptr);
    ASSERT_NE(rates, nullptr);
    // Column 0 holds the unit and column 2 its currency, as the first test reads them. Every row
    // whose unit matches is edited; if none matches, only the rate row below is added.
    for (int row = 0; row < units->rowCount(); ++row) {
      if (units->item(row, 0)->text() == unit) units->item(row, 2)->setText(currency);
    }
    // The rate row goes after the existing ones. The first test reads column 1's figure back from
    // FHL_QMHL.
    const int row = rates->rowCount();
    rates->insertRow(row);
    rates->setItem(row, 0, new QTableWidgetItem("HKD"));
    rates->setItem(row, 1, new QTableWidgetItem("0.912345"));
    rates->setItem(row, 2, new QTableWidgetItem("0.9"));
    // Nothing is validated or stored until OK is pressed.
    window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }
};

// Only unit 02 has a stored currency; the units without one are shown as CNY. After the edit, only
// the edited unit and 02 are in TBB_DWBZ, and the lowercase "hkd" is stored as "HKD".
TEST_F(RatesWindowTest, EveryUnitIsShownWithItsCurrencyAndAnEditIsStored) {
  test::Sql(db(), "INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) VALUES ('02', 'USD')");
  RatesWindow window(db(), ReportKind::Monthly, CurrentPeriod{.year = 2004, .month = 3});
  auto* units = window.findChild<QTableWidget*>("unitCurrencies");
  ASSERT_NE(units, nullptr);
  QStringList shown;
  for (int row = 0; row < units->rowCount(); ++row) shown << units->item(row, 0)->text() + "=" + units->item(row, 2)->text();
  EXPECT_EQ(shown.join(','), "01=CNY,0101=CNY,0102=CNY,02=USD,G1=CNY");
  ASSERT_NO_FATAL_FAILURE(EditAndAccept(window, "0102", "hkd"));
  EXPECT_TRUE(messages_->calls().empty());
  EXPECT_EQ(Stored("SELECT FDW_NO, FDW_BZ FROM TBB_DWBZ ORDER BY FDW_NO"), "0102=HKD,02=USD");
  EXPECT_EQ(Stored("SELECT FHL_BZ, FHL_QMHL FROM TBB_HL"), "HKD=0.912345");
}

// "HK" is rejected and quoted in the one message. The rate row added in the same edit is not
// stored either.
TEST_F(RatesWindowTest, AFaultyCurrencyIsNamedAndNothingIsStored) {
  RatesWindow window(db(), ReportKind::Monthly, CurrentPeriod{.year = 2004, .month = 3});
  ASSERT_NO_FATAL_FAILURE(EditAndAccept(window, "0102", "HK"));
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_TRUE(messages_->calls().front().text.contains("“HK”")) << messages_->calls().front().text.toStdString();
  // An empty result, rather than "error", means the query ran and found no rows.
  EXPECT_EQ(Stored("SELECT FDW_NO, FDW_BZ FROM TBB_DWBZ"), "");
  EXPECT_EQ(Stored("SELECT FHL_BZ, FHL_QMHL FROM TBB_HL"), "");
}

}  // namespace
}  // namespace kq
