#pragma once
// The checks HBBB_DEFONE makes before the definition editor may open.

#include <QString>

namespace kq::entry {

// Shows the reason and returns false when the consolidated report `number` cannot be
// defined: no number, no row in TBB_HDBF, or a frame that does not load.
bool CheckReportDefinition(const QString& number);

}  // namespace kq::entry
