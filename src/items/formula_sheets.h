#pragma once
// What the balance and check formula dialogs share: sides without blanks, the join before a
// picked term, the count names of the formula sheets, storing the edited frame, and the
// text written by their print and export commands.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "define/formula_services.h"
#include "env/result.h"

namespace kq {

class Workbook;

// The text without blanks, carriage returns and line feeds.
QString RemoveBlanks(const QString& text);

// The text a newly picked term is appended to: empty stays empty, a text ending (blanks
// aside) in "(", "*", "+", ",", "-" or "/" is kept, any other gets " + ".
QString JoinForNextTerm(const QString& text);

// The decimal count a defined name holds; 0 when missing or not a number.
int ReadFormulaCount(const Workbook& book, const QString& name);
void WriteFormulaCount(Workbook& book, const QString& name, int count);

// Stores the whole book into FHBB_FRAME (consolidated) or FBB_FRAME (base) of the report.
// A failure holds the database's error text.
Result<> StoreFrameBlob(QSqlDatabase db, const QString& report, ReportSide side, const Workbook& book);

// The lines of a formula printout or export: the title line "       " number "    " name
// `what`, an empty line, then the formula lines.
struct FormulaListing {
  QString title;
  QStringList lines;
};

// Appends an empty line, the title, an empty line and the lines to the file (created when
// missing), as UTF-8 with CR LF line ends like the formula export. False when it cannot be opened.
bool AppendListing(const QString& fileName, const FormulaListing& listing);

}  // namespace kq
