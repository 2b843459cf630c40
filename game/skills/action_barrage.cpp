/*
 * Places one shot of a fan when the projectile's init calls it. It settles the fan index, turns
 * the shot, then shifts and scatters it along its new axes, and last records the surround values.
 * Turning has to come first because both offsets are rotated by the shot's final rotation.
 */
#include "game/skills/action_barrage.hpp"

#include "engine/core/random.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/skills/action_bullet.hpp"

namespace {

// 360 / maxCount × index, or 0 for an empty fan.
float FanAngle(int maxCount, int index) {
  return maxCount != 0 ? 360.0f / static_cast<float>(maxCount) * static_cast<float>(index) : 0.0f;
}

}  // namespace

void ActionBarrage::init(ActionBullet* bullet, CharacterEntity* _self, int _index, int maxCount) {
  posIndex = 0;
  index = _index;
  if (targetSubIndex != -1) {
    int counted = 0;
    // With subStartIndex 1, targetSubIndex 1 and _index 5, the odd places 1, 3 and 5 are counted
    // and index becomes 3.
    for (int i = subStartIndex; i <= _index; ++i) {
      const bool odd = i % 2 != 0;
      if ((targetSubIndex == 1 && odd) || (targetSubIndex == 2 && !odd)) ++counted;
    }
    index = counted;
  }
  self = _self;
  actionBullet = bullet;
  if (!bullet) return;
  eng::Transform& shot = bullet->transform();
  // A formation on a child sits at the shot's centre; one on the shot itself must not move it.
  if (sceneObject() != bullet->sceneObject()) {
    transform().SetLocalPosition({});
    transform().SetLocalRotation(eng::Quat::Identity());
  }
  // Place 2 of 8 gives 360 / 8 × 2 = 90 degrees.
  if (isDirAuto) plusDir = FanAngle(maxCount, index);
  shot.SetEulerAngles(shot.localEulerAngles() + eng::Vec3{0, plusDir, 0});
  const eng::Quat q = shot.rotation();
  if (offsetPos != eng::Vec3{} || offsetPosIndexPlus != eng::Vec3{})
    shot.SetPosition(shot.position() + q * (offsetPos + offsetPosIndexPlus * static_cast<float>(index)));
  if (randomOffset.size() >= 2) {
    const eng::Vec3 a = randomOffset[0], b = randomOffset[1];
    const eng::Vec3 r{eng::Random::Range(std::min(a.x, b.x), std::max(a.x, b.x)),
                      eng::Random::Range(std::min(a.y, b.y), std::max(a.y, b.y)),
                      eng::Random::Range(std::min(a.z, b.z), std::max(a.z, b.z))};
    shot.SetPosition(shot.position() + q * r);
  }
  startPos = shot.position();
  if (isSurroundAuto) surroundDir = {0, FanAngle(maxCount, index), 0};
  if (surroundDir != eng::Vec3{1, 1, 1}) {
    const auto& data = PlayerData::body ? PlayerData::body->bulletData : nullptr;
    // ActionBullet::init may still replace this from its boomSizeIndex slot, which it reads after
    // the formation.
    if (data) bullet->bombSize = data->size;
    nowSurroundDir = surroundDir;
    if (surrounL == -1) surrounL = bullet->maxL * 0.15f;
  }
  root = nullptr;
  if (initAfter) initAfter();
}
