// The lists a report reference is chosen from, read from the report database on SQLite and
// PostgreSQL: reports by time kind and category, and a category lookup that fails.

#include <gtest/gtest.h>

#include <optional>

#include "define/report_catalog.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

// Seeds two categories and three base reports, each with a time kind and a comma-separated list of
// category numbers: 0002 lists both "01" and "02", and 0003 lists none. It also seeds one
// consolidated report in category "02".
class ReportCatalogTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // Stops when the base fixture skipped this backend or already failed, so no inserts run
    // without a usable database.
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [number, name] : {std::pair{"01", "财务报表"}, {"02", "统计报表"}})
      Exec(QStringLiteral("INSERT INTO TBB_KIND (FKIND_NO, FKIND_NAME) VALUES (?, ?)"),
           {QString::fromUtf8(number), QString::fromUtf8(name)});
    const struct {
      const char* number;
      const char* kind;
      const char* categories;
    } reports[] = {{"0001", "Y", "01"}, {"0002", "J", "01,02"}, {"0003", "Y", ""}};
    for (const auto& report : reports)
      Exec(QStringLiteral("INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND, FBB_KINDS) VALUES (?, '表', ?, ?)"),
           {QString::fromUtf8(report.number), QString::fromUtf8(report.kind), QString::fromUtf8(report.categories)});
    Exec(QStringLiteral("INSERT INTO TBB_HDBF (FHBB_NO, FHBB_NAME, FHBB_DKIND, FHBB_KINDS) VALUES "
                        "('H001', '合并表', 'Y', '02')"));
  }

  // Report numbers in the order CatalogReports returns them. On an error it records a failure and
  // returns an empty list, so the case's comparison fails too.
  QStringList Numbers(ReportCatalog catalog, const QString& kind, const std::optional<QString>& category) {
    const Result<std::vector<CatalogReport>> reports = CatalogReports(db(), catalog, kind, category);
    EXPECT_TRUE(reports.ok()) << reports.error().toStdString();
    QStringList numbers;
    for (const CatalogReport& report : reports.valueOr({})) numbers << report.number;
    return numbers;
  }

  ScriptedMessages messages_;
};

// An empty kind and std::nullopt leave that filter off. A category name is looked up to its number
// and matched against the list: 统计报表 is "02", which only 0002 among base reports lists. Adding
// kind Y then leaves nothing.
TEST_P(ReportCatalogTest, ReportsByTimeKindAndCategory) {
  const struct {
    ReportCatalog catalog;
    QString kind;
    std::optional<QString> category;
    QStringList numbers;
  } cases[] = {
      {ReportCatalog::Base, "", std::nullopt, {"0001", "0002", "0003"}},
      {ReportCatalog::Base, "Y", std::nullopt, {"0001", "0003"}},
      {ReportCatalog::Base, "", "统计报表", {"0002"}},
      {ReportCatalog::Base, "J", "财务报表", {"0002"}},
      {ReportCatalog::Base, "Y", "统计报表", {}},
      // A category name without a row matches the reports that have no category.
      {ReportCatalog::Base, "", "无此类别", {"0003"}},
      {ReportCatalog::Consolidated, "", "统计报表", {"H001"}},
      {ReportCatalog::Consolidated, "J", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.toStdString() + "/" + c.category.value_or("-").toStdString());
    EXPECT_EQ(Numbers(c.catalog, c.kind, c.category), c.numbers);
  }
  // Category names are compared after sorting both lists.
  Result<QStringList> categories = ReportCategoryNames(db());
  ASSERT_TRUE(categories.ok());
  QStringList expected{"财务报表", "统计报表"};
  expected.sort();
  categories->sort();  // the table's order
  EXPECT_EQ(*categories, expected);
}

// With the category table gone, any list filtered by category fails, and so does the list of
// names. A list without a category still succeeds, since it needs no lookup.
TEST_P(ReportCatalogTest, ACategoryThatCannotBeLookedUpFailsTheList) {
  Exec(QStringLiteral("DROP TABLE TBB_KIND"));
  EXPECT_FALSE(CatalogReports(db(), ReportCatalog::Base, {}, QStringLiteral("财务报表")).ok());
  EXPECT_FALSE(ReportCategoryNames(db()).ok());
  EXPECT_EQ(Numbers(ReportCatalog::Base, {}, std::nullopt), (QStringList{"0001", "0002", "0003"}));
}

// Runs each TEST_P above once for every backend this macro provides.
KQ_INSTANTIATE_REPORT_DB_TEST(ReportCatalogTest);

}  // namespace
}  // namespace kq
