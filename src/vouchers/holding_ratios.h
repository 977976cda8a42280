#pragma once
// Holding ratios (TBB_ZCBL): the share a parent unit holds in a subsidiary. Stored only; the
// dialog that edits them checks a row before it is written, so the user learns which field
// is wrong whatever the database's own words are.

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "operate/amount.h"

namespace kq {

struct HoldingRatio {
  QString parent;   // FHDW_NO
  QString child;    // FHDW_ZNO
  QString percent;  // FBL_ZCBL as entered or stored
};

enum class RatioRefusal { None, Duplicate, NoParent, NoChild, NoPercent, Database };

std::vector<HoldingRatio> ListHoldingRatios(QSqlDatabase db);

// Writes `ratio`: a new row when `original` is empty, else the row of the original key. The
// percentage must be a number.
RatioRefusal SaveHoldingRatio(QSqlDatabase db, const std::optional<HoldingRatio>& original, const HoldingRatio& ratio,
                              QString* error = nullptr);
bool DeleteHoldingRatio(QSqlDatabase db, const HoldingRatio& ratio);

// The message of a refusal and the field the user is sent back to; empty for None and Database.
QString RatioRefusalText(RatioRefusal refusal);
QString RatioRefusalField(RatioRefusal refusal);

}  // namespace kq
