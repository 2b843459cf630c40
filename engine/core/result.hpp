#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace eng {

/// Wraps an error so that `Result<T, E>` can be built from it even when T and E are alike
/// (`return Fail("no such scene");`).
template <class E>
struct Failure {
  E error;
};
template <class E>
Failure<std::decay_t<E>> Fail(E&& error) {
  return {std::forward<E>(error)};
}
inline Failure<std::string> Fail(const char* message) { return {std::string(message)}; }

/// The empty value of a result that only reports success or failure.
struct Unit {
  constexpr bool operator==(const Unit&) const = default;
};

/// A value or an error: the one shape every fallible call of the engine and the game returns.
/// A failed result still holds a default-constructed value, so reading `Value()` is always
/// defined; callers that care check `Ok()` first. The error type defaults to a readable message.
template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  using ValueType = T;
  using ErrorType = E;

  Result() requires std::is_default_constructible_v<T>
  = default;
  Result(T value) : value_(std::move(value)) {}
  template <class F>
  requires std::is_constructible_v<E, F&&> Result(Failure<F> failure) : error_(E(std::move(failure.error))) {}

  bool Ok() const { return !error_.has_value(); }
  explicit operator bool() const { return Ok(); }

  /// The value; the default value of T when the result failed.
  const T& Value() const& { return value_; }
  T& Value() & { return value_; }
  T&& Value() && { return std::move(value_); }
  T ValueOr(T fallback) const& { return Ok() ? value_ : std::move(fallback); }

  /// The error; a default E when the result succeeded.
  const E& Error() const {
    static const E none{};
    return error_ ? *error_ : none;
  }

 private:
  T value_{};
  std::optional<E> error_;
};

/// A result with no value.
using Status = Result<Unit>;
inline Status Succeeded() { return Status(Unit{}); }

}  // namespace eng
