#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"

/// A warp portal. The first time the player comes within 5 units it lights up, heals the player
/// by a quarter of the maximum HP and is recorded in the level save, so a restored stage keeps
/// it lit. Thin until portals are built: warping between portals comes with the map.
class PortalEntity : public MonoUpdateBase<PortalEntity> {
 public:
  /// The portal's number in the stage (0 until the map numbers it).
  int uid = 0;
  /// The lit effect, shown once the portal is active.
  eng::Ref<eng::SceneObject> par;

  void OnCreate() override;
  /// Each fixed step: lights up when the player comes close; a recorded portal shows lit.
  void FixedUpdateFunc() override;
  /// The portal's uid is in the level save's list of active portals.
  bool IsActive() const;
};
