#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/ui/ui_event_listener.hpp"

namespace eng {
class SceneObject;
class UiRawImage;
class UiRect;
}  // namespace eng

/// A UI element showing a live picture of a model or an effect, drawn by the ModelCamera into a
/// texture on this element's raw image. With `isRotate`, dragging on it turns the model one
/// degree per pixel against the drag. The template is an object (`target`) or a template asset
/// (`targetPath`); an asset path keys the clone across scenes.
class ModelImage : public UIEventListener {
 public:
  eng::Ref<eng::SceneObject> target;
  std::string targetPath;
  /// Uniform scale of the clone, applied whenever it changes and when an effect shows.
  float size = 1;
  float _size = 1;
  bool isRotate = false;
  eng::Ref<eng::UiRawImage> rawImage;
  /// The clone's local position, world Euler angles (degrees) and local scale.
  eng::Vec3 pos;
  eng::Vec3 rot;
  eng::Vec3 scl{1, 1, 1};
  /// A drag is in progress (the listener's own pressed flag is separate).
  bool isDown = false;
  /// Pointer position at the last drag step, in screen pixels; zero: no step yet.
  eng::Vec3 lastPoint;
  bool isEft = true;
  /// Animation trigger fired on the clone when it is shown; "" none.
  std::string animeNmae;
  eng::Ref<eng::UiRect> rect;

  /// Model mode with an explicit placement; a null target keeps the current one.
  void init(eng::Vec3 _pos, eng::Vec3 _rot, eng::Vec3 _scl, const std::string& animeName, eng::SceneObject* _target);
  /// Effect mode, placed from the target object.
  void initEffect(eng::SceneObject* _target, bool isSpecial);
  /// (Re)registers with the model camera; nothing without a template.
  void init(bool isSpecial);
  /// The key of the template's clone: "asset:" + path, else the object's handle taken the first
  /// time (kept after the template is gone). "" without a template.
  const std::string& TemplateKey();
  /// The template as an object: `target`, else the loaded asset; null when there is none.
  const eng::SceneObject* TemplateObject() const;

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  std::string key_;
};
