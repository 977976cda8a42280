#pragma once
// A window's look-up on the report database: a failed one is told as a failed query, and the
// window goes on with the empty value, as when nothing was found.

#include <utility>

#include "env/database.h"
#include "env/messages.h"
#include "env/result.h"

namespace kq {

template <typename T>
T ValueOrTellFailure(Result<T> result) {
  if (result) return *std::move(result);
  ShowInfo(kQueryFailedCaption, kQueryFailedMessage);
  return T{};
}

}  // namespace kq
