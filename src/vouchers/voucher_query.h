#pragma once
// The voucher query: conditions on elimination voucher lines (TBB_DXPZ) turned into one
// statement with bound values, and the lines it selects with their looked-up names.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

#include "calc/period_kind.h"
#include "env/result.h"
#include "vouchers/voucher_line.h"

namespace kq {

// The nine condition texts the query window keeps between two openings of its dialog, in
// this order.
struct VoucherQueryConditions {
  QString timeType;      // "年报" ... "日报"
  QString startDate;     // yyyy-MM-dd
  QString endDate;
  QString description;
  QString unit;          // "[" code "]" name
  QString direction;     // "借" / "贷"
  QString amountFrom;
  QString amountTo;
  QString voucherNo;

  QStringList texts() const;
  static VoucherQueryConditions fromTexts(const QStringList& texts);
};

// What the condition dialog adds to the nine texts: the detailed part shown, the report box,
// and the cell chosen with "汉字项目" (its report number and cell id; empty for none).
struct VoucherQueryScope {
  bool detailed = false;
  QString report;        // "[" number "]" name
  QString cellReport;    // FHBB_NO
  QString cellId;        // FHCELL_ID, matched against the lines' FITEM_SID
};

struct BoundStatement {
  QString sql;
  QVariantList values;
};

// "年报" -> "N", ... "日报" -> "R"; empty for any other text.
QString PeriodLetterOfType(const QString& timeType);
// The texts of the time type box in order.
QStringList VoucherQueryTimeTypes();

// The date key bounds ("yyyy-MM-dd" with the period parts of the kind in the month and day
// places) of a period range; the year and month of annual bounds span the whole years.
struct DateKeyBounds {
  QString from;
  QString to;
};
DateKeyBounds QueryBounds(const QString& letter, const QDate& start, const QDate& end);

// The code between "[" and "]" of a list text, and the name after "]".
QString CodeOfListText(const QString& text);
QString NameOfListText(const QString& text);

// Every line: what the window lists until a condition is set.
BoundStatement AllVoucherLinesStatement();
// No line: what the window lists for conditions that cannot select anything.
BoundStatement NoVoucherLinesStatement();
// std::nullopt when a condition cannot select anything: an unknown time type, a date or an
// amount that is no number.
std::optional<BoundStatement> BuildVoucherQuery(const VoucherQueryConditions& conditions,
                                                const VoucherQueryScope& scope);

// The lines of one report and unit in one period: the year and the parts the report's kind
// keeps (the month field for J, Y and Z, month and day fields for X and R) equal the key's.
BoundStatement PeriodLinesStatement(const QString& report, const QString& unit, const QString& letter,
                                    const PeriodKey& key);

// One listed line with what the window shows beside it.
struct VoucherQueryRow {
  VoucherLine line;
  QString kind;        // FHBB_DKIND of the line's report
  QString reportName;  // FHBB_NAME
  QString unitName;    // FDW_NAME
  int row = 0;         // FHCELL_RNO, FHCELL_CNO of the line's cell; 0 when unknown
  int column = 0;
};

// The lines of the statement in voucher and line order; std::nullopt when it fails (the
// error in `error` when given).
std::optional<std::vector<VoucherQueryRow>> ReadVoucherQueryLines(QSqlDatabase db, const BoundStatement& statement,
                                                                  QString* error = nullptr);

// The first stored voucher description that begins with `prefix`; std::nullopt when none.
Result<std::optional<QString>> FindVoucherDescription(QSqlDatabase db, const QString& prefix);

// "2005", "2005-03" or "2005-08-3" by the period kind.
QString QueryDateText(const QString& kind, const VoucherLine& line);
// "2005年", "2005年1季", "2005年3月", "2005年8月中旬", "2005年2周", "2005年3月5日".
QString QueryPeriodWords(const QString& kind, const VoucherLine& line);
// A text longer than `width` broken once into two lines at that length.
QString BreakOnce(const QString& text, int width);
// A text broken into lines of at most `width` characters.
QString BreakIntoLines(const QString& text, int width);

}  // namespace kq
