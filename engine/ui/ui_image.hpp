#pragma once
#include <memory>
#include <string_view>

#include "engine/render/texture.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace eng {

enum class ImageType {
  /// The sprite stretched over the rect; with a scrolling material ("_ScrollSpeed" and
  /// "_GameTime") repeated up the rect at the sprite's aspect and moving with the time.
  Simple,
  /// Part of the sprite shown, by `fillMethod` and `fillAmount`: bars, cooldown rings, wipes.
  Filled,
};

enum class FillMethod {
  /// Left to right (origin 0) or right to left (origin 1).
  Horizontal,
  /// Bottom to top (origin 0) or top to bottom (origin 1).
  Vertical,
  /// A sweep about the centre starting at the bottom (origin 0), right (1), top (2) or left (3),
  /// clockwise or not. Angles are measured on the rect as if it were square, so the corners
  /// sit at 45 degrees.
  Radial360,
};

/// A sprite (or, without one, a flat colour) filling its rect.
class UiImage : public UiGraphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  /// Loads the sprite by resource path ("Image/Icon/Items/3"). A missing sprite is logged
  /// ("UiImage: no sprite \"path\"") and the image shows none.
  void SetSprite(std::string_view path);

  ImageType type() const { return type_; }
  void SetType(ImageType t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on);
  float fillAmount() const { return fillAmount_; }
  /// Held to 0..1; NaN counts as 0.
  void SetFillAmount(float amount);
  /// A simple image keeps the sprite's aspect and covers its rect, cropped evenly on the long
  /// side: a backdrop stays unstretched on every screen shape.
  bool cover() const { return cover_; }
  void SetCover(bool on);

  /// The sprite's size in canvas units: its pixels at 100 pixels per unit (a sprite made at
  /// 100 pixels per unit shows one canvas unit per pixel); (0, 0) without a sprite.
  Vec2 NativeSize() const;
  /// Resizes the rect to the native size, keeping the pivot point still.
  void SetNativeSize();

  void BuildMesh(UiMesh& mesh, const UiMeshContext& ctx) override;

  /// Registration (the type registry reads fields through these members).
  static void Register();

 private:
  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  bool cover_ = false;
};

}  // namespace eng
