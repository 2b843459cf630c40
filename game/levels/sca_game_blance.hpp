#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class UiLabel;
}

/// The hub's difficulty statue. The player in its trigger gets the prompt (and the touch button
/// "Interactive"); interact on the ground with no window open enters selection: the camera looks
/// at the child "CameraPos" and zooms in to 1.5 over a quarter second, the player stands still,
/// and the left and right move keys step the slot's difficulty between 0 and the highest
/// unlocked level, shown on the world labels and by the arrows "SCA_GameBlance_Arrow/R_Arrow"
/// and "L_Arrow". Interact again leaves it; so does any window opening, which also gives the
/// camera and the player's control back. In the endless mode the statue's parent is hidden.
class SCA_GameBlance : public eng::Component {
 public:
  // Set on the template.
  eng::Ref<eng::UiLabel> titleText;
  eng::Ref<eng::UiLabel> descText;

  /// The prompt is up.
  bool isShow = false;
  /// Selection mode is on.
  bool isSelect = false;
  /// The zoom handed to the camera whenever it changes.
  float cameraZoom = 1;

  static constexpr float kSelectZoom = 1.5f;

  /// The labels: "Difficulty" and the level's mark, and the level's description.
  void UpView();
  /// Shows the prompt (its text says whether interact enters or leaves selection) and binds the
  /// interact keys.
  void initKey();
  /// Takes the prompt down and unbinds the keys.
  void Hide();
  /// The interact keys' action: enters or leaves selection.
  void Interact();

  void OnEnabled() override;
  void OnFrame() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  void OnDisabled() override;
  const std::vector<eng::Name>* TriggerTags() const override;

 private:
  void SetSelect(bool on, bool moveCamera);

  int playerColliders_ = 0;
  bool started_ = false;
  // The zoom the camera was last given (it starts at 1).
  float sentZoom_ = 1;
};
