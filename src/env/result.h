#pragma once
// The one way engine functions fail: a Result holds the value, or the message that says why
// there is none. Engines return it and never show anything; windows and the command line
// decide how to present the message.
//
//   Result<int> CountUnits(...);            // return 3;  or  return Failure(message);
//   if (auto units = CountUnits(...)) use(*units); else show(units.error());
//   Result<> Store(...);                     // Result<> is success without a value

#include <QString>
#include <utility>
#include <variant>

namespace kq {

struct Failure {
  explicit Failure(QString text) : message(std::move(text)) {}
  QString message;
};

template <typename T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  T valueOr(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

  // Empty on success.
  QString error() const { return ok() ? QString() : std::get<1>(state_).message; }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : error_(std::move(failure.message)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  QString error() const { return error_; }

 private:
  QString error_;
  bool failed_ = false;
};

}  // namespace kq
