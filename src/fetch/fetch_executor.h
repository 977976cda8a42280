#pragma once
// Running the statements of a built fetch and combining their values into the fetch's value.

#include <QString>
#include <QVariant>

#include "fetch/fetch_engine.h"

namespace kq {

struct FetchOutcome {
  QVariant value;  // a number (rounded to 4 decimals), a text, a date or a logical value
  QString error;   // empty on success
};

// Per reference, numbers are summed over the years and other kinds take the last year's value
// that is not null; a compound source then computes its arithmetic over the references.
// A fetch built for an outside dictionary is run by its library's "F_" + source export.
FetchOutcome RunFetch(FetchEngine& engine);

FetchOutcome RunExternalFetch(const ExternalFetch& fetch);

}  // namespace kq
