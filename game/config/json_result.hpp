#pragma once
#include <optional>
#include <string>
#include <utility>

/// Why a JSON lookup or conversion failed.
enum class JsonErrorKind {
  MissingAsset,   // the text asset does not exist
  Parse,          // the text is no JSON (or empty)
  Format,         // a text that is no number or boolean of the asked kind
  Overflow,       // a number outside the asked type's range
  NoValue,        // the value is JSON null, or there is none
  NotObject,      // a member was asked of a value that is no object
  NotArray,       // an element was asked of a value that is no array
  MissingMember,  // the object has no member of that name
  OutOfRange,     // an element index past the end
};

/// A failure with a readable message that names the offending value.
struct JsonError {
  JsonErrorKind kind = JsonErrorKind::Parse;
  std::string message;
};

/// The outcome of a JSON lookup or conversion: a value, or an error. A failed result still holds a
/// default-constructed value, so reading `Value()` is always defined.
template <class T>
class [[nodiscard]] JsonResult {
 public:
  JsonResult(T value) : value_(std::move(value)) {}
  JsonResult(JsonError error) : error_(std::move(error)) {}

  bool Ok() const { return !error_.has_value(); }
  explicit operator bool() const { return Ok(); }
  /// The value; the default value of T when the result failed.
  const T& Value() const { return value_; }
  T ValueOr(T fallback) const { return Ok() ? value_ : std::move(fallback); }
  /// The error; only meaningful when `Ok()` is false.
  const JsonError& Error() const {
    static const JsonError none{};
    return error_ ? *error_ : none;
  }

 private:
  T value_{};
  std::optional<JsonError> error_;
};
