#pragma once
#include <vector>

#include "engine/core/component.hpp"

/// A grail: the player in its trigger gets the prompt (and the touch button "Interactive"), and
/// interact on the ground with no window open opens the fusion-bag window (`isEquip`) or the
/// fusion window. While the player stays, the prompt comes back once the window has closed.
class SCA_Grail : public eng::Component {
 public:
  // Set in the scene.
  /// The fusion-bag grail of the hub; false: the fusion grail at the end of a cycle.
  bool isEquip = false;

  /// The prompt is up.
  bool isShow = false;

  /// Shows the prompt and binds the interact keys.
  void initKey();
  /// Takes the prompt down and unbinds the keys.
  void Hide();
  /// The interact keys' action.
  void Interact();

  /// Re-arming: while the prompt is meant to be up, no window is open and the interact keys
  /// lost their action (a window took them), the prompt is armed again.
  void OnFrame() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  void OnDisabled() override;
  const std::vector<eng::Name>* TriggerTags() const override;

 private:
  int playerColliders_ = 0;
};
