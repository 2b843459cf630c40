#pragma once
#include <vector>

#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"
#include "game/levels/trigger_characters.hpp"

class CharacterEntity;

/// Needles that hurt the player's side by a share of the maximum health growing with the
/// difficulty, push the character away and then spare it a second. All needle traps share one
/// short cooldown, counted down by the game manager each frame.
class Traps_Needling : public MonoUpdateBase<Traps_Needling> {
 public:
  static constexpr float kHpShare = 0.15f;
  static constexpr float kCooldown = 0.75f;  // seconds, shared by every trap
  static constexpr float kGrace = 1;         // seconds a hit character is spared
  static constexpr float kSweep = 0.1f;      // seconds between sweeps over those inside

  /// Knockback power.
  float hitDis = 0.5f;
  /// Hurts only characters standing on the ground.
  bool isGround = false;
  /// Characters hit within the last second.
  std::vector<eng::Ref<CharacterEntity>> hitList;
  /// Time gathered toward the next sweep.
  float hitTime = 0;
  /// While above 0 no trap hits.
  static inline float hitCdTime = 0;  // seconds

  /// The damage multiplier of difficulty level `b`: 1, 1.25, 1.5, 2, 2.5, 3 for 0 to 5.
  static float Multiplier(int b);
  /// The knockback direction (character convention: 0 down, 90 left, 270 right) for a trap at
  /// `trap` and a character at `who`.
  static float PushDirection(eng::Vec3 trap, eng::Vec3 who);
  /// One attempt to hurt `entity`.
  void Hit(CharacterEntity* entity);
  /// The characters inside the trap's trigger.
  const TriggerCharacters& inList() const { return inList_; }

  void OnCreate() override;
  void UpdateFunc() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override { return TriggerCharacters::Tags(); }
  void OnDisabled() override;

 private:
  TriggerCharacters inList_;
};
