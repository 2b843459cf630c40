#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/texture.hpp"

namespace eng {
class Canvas;
class Material;
class UiGrid;
class UiRect;
}  // namespace eng

/// Small scene, colour and time helpers shared by many systems. Main thread only.
class Sundries {
 public:
  /// Blend set-ups of a material, for SetMaterialRenderingMode.
  enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

  /// The screen centre (width / 2, height / 2, 0), set by `init`.
  static inline eng::Vec3 screenPoint;
  /// `HexToColor` results by upper-cased text (after "ff" is appended); it only grows.
  static inline std::unordered_map<std::string, eng::Color> colorDic;
  /// Where `init` reads the screen size in pixels; the app sets it at start-up. Unset, the
  /// screen counts as 0 by 0.
  static inline std::function<eng::Vec2()> screenSizeSource;
  /// The object the UI counts as selected, for `isMyChild(SceneObject*)`. The game's buttons are
  /// not selectable, so it stays empty unless code selects something.
  static inline eng::Ref<eng::SceneObject> selectedObject;

  /// Sets `screenPoint` from the screen size; runs at start-up and when the settings close.
  static void init();

  /// Takes the children of `transform` one by one, first child first, and destroys each at once
  /// (`isDel`) or gives it back to the object pool. A child the pool leaves in place is skipped.
  static void ChildClear(eng::Transform* transform, bool isDel);
  /// Gives every live listed object back to the object pool.
  static void ChildClear(const std::vector<eng::Ref<eng::SceneObject>>& objects);
  /// Gives the object of every non-null listed transform back to the object pool.
  static void ChildClear(const std::vector<eng::Transform*>& transforms);

  /// Copies the target's world position, world rotation (through Euler angles) and local scale
  /// onto `self`. Nothing when either is null.
  static void ApplayTransform(eng::Transform* self, eng::Transform* target);
  /// Moves `self` toward the target's world position by fraction `l` and its world rotation by
  /// fraction `r` (each clamped to [0, 1]).
  static void ApplayTransformLerp(eng::Transform* self, eng::Transform* target, float l, float r);
  /// Local position zero and local rotation none.
  static void ReTransform(eng::Transform* tar);

  /// Appends `tar`, then each child's subtree in child order (depth first, inactive included).
  static void GetAll(eng::Transform* tar, std::vector<eng::Transform*>& list);
  /// `tra` followed by all its descendants, depth first in child order; empty for null.
  static std::vector<eng::Transform*> GetAllChild(eng::Transform* tra);
  /// Appends the descendants of `tra` (not `tra` itself), depth first in child order.
  static void AddAllChild(eng::Transform* tra, std::vector<eng::Transform*>& list);

  /// A colour from "RRGGBB" or "RRGGBBAA" in either letter case; a text of at most 7 UTF-16
  /// units gets "ff" appended. Cached in `colorDic`. A text that is not hexadecimal is logged
  /// and gives opaque white, uncached.
  static eng::Color HexToColor(const std::string& hex);
  /// "RRGGBBAA" in upper case: each channel x 255 rounded half to even, clamped to 0..255.
  static std::string ColorToHex(eng::Color color);

  /// The sprite's pixel rectangle width and height times the view's local scale x and y; zero
  /// without a view or sprite.
  static eng::Vec2 GetSpriteRendererSize(const eng::SpriteView* spriterenderer);
  /// Child "A" active and "B" inactive when `mode` is "A", the reverse otherwise; a missing
  /// child is left alone.
  static void ChangeMode(eng::Transform* btn, const std::string& mode);
  /// "(x, y, z)" to a vector; a text without "," gives zero. A malformed text is logged and
  /// gives zero.
  static eng::Vec3 ChangeToVec3(const std::string& str);
  /// "(x, y, z, w)" to a rotation as given; a text without "," gives no rotation (identity). A
  /// malformed text is logged and gives identity.
  static eng::Quat ChangeToQua(const std::string& str);
  /// The scene objects of `array`, in place; other entries (and destroyed ones) are null.
  static std::vector<eng::SceneObject*> ArrToObjs(const std::vector<eng::EngineObject*>& array);
  /// A step from `sel` toward `target` by `speed` x (the frame time when `isDeltaTime`, else 1),
  /// clamped at the target. Sets `isChange` false when the step moved 3 units or less.
  static eng::Vec3 LerpMove(eng::Vec3 sel, eng::Vec3 target, float speed, bool& isChange, bool isDeltaTime);
  /// A sprite over the whole texture with its pivot at the centre; null for no texture.
  static std::shared_ptr<eng::Sprite> createSprite(std::shared_ptr<eng::Texture> texture);
  /// The integer part of `f` (saturating), plus 1 when `f` has a fractional part.
  static int Rounding(float f);
  /// The names of the parents from the ancestor named `lastName` down to `tra`'s parent, joined
  /// by "/" and enclosed in "'" (all parents up to the root when none has that name).
  static std::string GetRoot(eng::Transform* tra, const std::string& lastName);
  /// Whole seconds since 1970-01-01 00:00 UTC, as decimal text.
  static std::string Change2TimeStamp(std::chrono::system_clock::time_point time);
  /// The local date and time of a Unix time stamp as "yyyy/MM/dd HH:mm"; a stamp outside the
  /// years 1 to 9999 is logged and gives an empty text.
  static std::string ChangeStamp2Time(double unixTimeStamp);
  /// A bilinearly resampled copy of `source` at the given size (each clamped to 0..8192); the
  /// caller's `source` is released. Null for no source.
  static std::shared_ptr<eng::Texture> ScaleTexture(std::shared_ptr<eng::Texture>& source, int targetWidth,
                                                    int targetHeight);

  // Digests, the network and the desktop cursor (sundries_net.cpp), which nothing in play calls.

  /// MD5 of the text's UTF-16 little-endian bytes, each byte in lower-case hexadecimal without a
  /// leading zero (so the text is not always 32 digits).
  static std::string GetMD5(const std::string& myString);
  /// MD5 of the file's bytes in lower-case hexadecimal, two digits a byte; "" on any error.
  static std::string GetMD5HashFromFile(const std::string& fileName);
  /// The content length an HTTP HEAD request to `url` reports, waiting a few seconds at most;
  /// -1 (logged) when the request fails, the server answers with an error or names no length.
  static long long GetLength(const std::string& url);
  /// A desktop point in pixels.
  struct POINT {
    int X = 0;
    int Y = 0;
  };
  /// Reads the desktop cursor into `pt`; false (pt unchanged) without a desktop.
  static bool GetCursorPos(POINT& pt);
  /// Moves the desktop cursor; false without a desktop.
  static bool SetCursorPos(int x, int y);

  // UI helpers (sundries_ui.cpp).

  /// Resizes the rect to `newSize` keeping its pivot point where it is: with d = newSize - size,
  /// the lower-left offset moves by -(pivot * d) and the upper-right one by (1 - pivot) * d.
  /// Nothing for null.
  static void SetRectTransformSize(eng::UiRect* trans, eng::Vec2 newSize);
  /// The same for the rect on `tar`'s object; logged when it has none.
  static void SetRectTransformSize(eng::Transform* tar, eng::Vec2 newSize);
  /// Height = top + bottom padding + (cell height + vertical spacing) * ct + plus, width kept;
  /// resizes the grid's rect around its pivot and returns the new size. Zero for null or a grid
  /// object without a rect.
  static eng::Vec2 SetGroupHeight(eng::UiGrid* grid, int ct, float plus);
  /// Width = (cell width + horizontal spacing) * ct + (grandparent width - parent width) / 2 +
  /// left padding, height kept (a missing parent or grandparent rect counts as width 0).
  static void SetGroupWidth(eng::UiGrid* grid, int ct);
  /// The selected object (`selectedObject`) is `myobj` or lies under it, looking at most 20
  /// parents up.
  static bool isMyChild(eng::SceneObject* myobj);
  /// The top-most UI graphic under the pointer is `myobj`'s object or lies under it.
  static bool isMyChild(eng::Transform* myobj);
  /// A UI ray cast at the pointer hits anything.
  static bool IsPointerOverUIObject();
  /// A UI ray cast at `screenPosition` (pixels, y down) hits anything drawn on `canvas` or below
  /// it.
  static bool IsPointerOverUIObject(eng::Canvas* canvas, eng::Vec2 screenPosition);
  /// Colours every direct child of `parent` named `applyName` with `applyColor` and the others
  /// with `originColor`, each through ApplyColor.
  static void ApplyGroup(eng::Transform* parent, const std::string& applyName, eng::Color applyColor,
                         eng::Color originColor, bool isChild);
  /// The same with separate image colours and label colours, each through ApplyColorDouble.
  static void ApplyGroupDouble(eng::Transform* parent, const std::string& applyName, eng::Color imgApply,
                               eng::Color imgOrigin, eng::Color fontApply, eng::Color fontOrigin, bool isChild);
  /// Colours `target`'s image, or failing that its label, and with `isChild` every object below
  /// it the same way.
  static void ApplyColor(eng::Transform* target, eng::Color color, bool isChild);
  /// ApplyColor with one colour for images and another for labels.
  static void ApplyColorDouble(eng::Transform* target, eng::Color imgColor, eng::Color fontColor, bool isChild);
  /// Writes the blend factors ("_SrcBlend", "_DstBlend"), depth writing ("_ZWrite"), alpha
  /// keywords and render queue ("_RenderQueue": Cutout 2450, Fade and Transparent 3000, Opaque
  /// -1 for the default) of a mode onto the material. Our backends blend every UI material the
  /// same; the settings are kept for the code that reads them. Nothing for null.
  static void SetMaterialRenderingMode(eng::Material* material, RenderingMode renderingMode);
};
