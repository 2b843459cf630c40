#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/type_registry.hpp"
#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

/// Named shader-style settings of a renderer: a colour, float and colour properties and
/// keywords. Our backends have no shaders; the properties below are drawn as extra quads:
///   "_HitEffectBlend" 0..1  flash towards white
///   "_HsvSaturation"  0..1  1 is full colour, 0 grey (default 1)
///   "OUTBASE_ON"            outline around the sprite's silhouette, "_OutlineColor" (white)
///                           and "_OutlineWidth" in texture pixels (1)
///   "_GameTime"       seconds; with "_ScrollSpeed" (texture lengths a second, up) a UI image
///                     repeats its sprite along its height, keeping the sprite's aspect, and
///                     scrolls it by speed x time (the owner feeds the time, unscaled or not)
///   "_UnderlayColor"  kept for the code that reads it (text)
/// Loaded as an asset ("Mat/LumivexMat" reads "Mat/LumivexMat.json"): {"color": [1, 1, 1, 1],
/// "floats": {"_HsvSaturation": 1}, "colors": {"_OutlineColor": "#FFFFFFFF"}, "keywords": []}.
/// The loaded asset is shared and must not be changed; renderers hold their own copies.
class Material {
 public:
  static constexpr const char* kHitEffectBlend = "_HitEffectBlend";
  static constexpr const char* kHsvSaturation = "_HsvSaturation";
  static constexpr const char* kGameTime = "_GameTime";
  static constexpr const char* kScrollSpeed = "_ScrollSpeed";
  static constexpr const char* kUnderlayColor = "_UnderlayColor";
  static constexpr const char* kOutlineColor = "_OutlineColor";
  static constexpr const char* kOutlineWidth = "_OutlineWidth";
  static constexpr const char* kOutline = "OUTBASE_ON";

  std::string name;
  /// Multiplies the renderer's own colour, alpha included.
  Color color = Color::White();

  void SetFloat(std::string_view property, float value);
  /// The property, or `fallback` when never set.
  float GetFloat(std::string_view property, float fallback = 0) const;
  bool HasFloat(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property, Color fallback = Color::White()) const;
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  /// Builds a material from JSON text; broken entries are logged and skipped, broken JSON is null.
  static std::shared_ptr<Material> Parse(std::string_view text, std::string_view path);

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  // Each keyword ever named, with whether it is on: switching one (a hit's outline, every few
  // steps) then only flips its flag.
  std::map<std::string, bool, std::less<>> keywords_;
};

/// A renderer's own material. Copying the owner (a clone, a template spawn) copies the
/// material, so two renderers never share one; assigning a Material stores a copy of it.
class MaterialInstance {
 public:
  MaterialInstance() = default;
  MaterialInstance(const MaterialInstance& o) : m_(o.m_ ? std::make_unique<Material>(*o.m_) : nullptr) {}
  MaterialInstance(MaterialInstance&&) noexcept = default;
  MaterialInstance& operator=(const MaterialInstance& o) {
    if (this != &o) m_ = o.m_ ? std::make_unique<Material>(*o.m_) : nullptr;
    return *this;
  }
  MaterialInstance& operator=(MaterialInstance&&) noexcept = default;
  MaterialInstance& operator=(const Material& source) {
    m_ = std::make_unique<Material>(source);
    return *this;
  }

  Material* get() const { return m_.get(); }
  Material* operator->() const { return m_.get(); }
  Material& operator*() const { return *m_; }
  explicit operator bool() const { return m_ != nullptr; }
  void reset() { m_.reset(); }

 private:
  std::unique_ptr<Material> m_;
};

/// In templates a material is named by path ("Mat/LumivexMat") and the renderer gets a copy.
template <>
struct FieldCodec<MaterialInstance> {
  static bool Read(const Json& j, MaterialInstance& out, FieldLoadContext& ctx);
};

/// "Alpha" or "Additive".
template <>
struct FieldCodec<BlendMode> {
  static bool Read(const Json& j, BlendMode& out, FieldLoadContext& ctx);
};

/// Teaches the resource store to load Material assets (".json").
void RegisterMaterialAssetType();

}  // namespace eng
