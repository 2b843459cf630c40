/*
 * Shifts each background layer by the camera's travel since `starCameratPos`, less a share set by
 * its factor. initPos must record the start positions first; UpPos then matches children, starts
 * and factors by index.
 */
#include "game/levels/sca_bg_move.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace {

eng::Ref<SCA_BGMove> cached;

}  // namespace

SCA_BGMove* SCA_BGMove::instance() {
  // The endless stage switches between one background per stage type: follow the shown one.
  if (!cached.IsAlive() || !cached.Get()->sceneObject()->IsActiveInTree()) cached = eng::Scene::FindFirst<SCA_BGMove>();
  return cached.Get();
}

void SCA_BGMove::initPos() {
  isInit = true;
  startPos.clear();
  for (const auto& child : sceneObject()->children()) startPos.push_back(child->transform.position());
  if (startPos.size() < moveSpdX.size() && !fewLayersLogged_) {
    fewLayersLogged_ = true;
    eng::LogError("SCA_BGMove: \"" + sceneObject()->name + "\" has " + std::to_string(startPos.size()) +
                  " layers for " + std::to_string(moveSpdX.size()) + " speeds; only those move");
  }
}

void SCA_BGMove::UpPos(eng::Vec3 pos) {
  if (!isInit) return;
  const eng::Vec3 d = pos - starCameratPos;
  const auto& children = sceneObject()->children();
  // Children can come or go after the recording, so the shortest of the three lists bounds the
  // index.
  const std::size_t n = std::min({moveSpdX.size(), startPos.size(), children.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const float k = moveSpdX[i];
    const eng::Vec3 s = startPos[i];
    // With k 0.1 and yRate 0.5, a camera move of 10 right and 4 up shifts the layer by 9 and 3.8;
    // a larger k falls further behind the camera.
    const eng::Vec3 c = (s + d) - eng::Vec3{k * d.x, k * yRate * d.y, k * d.z};
    // The start position enters twice: layers are authored at 0 under the background object.
    eng::Vec3 at = s + c;
    eng::SceneObject& layer = *children[i];
    if (layer.name == "BG3_SEF") at.y = 0;
    layer.transform.SetPosition(at);
  }
}
