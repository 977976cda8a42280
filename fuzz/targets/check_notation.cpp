// The check-formula notation as the audit reads it: the first line is a side, the second a
// unit code. The code must travel through the notation unchanged; the side is expanded,
// its data calls replaced by numbers and evaluated as the audit's comparison does.

#include "calc/audit/check_notation.h"
#include "fuzz_input.h"
#include "sheet/workbook.h"

#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QStringList lines = kq::fuzz::Input{data, size}.text().split(u'\n');
  const QString side = lines.value(0);
  const QString unit = lines.value(1);
  if (kq::UnitOfArgument(kq::UnitArgument(unit)) != unit) std::abort();
  const auto token = [](const QString&) { return QStringLiteral("[20040300]"); };
  kq::ReplaceDataCalls(kq::ExpandOwnCalls(QStringLiteral("JH(H001,B5)"), unit, token), [&](const kq::DataCall& call) {
    if (call.unit != unit || call.cells != QStringLiteral("B5")) std::abort();
    return QString();
  });
  const QString expanded = kq::ExpandOwnCalls(kq::RemoveCoefficients(side), unit, [](const QString& report) {
    return kq::AuditPeriodToken(report.left(1), QStringLiteral("2004"), QStringLiteral("3"), QStringLiteral("0"));
  });
  const QString numbers = kq::ReplaceDataCalls(expanded, [](const kq::DataCall& call) {
    const kq::CheckCells cells = kq::ParseCheckCells(call.cells);
    for (const QString& piece : cells.pieces) kq::ParseCellPiece(piece);
    return QString::number(cells.pieces.size() + cells.index);
  });
  kq::Workbook scratch;
  try {
    scratch.evaluate(numbers);
  } catch (const kq::FormulaError&) {
  }
  return 0;
}
