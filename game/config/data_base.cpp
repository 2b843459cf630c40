/*
 * Joins folder and name into a resource path, parses the text asset found there, and reads single
 * members with a fallback value instead of an error.
 */
#include "game/config/data_base.hpp"

#include "engine/assets/assets.hpp"

JsonResult<JsonData> DataBase::GetJson(std::string_view path, std::string_view name) {
  std::string resource(path);
  resource += '/';
  resource += name;
  auto asset = eng::Assets::Load<eng::TextAsset>(resource);
  if (!asset) return eng::Fail(JsonError{JsonErrorKind::MissingAsset, "no text asset \"" + resource + "\""});
  return JsonData::Parse(asset->text);
}

std::string DataBase::GetString(const JsonData& json, std::string_view key) {
  if (!json.IsObject()) return "";
  auto member = json.Member(key);
  if (!member) return "";
  return member.Value().ToString();
}

float DataBase::GetFloat(const JsonData& json, std::string_view key, float def) {
  if (!json.IsObject()) return def;
  auto member = json.Member(key);
  if (!member) return def;
  // The 0 stands for an empty text, def for a failure: with def 5, "" reads as 0 and "abc" as 5.
  auto value = member.Value().ToFloat(0);
  return value ? value.Value() : def;
}
