#pragma once
#include <memory>

#include "game/combat/bullet_data.hpp"
#include "game/combat/controller_base.hpp"
#include "game/framework/my_vector3.hpp"

/// The shuriken launcher. A shell until throwing is built: throws are only counted, with the
/// shuriken data of the last one.
class ShotContoller : public ControllerBase {
 public:
  explicit ShotContoller(eng::SceneObject* obj) { init(obj); }
  void Update() {}
  /// A throw with `data` (the throw animation's release).
  void Shot(std::shared_ptr<BulletData> data) {
    bulletData = std::move(data);
    ++shots;
  }
  /// A throw from `offset` with the damage factor `dmgPct` (the first combo swing's free one).
  void Shot(std::shared_ptr<BulletData> data, MyVector3 offset, float dmgPct, bool isRunKunai) {
    bulletData = std::move(data);
    lastOffset = offset;
    lastDmgPct = dmgPct;
    lastRunKunai = isRunKunai;
    ++shots;
  }

  std::shared_ptr<BulletData> bulletData;
  int shots = 0;
  MyVector3 lastOffset;
  float lastDmgPct = 1;
  bool lastRunKunai = false;
};
