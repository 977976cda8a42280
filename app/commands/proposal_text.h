#pragma once
// Proposed elimination vouchers and a single operated period as the commands show and read them.

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "cli/options.h"
#include "env/result.h"
#include "operate/report_definition.h"
#include "vouchers/proposed_vouchers.h"

namespace kq::commands {

// One line per voucher line: voucher, description, direction, item (its cell and id), unit,
// amount, how it was computed.
QString ProposalsText(QSqlDatabase db, const std::vector<ProposedVoucher>& vouchers, bool csv);

// The one period of --period for the report's kind (a range is refused).
Result<CurrentPeriod> SinglePeriod(const ReportDefinition& report, const cli::Arguments& arguments);

}  // namespace kq::commands
