#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/instance_base.hpp"

class CharacterEntity;
class UI_StateSlider;

/// The HUD's enemy bar: the health and name of the last enemy the damage pipeline reported. The
/// target is class-wide and outlives scenes; the bar follows it while its object is active and
/// hides once it is not (a dead monster fading out), until the next enemy is hit.
class UI_TargetHP : public InstanceBase<UI_TargetHP> {
 public:
  static inline eng::Ref<CharacterEntity> target;
  /// The bar; its child "Name" is the name label.
  eng::Ref<UI_StateSlider> hpBar;

  /// Makes `t` the shown target: its name and a full bar at once. Nothing when `t` is already
  /// the target, so repeated hits leave the bar easing.
  static void SetTarget(CharacterEntity* t);

  /// The bar starts hidden.
  void OnCreate() override;
  /// Eases the bar toward the target's health, or hides it once the target is gone.
  void OnFrame() override;
};
