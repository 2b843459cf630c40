/*
 * Ties a UI element to ModelCamera and turns drags into rotation. The longer init and initEffect
 * store template and placement, then call init(bool), which finds or adds the raw image and
 * registers; disabling unregisters. The template key is cached in key_, so both clear it when they
 * take a new target.
 */
#include "game/ui/model_image.hpp"

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ui/model_camera.hpp"

const std::string& ModelImage::TemplateKey() {
  if (!key_.empty()) return key_;
  if (!targetPath.empty()) {
    key_ = "asset:" + targetPath;
  } else if (const eng::SceneObject* t = target.Get()) {
    const eng::HandleId id = t->Handle();
    // Index 12 with generation 3 gives "object:12:3"; the generation keeps a new object in a
    // reused slot from finding the old one's clone.
    key_ = "object:" + std::to_string(id.index) + ":" + std::to_string(id.generation);
  }
  return key_;
}

const eng::SceneObject* ModelImage::TemplateObject() const {
  if (const eng::SceneObject* t = target.Get()) return t;
  if (targetPath.empty()) return nullptr;
  auto loaded = eng::Assets::Load<eng::Template>(targetPath);
  return loaded ? loaded->root.get() : nullptr;
}

void ModelImage::OnCreate() {
  onDown = [this] {
    isDown = true;
    // Forgets where the last drag ended, so the first step of a new one does not make the model
    // jump.
    lastPoint = {};
  };
}

void ModelImage::init(eng::Vec3 _pos, eng::Vec3 _rot, eng::Vec3 _scl, const std::string& animeName,
                      eng::SceneObject* _target) {
  if (_target) {
    target = eng::Ref<eng::SceneObject>(_target);
    key_.clear();
  }
  isEft = false;
  animeNmae = animeName;
  pos = _pos;
  rot = _rot;
  scl = _scl;
  init(false);
}

void ModelImage::initEffect(eng::SceneObject* _target, bool isSpecial) {
  if (!_target) return;
  target = eng::Ref<eng::SceneObject>(_target);
  key_.clear();
  pos = {0, 0, 100};
  rot = _target->transform.eulerAngles();
  scl = _target->transform.localScale;
  isEft = true;
  init(isSpecial);
}

void ModelImage::init(bool isSpecial) {
  if (TemplateKey().empty()) return;
  if (!rawImage.IsAlive()) {
    auto* raw = sceneObject()->Get<eng::UiRawImage>();
    if (!raw) {
      // A raw image already on the element keeps its own pointer setting.
      raw = sceneObject()->Add<eng::UiRawImage>();
      // Only a model is turned by dragging; an effect lets the pointer through.
      raw->SetPointerHit(!isEft);
    }
    rawImage = eng::Ref<eng::UiRawImage>(raw);
    rect = eng::Ref<eng::UiRect>(sceneObject()->Get<eng::UiRect>());
  }
  ModelCamera::AddModel(*this, isEft, isSpecial);
  // On an inactive element the clone is prepared and then hidden at once; OnEnabled registers it
  // again.
  if (!sceneObject()->IsActiveInTree()) ModelCamera::Remove(*this);
}

void ModelImage::OnEnabled() { init(false); }

void ModelImage::OnDisabled() { ModelCamera::Remove(*this); }

void ModelImage::OnFrame() {
  if (size != _size) {
    _size = size;
    ModelCamera::UpdateModelSize(*this);
  }
  if (!isDown || !isRotate) return;
  // The release is polled here, so letting go outside the element ends the drag too.
  if (!eng::Pointer::IsHeld()) {
    isDown = false;
    return;
  }
  const eng::Vec2 p = eng::Pointer::position();
  const eng::Vec3 now{p.x, p.y, 0};
  // Moving from x 100 to x 110 passes -10, a turn of -10 degrees; ModelRotate ignores the y part.
  if (lastPoint.x != 0 || lastPoint.y != 0 || lastPoint.z != 0)
    ModelCamera::ModelRotate(*this, {lastPoint.x - now.x, lastPoint.y - now.y, 0});
  lastPoint = now;
}
