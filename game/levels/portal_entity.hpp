#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"

/// A warp portal of a portal room or an end room. The first time the player comes within 5
/// units it lights up (the effect `par`; the child "HealTip" hides), heals the player by a
/// quarter of the maximum HP and is recorded in the level save, so a restored stage shows it
/// lit. Within 2.5 units the prompt shows; interact on the ground opens the map window in warp
/// mode, to jump to any lit portal.
class PortalEntity : public MonoUpdateBase<PortalEntity> {
 public:
  /// The first number given to the portals of a stage; the next ones count up from it.
  static constexpr int kFirstUid = 101;

  /// The portal's number in the stage (0 until numbered).
  int uid = 0;
  /// The lit effect, shown once the portal is active.
  eng::Ref<eng::SceneObject> par;
  /// The prompt is up.
  bool isShow = false;

  /// Gives the portal its number, once (ignored when it has one), and refreshes the look.
  void initUid(int id);
  /// The portal's number is in the level save's list of activated portals.
  bool isOn() const;
  /// Refreshes the look from that list: lit when listed ("HealTip" shown exactly when not).
  void OnEft();
  /// Numbers the scene's active portals that have none, in scene order, after the highest
  /// number given so far (101 for the first). Portals come to life unnumbered; the corner map
  /// numbers them as it builds, in the same order, and in a scene without one the first portal
  /// to step numbers them all.
  static void NumberPortals();

  void OnCreate() override;
  /// Each fixed step: the prompt, then the activation.
  void FixedUpdateFunc() override;
  /// Takes the prompt down.
  void Hide();
  /// The interact keys' action while the prompt is up: on the ground, the warp map.
  void Interact();
};
