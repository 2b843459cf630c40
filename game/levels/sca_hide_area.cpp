/*
 * Tests the player's position against a box on each fixed step and moves the covering layer's
 * alpha toward the matching end. The box is measured once, on the first frame, and is not
 * refreshed, so an area moved later keeps testing the old place.
 */
#include "game/levels/sca_hide_area.hpp"

#include <cmath>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/tile_map_view.hpp"
#include "game/combat/player_controller.hpp"

bool SCA_HideArea::Bounds::Contains(eng::Vec3 p) const {
  return std::fabs(p.x - center.x) <= size.x / 2 && std::fabs(p.y - center.y) <= size.y / 2 &&
         std::fabs(p.z - center.z) <= size.z / 2;
}

void SCA_HideArea::OnCreate() { OnFixedUpdateFunc(true); }

void SCA_HideArea::OnFirstFrame() {
  // Taken once the room stands in place: a room is made before it is moved there.
  const eng::Vec3 at = transform().position();
  if (const auto* box = sceneObject()->Get<eng::BoxCollider>()) {
    // With a z size of 0 the player is inside only at exactly the area's own z.
    bounds.size = {box->size.x, box->size.y, 0};
    bounds.center = at + eng::Vec3{box->offset.x, box->offset.y, 0};
  } else {
    bounds = {at, {}};
    eng::LogError("SCA_HideArea: \"" + sceneObject()->name + "\" has no BoxCollider; nobody is ever inside");
  }
}

void SCA_HideArea::FixedUpdateFunc() {
  const PlayerController* player = PlayerController::instance();
  // Having no player counts as outside, so the layer returns to opaque.
  const bool show = !(player && bounds.Contains(player->transform().position()));
  if (show != isShow)
    eng::Log("SCA_HideArea: the player " + std::string(show ? "left" : "entered") + " \"" + sceneObject()->name + "\"");
  isShow = show;
  eng::TileMapView* view = target.Get();
  if (!view) {
    if (!targetMissingLogged_) {
      targetMissingLogged_ = true;
      eng::LogError("SCA_HideArea: \"" + sceneObject()->name + "\" has no covering layer; nothing fades");
    }
    return;
  }
  // Stops once past the bound, without clamping.
  const float step = kFadePerSec * eng::Clock::fixedDelta;
  // At a fixed step of 0.02 s alpha changes by 0.04, so the way from 1 to 0.4 takes about 15
  // steps, and either end is passed by at most one step.
  float& a = view->color.a;
  if (isShow && a < 1)
    a += step;
  else if (!isShow && a > kDimAlpha)
    a -= step;
}
