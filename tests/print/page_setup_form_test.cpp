// The page set-up form shows a sheet's set-up and gives back what its controls hold; on OK
// the sheet keeps it and the book is marked modified, on Cancel nothing changes.

#include "print/ui/page_setup_form.h"
#include "sheet/f1book.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

namespace kq {
namespace {

// One QApplication for the whole test program, built on the first call. argc and argv are static
// because QApplication needs them for its lifetime.
QApplication& App() {
  static int argc = 1;
  static char name[] = "page_setup_form_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Set-up values away from the defaults. Paper size 8 is shown as A3.
PageSetup Unusual() {
  PageSetup setup;
  setup.header = QStringLiteral("&C&A");
  setup.footer = QStringLiteral("&C第&P页");
  setup.leftMargin = 0.4;
  setup.topMargin = 1.2;
  setup.orientation = PageOrientation::Landscape;
  setup.paperSize = 8;
  setup.fitToPages = true;
  setup.fitPagesWide = 2;
  setup.fitPagesTall = 0;
  setup.centerHorizontally = true;
  setup.printGridLines = true;
  setup.leftToRight = true;
  setup.firstPageNumber = 3;
  return setup;
}

// Runs `act` on the form once it is shown modally.
void WhenShown(const std::function<void(TPageSetupForm&)>& act) {
  // The zero-delay timer fires once the modal dialog's event loop runs. A failed ASSERT there only
  // leaves the lambda.
  QTimer::singleShot(0, [act] {
    auto* form = qobject_cast<TPageSetupForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    act(*form);
  });
}

TEST(PageSetupForm, ShowsAndGivesBackTheSetUp) {
  App();
  TPageSetupForm form(Unusual());
  EXPECT_EQ(form.pageSetup(), Unusual());
  EXPECT_EQ(form.paper->currentText(), QStringLiteral("A3"));
  EXPECT_TRUE(form.landscape->isChecked());
  // Checking useScale turns fit-to-pages off, and the scale is then taken from the spin box.
  form.portrait->setChecked(true);
  form.useScale->setChecked(true);
  form.scale->setValue(80);
  const PageSetup edited = form.pageSetup();
  EXPECT_EQ(edited.orientation, PageOrientation::Portrait);
  EXPECT_FALSE(edited.fitToPages);
  EXPECT_EQ(edited.scale, 80);
}

TEST(PageSetupForm, OkStoresTheSetUpAndCancelKeepsIt) {
  App();
  TF1Book book;
  // Clears the flag first, so only an accepted form can set it.
  book.setModified(false);
  WhenShown([](TPageSetupForm& form) {
    form.header->setText(QStringLiteral("&L合并报表"));
    form.reject();
  });
  // Rejecting returns false, leaves the default set-up and marks nothing modified. Accepting
  // stores the header and sets the flag.
  EXPECT_FALSE(EditPageSetup(book, 1));
  EXPECT_EQ(book.worksheet(1).printSettings().page, PageSetup{});
  EXPECT_FALSE(book.Modified());

  WhenShown([](TPageSetupForm& form) {
    form.header->setText(QStringLiteral("&L合并报表"));
    form.accept();
  });
  EXPECT_TRUE(EditPageSetup(book, 1));
  EXPECT_EQ(book.worksheet(1).printSettings().page.header, QStringLiteral("&L合并报表"));
  EXPECT_TRUE(book.Modified());
}

}  // namespace
}  // namespace kq
