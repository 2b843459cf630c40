#pragma once
#include <string>

#include "game/framework/mono_update_base.hpp"

/// The stage exit. Within `disRange` of the player the prompt shows under the player; interact
/// on the ground carries the player's buffs and battle stats into the level save and leaves
/// the stage: in the normal mode for `nextStageNmae` ("Level_4" goes to "Level_3"), in the
/// endless mode for the next layer in place, a reset area every tenth layer, or from a reset
/// area back to "Level_EndlessLoop". A scene change makes the exit inert (`isRun`) with the
/// player's control off; one the loader refuses (no such scene) gives control back.
class SCA_NextStage : public MonoUpdateBase<SCA_NextStage> {
 public:
  // Set on the template.
  /// Reach of the prompt in units.
  float disRange = 6;
  /// The scene the normal mode goes to.
  std::string nextStageNmae;

  /// The prompt is up.
  bool isShow = false;
  /// A scene change has been started.
  bool isRun = false;

  /// The scene the endless mode leaves for from `sceneName` at layer `layerCount`; empty when
  /// the next layer is built in place.
  static std::string EndlessTarget(const std::string& sceneName, int layerCount);
  /// The scene the normal mode leaves for when configured with `name`.
  static std::string NormalTarget(const std::string& name);

  void OnCreate() override;
  /// Each fixed step: the prompt.
  void FixedUpdateFunc() override;
  /// Takes the prompt down.
  void Hide();
  /// The interact keys' action while the prompt is up.
  void Interact();

 private:
  void Leave(const std::string& scene);
};
