#pragma once
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/config/json_result.hpp"

/// A parsed JSON value with the game's own conversions. It is a cheap handle into a shared,
/// immutable document: copies share the tree, which lives as long as any handle to it.
///
/// Kinds follow the game's reader: numbers without '.', 'e' or 'E' are integers when they fit
/// 32 bits and longs otherwise; numbers with one of them are doubles. A JSON null is no value at
/// all (like a missing reference): every conversion asked of it fails.
class JsonData {
 public:
  enum class Kind { None, Object, Array, String, Int, Long, Double, Boolean };

  /// No value (what a JSON null reads as).
  JsonData() = default;
  /// Wraps a copy of `value` (tests and built-in documents).
  explicit JsonData(nlohmann::ordered_json value);
  /// A value of kind none: "Uninitialized JsonData", never produced by parsing.
  static JsonData Uninitialized();
  /// Parses a whole text; empty or malformed text, or an object holding a key twice, fails with
  /// a Parse error that gives the line and column.
  static JsonResult<JsonData> Parse(std::string_view text);

  /// True for no value (a JSON null or a default handle).
  bool IsNull() const;
  /// The value's kind; None also for no value, so test `IsNull()` first where it matters.
  Kind GetKind() const;
  bool IsObject() const { return GetKind() == Kind::Object; }
  bool IsArray() const { return GetKind() == Kind::Array; }

  /// Members of an object or elements of an array; 0 for any other value.
  int Count() const;
  /// The member `key` of an object (which may itself be no value when it is JSON null).
  JsonResult<JsonData> Member(std::string_view key) const;
  /// Element `index` of an array, or the value of member number `index` of an object (documents
  /// are walked by position).
  JsonResult<JsonData> At(int index) const;
  /// The name of member number `index` of an object.
  JsonResult<std::string> KeyAt(int index) const;
  /// Whether an object has a member `key`; any other kind of value fails.
  JsonResult<bool> Contains(std::string_view key) const;

  /// The value's own text: the string itself, a number's decimal text (doubles in the general
  /// form with up to 15 significant digits), "True"/"False", "JsonData object", "JsonData array",
  /// "Uninitialized JsonData"; the empty text for no value.
  std::string ToString() const;

  /// `ToInt(-2147483648)`: an empty cell reads as -2147483648.
  JsonResult<int> toInt() const { return ToInt(std::numeric_limits<int>::min()); }
  /// `ToFloat(-2147483648.0)`.
  JsonResult<float> toFloat() const { return ToFloat(-2147483648.0f); }
  /// The value's text; fails for no value.
  JsonResult<std::string> toString() const;
  /// `ToBool()`.
  JsonResult<bool> toBool() const { return ToBool(); }

  /// The value's text read as an integer: empty gives `_default`; a text of 11 or more characters
  /// logs "超过Int长度:" and keeps its first 10; a text with '.' is read as a float and truncated
  /// toward zero (saturating); objects and arrays log "Not numbers" and give `_default`.
  JsonResult<int> ToInt(int _default) const;
  /// The value's text read as a float: empty gives `_default`; objects and arrays log
  /// "Not numbers" and fail; a number past the float range fails with Overflow.
  JsonResult<float> ToFloat(float _default) const;
  /// Booleans as they are; integers true exactly at 1; texts by the game's word and number rules;
  /// longs, doubles, objects and arrays fail; kind none gives false.
  JsonResult<bool> ToBool() const;

  /// The underlying node, or null for no value.
  const nlohmann::ordered_json* Raw() const { return node_.get(); }

 private:
  JsonData(std::shared_ptr<const nlohmann::ordered_json> node, bool uninitialized)
      : node_(std::move(node)), uninitialized_(uninitialized) {}
  JsonData Child(const nlohmann::ordered_json& child) const;

  std::shared_ptr<const nlohmann::ordered_json> node_;
  bool uninitialized_ = false;
};
