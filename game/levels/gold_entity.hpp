#pragma once
#include "engine/core/handle.hpp"
#include "engine/physics/body.hpp"
#include "engine/render/sprite_view.hpp"
#include "game/framework/mono_update_base.hpp"

/// A gold or soul pickup on the pooled carrier "CoinBase" (a body, a solid collider that lets it
/// land and a trigger). Thrown by physics, it settles, then flies to the player and pays into
/// the wallet when it arrives. Thrown (physics on) → settled (speed at most 0.1) → flying
/// (physics off, drawn above the scenery) → collected (back to the pool). Pickups are not saved.
class GoldEntity : public MonoUpdateBase<GoldEntity> {
 public:
  /// The carrier's body (template value; the body on the object when unset).
  eng::Ref<eng::Body> rigidbody2D;
  /// 1 to 4: a coin worth 10^(type - 1) gold; 10: one soul.
  int type = 0;
  /// Seconds spent flying to the player; also the interpolation factor.
  float moveTime = 0;
  /// The coin visual's renderer (coins only).
  eng::Ref<eng::SpriteView> renderer;

  /// Prepares the carrier as kind `_type`: the visual of an earlier use goes back to the pool, the
  /// kind's look ("Coin_" + type or "Soul_1") is attached, and the carrier is thrown with a random
  /// impulse of power `pow` (x in [-pow, pow], then y in [pow / 2, pow]). The drop sound plays only
  /// when there is no living player. `_type` must be 1 to 4 or 10.
  void init(int _type, float pow);
  /// Per frame, while a living player exists: once settled, closes in on a point 0.75 above the
  /// player, faster and faster, and pays within 1 unit of it.
  void UpdateFunc() override;

  /// Registers the per-frame work.
  void OnCreate() override;
  /// A coin touching "Ground" plays its bounce.
  void OnTriggerBegin(eng::Collider& other) override;

  /// Gold or souls this pickup pays.
  int Value() const;
};
