/*
 * Stores a material's named floats, colours and keywords, and reads them from JSON.
 * RegisterMaterialAssetType gives Assets a loader that reads a file and passes its text to Parse;
 * the MaterialInstance codec loads a material by its path and takes over its value. Parse gives up
 * only on text that is not a JSON object: a bad entry is logged and skipped, and the rest still
 * loads.
 */
#include "engine/render/material.hpp"

#include <cmath>

#include "engine/assets/assets.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/log.hpp"

namespace eng {

void Material::SetFloat(std::string_view property, float value) {
  // Searching with the string_view first means a std::string is built only for a new name, so
  // changing a known property does not allocate.
  auto it = floats_.find(property);
  if (it != floats_.end())
    it->second = value;
  else
    floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

void Material::SetColor(std::string_view property, Color value) {
  auto it = colors_.find(property);
  if (it != colors_.end())
    it->second = value;
  else
    colors_.emplace(std::string(property), value);
}

Color Material::GetColor(std::string_view property, Color fallback) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

void Material::EnableKeyword(std::string_view keyword) {
  if (auto it = keywords_.find(keyword); it != keywords_.end())
    it->second = true;
  else
    keywords_.emplace(keyword, true);
}

void Material::DisableKeyword(std::string_view keyword) {
  // A keyword without an entry needs none, since IsKeywordEnabled reads a missing one as off.
  if (auto it = keywords_.find(keyword); it != keywords_.end()) it->second = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  auto it = keywords_.find(keyword);
  return it != keywords_.end() && it->second;
}

std::shared_ptr<Material> Material::Parse(std::string_view text, std::string_view path) {
  std::string file(path);
  // The last argument turns exceptions off, so broken text comes back as a discarded value to test
  // for.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogError(file + ": broken material JSON");
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = ResourceName(path);
  FieldLoadContext ctx;
  ctx.file = file;
  ctx.objectPath = "material";
  if (j.contains("color") && !FieldCodec<Color>::Read(j["color"], m->color, ctx))
    LogError(file + ": \"color\" must be [r, g, b, a] or \"#RRGGBBAA\"");
  if (j.contains("floats")) {
    if (!j["floats"].is_object())
      LogError(file + ": \"floats\" must be an object");
    else
      for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
        const Json& v = it.value();
        // The check is made on the float, not the JSON double: 1e39 is a valid JSON number but
        // becomes infinite as a float, so it is refused.
        if (v.is_number() && std::isfinite(v.get<float>()))
          m->SetFloat(it.key(), v.get<float>());
        else
          LogError(file + ": float \"" + it.key() + "\" must be a number");
      }
  }
  if (j.contains("colors")) {
    if (!j["colors"].is_object())
      LogError(file + ": \"colors\" must be an object");
    else
      for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it) {
        Color c;
        if (FieldCodec<Color>::Read(it.value(), c, ctx))
          m->SetColor(it.key(), c);
        else
          LogError(file + ": colour \"" + it.key() + "\" must be [r, g, b, a] or \"#RRGGBBAA\"");
      }
  }
  if (j.contains("keywords")) {
    if (!j["keywords"].is_array())
      LogError(file + ": \"keywords\" must be an array of names");
    else
      for (const Json& k : j["keywords"]) {
        if (k.is_string())
          m->EnableKeyword(k.get<std::string>());
        else
          LogError(file + ": keywords must be names");
      }
  }
  return m;
}

bool FieldCodec<MaterialInstance>::Read(const Json& j, MaterialInstance& out, FieldLoadContext& ctx) {
  // Cleared first, so that null, an empty path, a missing material and a value of the wrong type
  // all end with no material rather than the previous one.
  out.reset();
  if (j.is_null()) return true;
  if (!j.is_string()) return false;
  std::string path = j.get<std::string>();
  if (path.empty()) return true;
  auto source = Assets::Load<Material>(path);
  if (!source) {
    ctx.Error("missing material \"" + path + "\"");
    // True although nothing was loaded: the error has been reported through ctx, and false is kept
    // for a value that is not a string or null.
    return true;
  }
  // Assigns from the loaded material itself, not from the shared pointer that Assets returned.
  out = *source;
  return true;
}

// Names must match in case, so "additive" is refused; on failure `out` keeps its earlier value.
bool FieldCodec<BlendMode>::Read(const Json& j, BlendMode& out, FieldLoadContext&) {
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s == "Alpha")
    out = BlendMode::Alpha;
  else if (s == "Additive")
    out = BlendMode::Additive;
  else
    return false;
  return true;
}

void RegisterMaterialAssetType() {
  Assets::RegisterType(typeid(Material), {{".json"}, [](const std::filesystem::path& file, std::string_view path) {
                                            auto bytes = ReadFileBytes(file);
                                            // Null reports an unreadable file, the same result
                                            // Parse gives for broken JSON.
                                            if (!bytes) return std::shared_ptr<void>();
                                            std::string text(bytes->begin(), bytes->end());
                                            // The cast to void still shares ownership with the
                                            // original pointer, so the Material is destroyed
                                            // properly when the last holder lets go.
                                            return std::static_pointer_cast<void>(Material::Parse(text, path));
                                          }});
}

}  // namespace eng
