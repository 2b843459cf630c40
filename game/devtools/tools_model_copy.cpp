/*
 * Lays clones of the tool's object out under it, spaced by its sprite size. Copy clears the
 * children through Claer, measures with BoundsSize and then places each clone from the object's
 * world position.
 */
#include "game/devtools/tools_model_copy.hpp"

#include <cmath>
#include <vector>

#include "engine/assets/templates.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/texture.hpp"

eng::Vec3 Tools_ModelCopy::BoundsSize() const {
  const auto* view = sceneObject()->Get<eng::SpriteView>();
  if (!view) return {};
  eng::Vec2 s = view->size;
  // A sprite 32 pixels wide at 16 pixels per unit is 2 units wide; a scale of -1.5 makes that 3,
  // as abs drops the flip.
  if (view->sprite && view->sprite->pixelsPerUnit > 0)
    s = {static_cast<float>(view->sprite->w) / view->sprite->pixelsPerUnit,
         static_cast<float>(view->sprite->h) / view->sprite->pixelsPerUnit};
  const eng::Vec3 scale = sceneObject()->transform.lossyScale();
  return {s.x * std::abs(scale.x), s.y * std::abs(scale.y), 0};
}

void Tools_ModelCopy::Claer() {
  // Gathered first, since destroying a child may change the list being walked.
  std::vector<eng::SceneObject*> children;
  for (const auto& child : sceneObject()->children())
    if (!child->IsDestroyed()) children.push_back(child.get());
  for (eng::SceneObject* child : children) eng::DestroyNow(child);
}

void Tools_ModelCopy::Copy() {
  Claer();
  const eng::Vec3 s = BoundsSize();
  const eng::Vec3 step{dir.x == 0 ? 0 : s.x * dir.x, dir.y == 0 ? 0 : s.y * dir.y, dir.z == 0 ? 0 : s.z * dir.z};
  const eng::Vec3 origin = sceneObject()->transform.position();
  for (int i = 1; i <= count; ++i) {
    eng::SceneObject* copy = eng::Templates::Clone(*sceneObject(), sceneObject());
    if (!copy) break;
    // A copy carries the tool too; only the original lays rows out.
    if (auto* tool = copy->Get<Tools_ModelCopy>()) copy->Remove(tool);
    const auto n = static_cast<float>(i);
    // With a step of 2 and an origin at x 10, the first three copies stand at 12, 14 and 16.
    copy->transform.SetPosition({origin.x + step.x * n, origin.y + step.y * n, origin.z + step.z * n});
    copy->transform.SetLocalRotation(eng::Quat{});
    // The copy is a child, so a neutral local rotation and scale keep the object's own from
    // applying twice.
    copy->transform.SetLocalScale({1, 1, 1});
  }
}
