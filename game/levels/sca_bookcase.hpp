#pragma once
#include <vector>

#include "engine/core/component.hpp"

/// The hub's bookcase: the player in its trigger gets the prompt (and the touch button
/// "Interactive"), and interact on the ground with no window open opens the story history.
/// While the player stays, the prompt comes back once the window has closed.
class SCA_Bookcase : public eng::Component {
 public:
  /// The prompt is up.
  bool isShow = false;

  /// Shows the prompt and binds the interact keys.
  void initKey();
  /// Takes the prompt down and unbinds the keys.
  void Hide();
  /// The interact keys' action.
  void Interact();

  void OnFrame() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  void OnDisabled() override;
  const std::vector<eng::Name>* TriggerTags() const override;

 private:
  int playerColliders_ = 0;
};
