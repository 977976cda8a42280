#pragma once
// Report references: the pseudo-call CHOOSE(它表数据,<type>,"<report>","<cell>","<unit>",
// "<period>") read from the stored consolidated figures (TBB_HDATA) of a report, unit and
// period; the cell is one id or a rectangle "<first id>~<last id>". CHOOSE(系统参数,0,"YY"|
// "MM"|"DD") gives the operated year, month or day.

#include <QString>
#include <array>

#include "calc/operation_context.h"

namespace kq {

// The ten argument slots of a pseudo-call (slot 1 at index 0): the tag as written, then the
// arguments, each reduced to the content of its quoted literal when it has one.
using ReferenceSlots = std::array<QString, 10>;
ReferenceSlots ReportReferenceSlots(const QString& callText);

struct ReferenceValue {
  QString value;        // a decimal number text, or the text itself
  bool numeric = true;  // the type argument is 0 (not "")
  // The reference failed as a whole (a period that cannot be resolved); value is empty.
  QString error;
  // The query failed; value is then 0 or empty. Not shown.
  QString queryError;
};

ReferenceValue EvaluateReportReference(const OperationContext& context, const QString& callText);

// The shortest decimal text of an amount held in ten-thousandths: 3000 -> "0.3", -12500 ->
// "-1.25", 0 -> "0".
QString AmountText(qint64 tenThousandths);

}  // namespace kq
