// "业务数据" of the formula dialog: the fetch wizard for reports of categories Q and D only.

#include <QLineEdit>
#include <QPushButton>

#include "define/ui/formula_dialog.h"
#include "qstring_printer.h"
#include "sheet/workbook.h"
#include "wizard_fixture.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;
using test::Editor;
using test::SelectSource;

class FormulaDialogFetchTest : public test::WizardTest {};

// A category outside the two the wizard serves leaves the business data button disabled, so no
// wizard can open from this dialog.
TEST_P(FormulaDialogFetchTest, FormulaDialogBusinessDataByReportCategory) {
  Workbook book;
  FormulaDialog consolidated(book, u"B2"_s, u"B3+"_s);
  consolidated.setFetchContext(u"A"_s, u"Y"_s);
  EXPECT_FALSE(consolidated.businessDataButton()->isEnabled());

  FormulaDialog fixedRows(book, u"B2"_s, u"B3+"_s);
  // The third argument names the fetch database; the fixture points ZW at its scratch SQLite file
  // and registers source XJ under it.
  fixedRows.setFetchContext(u"Q"_s, u"Y"_s, u"ZW"_s);
  ASSERT_TRUE(fixedRows.businessDataButton()->isEnabled());
  // This has to be armed before the click below, because the click blocks in the wizard's modal
  // exec() and the zero-delay timer only fires inside that loop.
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    SelectSource(dialog, u"XJ"_s);
    Editor(dialog, u"STATENDAY"_s).setText(u"上旬"_s);
    Editor(dialog, u"ENDTENDAY"_s).setText(u"下旬"_s);
    dialog.completeButton()->click();
  });
  fixedRows.businessDataButton()->click();
  // The fetch term is appended to the existing text "B3+" inside N("..."), and the two chosen
  // periods are expected as 1 and 3.
  EXPECT_EQ(fixedRows.formulaEdit()->text(), "B3+N(\"ZW.XJ(1,3)\")");
  EXPECT_EQ(fixedRows.fetchDatabase(), "ZW");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, FormulaDialogFetchTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace kq
