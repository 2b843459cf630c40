#pragma once
#include <string>
#include <string_view>

#include "game/config/json_data.hpp"

/// Loads and reads configuration documents: text assets holding JSON, found by resource path.
class DataBase {
 public:
  /// Parses the text asset `path + "/" + name`. A missing asset fails (MissingAsset), as does
  /// text that is no JSON or holds a key twice in one object (Parse). Nothing is cached here.
  static JsonResult<JsonData> GetJson(std::string_view path, std::string_view name);

  /// The text (`ToString`) of member `key` of the object `json`; the empty text when `json` is no
  /// object, lacks the member or the member is null.
  static std::string GetString(const JsonData& json, std::string_view key);

  /// Member `key` of the object `json` read by `ToFloat(0)`; `def` when that fails in any way
  /// (no such member, no object, null, a text that is no number, an object, array or boolean).
  /// A member holding the empty text gives 0, not `def`.
  static float GetFloat(const JsonData& json, std::string_view key, float def);
};
