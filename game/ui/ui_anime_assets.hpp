#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "game/ui/ui_anime_clip.hpp"

class UIAnimeArray;

// UI animation assets are JSON files under "UIAnime/Clip/" (one clip) and "UIAnime/Array/" (the
// clips of an array):
//   {"options": {CLIP}}                  a clip asset
//   {"options": [{CLIP}, {CLIP}, ...]}   an array asset
// where a CLIP holds any of the authored fields of UIAnimeClip by name: "animeName", "animeType"
// and "loopType" (by name, "move", "toback", or number), "curve" (keys as engine curves take
// them), "duration", "startVec", "endVec", "randomMax", "randomMin" ([x, y] or [x, y, z]),
// "startValue", "endValue", "delyTime", "isAdd", "nameTargetChild", "isAlter", "isAnchor" and
// "isAutoStop". A field left out keeps the clip's default; a bad or unknown one is logged with
// the file and keeps the default too.

/// The clip asset.
class UIAnimeClipSObj {
 public:
  UIAnimeClipSObj() = default;
  explicit UIAnimeClipSObj(const UIAnimeClip& clip) : options(clip) {}
  UIAnimeClip options;
};

/// The array asset.
class UIAnimeArrayObj {
 public:
  UIAnimeArrayObj() = default;
  /// Keeps copies of the array's clips.
  explicit UIAnimeArrayObj(const UIAnimeArray& array);
  std::vector<UIAnimeClip> options;

  /// A new list holding a copy of each clip, in order.
  std::vector<std::shared_ptr<UIAnimeClip>> CopyClip();
  /// The same copies in `out`, written over the clips there that no one else holds.
  void CopyClipInto(std::vector<std::shared_ptr<UIAnimeClip>>& out);
  /// Hands its clips to `array` and keeps fresh copies itself.
  void Load(UIAnimeArray& array);
};

/// Reads one clip's authored fields from `j`; each bad field is logged as "<where>: ..." and
/// keeps its default. False when `j` is not an object.
bool ReadUIAnimeClip(const eng::Json& j, UIAnimeClip& clip, std::string_view where);

/// Teaches the resource store to load both asset kinds (".json").
void RegisterUIAnimeAssetTypes();

/// A clip on a template, for authoring; no behaviour.
class UIAnimeClipObj : public eng::Component {
 public:
  UIAnimeClip clip;
  bool isHide = true;
};

/// An array on a template, for authoring; no behaviour.
class UIAnimeArrayScript : public eng::Component {
 public:
  std::shared_ptr<UIAnimeArray> uiAnimeArray;
  std::string animeName;
  int test = 0;
};

namespace eng {
/// Clips in templates are written as in clip assets.
template <>
struct FieldCodec<::UIAnimeClip> {
  static bool Read(const Json& j, ::UIAnimeClip& out, FieldLoadContext& ctx);
};
}  // namespace eng
