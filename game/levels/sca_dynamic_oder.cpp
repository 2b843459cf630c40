/*
 * Turns an object's depth into a sorting order on every update, for the Drawable looked up once at
 * the first enable.
 */
#include "game/levels/sca_dynamic_oder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/drawable.hpp"

int SCA_DynamicOder::OrderAt(eng::Vec2 range, float minZ, float z) {
  const float t = z == 0 ? 1 : std::min(minZ / z, 1.0f);
  // For range 10 to 50 and minZ 2, z 8 gives t 0.25 and order 20, while z 2 gives 50.
  const double order = static_cast<double>(range.x) + static_cast<double>(range.y - range.x) * t;
  // NaN would pass through the clamp, and casting it to int is undefined.
  if (std::isnan(order)) return static_cast<int>(range.y);
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(order, lo, hi));
}

void SCA_DynamicOder::OnEnabled() {
  if (!started_) {
    started_ = true;
    parSystem = sceneObject()->Get<eng::Drawable>();
    if (!parSystem.IsAlive())
      eng::LogError("SCA_DynamicOder: \"" + sceneObject()->name + "\" has nothing drawn to sort");
    OnUpdateFunc(true);
  }
  MonoUpdateBase::OnEnabled();
}

void SCA_DynamicOder::UpdateFunc() {
  if (eng::Drawable* d = parSystem.Get()) d->sortingOrder = OrderAt(dynamicRange, minZ, transform().position().z);
}
