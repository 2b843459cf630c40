#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/combat/bullet_data.hpp"
#include "game/combat/controller_base.hpp"
#include "game/framework/my_vector3.hpp"
#include "game/skills/action_bullet.hpp"

/// Every character's shuriken launcher: it takes the shot's template from the pool, places it
/// by the character's facing, works out its damage and arms its ActionBullet, which flies and
/// hits. For the player it spends the stock (1 MP a throw) and applies the treasure hit actions
/// that change shots. Owned by the character (EntityBase::init).
class ShotContoller : public ControllerBase {
 public:
  /// The MP a player's throw costs.
  static constexpr float kShotCost = 1;

  explicit ShotContoller(eng::SceneObject* obj) { init(obj); }
  /// Per frame; nothing to do.
  void Update() {}
  /// A throw with `data` (the throw animation's release).
  void Shot(std::shared_ptr<BulletData> data);
  /// A throw with the current `bulletData`: free with buff 400014 (type 1) or 400015 (type 0),
  /// otherwise 1 MP for the player, refused without it. Monsters throw for nothing.
  void Shot();
  /// The throw proper, from `offset`, without a cost: the main shot and, with hit action 2006,
  /// a second one scattered behind it.
  void Shot(std::shared_ptr<BulletData> data, MyVector3 offset, float dmgPct, bool isRunKunai);
  /// Spawns and arms one shot of template `bulletName`; `offset` is turned by the facing (a
  /// negative x is ahead of a right-facing character). `spd` above 0 replaces its speed.
  /// `dir`, `index`, `maxCount` and `hitAction` have no effect. Returns the shot's object, or
  /// null (logged) when the template is missing or carries no ActionBullet.
  eng::SceneObject* Shot(const std::string& bulletName, MyVector3 offset, float pct, float spd, float dir, float size,
                         int index, int maxCount, bool isRunKunai, std::function<void()> action,
                         const std::function<void(eng::SceneObject*)>& barrage,
                         const ActionBullet::HitAction& hitAction);

  /// The shuriken of the last throw.
  std::shared_ptr<BulletData> bulletData;
};
