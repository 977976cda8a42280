#pragma once
// Where the period kind of a report is read: the stored kind text, empty when the report has
// no row (or the query failed). Tests inject their own lookup.

#include <QString>
#include <functional>

namespace kq {

using ReportKindLookup = std::function<QString(const QString& report)>;

enum class ReportTable {
  Consolidated,  // FHBB_DKIND of TBB_HDBF
  Base,          // FBB_DKIND of TBB_DBF
};

// Reads through the report database connection.
ReportKindLookup ReportKindsIn(ReportTable table);

}  // namespace kq
