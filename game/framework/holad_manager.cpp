/*
 * While `isHold` is set, moves `tempObj` with the pointer or snaps it to a target; on release it
 * destroys the object and reports the target's index, or -1.
 */
#include "game/framework/holad_manager.hpp"

#include "game/framework/game_manager.hpp"

void HoladManager::init() { GameManager::AddUpdate(GameAction::Static(&HoladManager::Update)); }

void HoladManager::Update() {
  if (!isHold) return;
  PointerState p = pointer ? pointer() : PointerState{};
  // Scales by width alone: on a 960-wide screen, x 100 becomes 200.
  float scale = p.screenWidth > 0 ? 1920.0f / p.screenWidth : 1.0f;
  eng::Vec3 scaled = p.position * scale;
  int chosen = -1;
  eng::SceneObject* obj = tempObj.Get();
  for (std::size_t i = 0; i < targetPosList.size(); ++i) {
    if (eng::Vec3::Distance(targetPosList[i], scaled) <= difL) {
      // The first target within `difL` wins, even if a later one is nearer.
      chosen = static_cast<int>(i);
      if (obj) obj->transform.SetPosition(targetPosList[i]);
      break;
    }
  }
  if (p.releasedThisFrame) {
    if (obj) eng::DestroyNow(obj);
    tempObj = nullptr;
    isHold = false;
    // Emptied before the call, so the callback can arm another drag.
    auto done = std::move(action);
    action = nullptr;
    if (done) done(chosen);
  } else if (chosen < 0 && obj) {
    obj->transform.SetPosition(scaled);
  }
}
