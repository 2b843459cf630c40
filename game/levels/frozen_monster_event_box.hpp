#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/levels/trigger_characters.hpp"

class CharacterEntity;

/// Sits on a frozen monster: while the player is in its trigger it offers to break the ice,
/// which works once the level's demon-blood gauge is full.
class FrozenMonsterEventBox : public eng::Component {
 public:
  static constexpr int kPromptText = 10001;
  static constexpr int kTooWeakText = 10002;
  static constexpr float kFullGauge = 100;

  /// The frozen monster this box belongs to.
  eng::Ref<CharacterEntity> self;
  /// The prompt is up.
  bool isShow = false;

  /// Binds the box to its monster and takes any prompt down.
  void init(CharacterEntity* _self);
  /// Takes the prompt down: the touch button, `isShow` and the interact keys.
  void Hide();
  /// The interact action: frees the monster at a full gauge, else shakes the gauge and says so.
  void Interact();

  void OnFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override { return TriggerCharacters::Tags(); }

 private:
  TriggerCharacters inside_;
};
