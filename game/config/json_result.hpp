#pragma once
#include <string>

#include "engine/core/result.hpp"

/// Why a JSON lookup or conversion failed.
enum class JsonErrorKind {
  MissingAsset,   // the text asset does not exist
  Parse,          // the text is no JSON (or empty), or an object holds a key twice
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

/// The outcome of a JSON lookup or conversion: the engine's one result type with a `JsonError`,
/// built from an error by `eng::Fail(JsonError{...})`.
template <class T>
using JsonResult = eng::Result<T, JsonError>;
