#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/input/key_code.hpp"
#include "game/framework/instance_base.hpp"
#include "game/ui/ui_helper.hpp"

namespace eng {
class SceneObject;
}

/// The interaction prompt of the HUD: one label (and an optional price) kept over a world object
/// while the player may use it (pickups, chests, portals, NPCs, the statue...). One per scene; a
/// new Show replaces what the previous caller showed. When the scene has none, `instance()`
/// makes one from the template "UI_TipBtns". A text longer than the plate widens it.
class UI_TipBtns : public InstanceBase<UI_TipBtns> {
 public:
  /// The prompt; its children "Text" (the label) and "Price" (the price label).
  eng::Ref<eng::SceneObject> root;
  /// Template values the prompt itself does not use.
  std::vector<eng::Color> colors;
  eng::Ref<eng::SceneObject> target;
  eng::Vec3 offset;

  /// Shows `str` over `target` + `offset` (world units), kept there each frame while the target
  /// lives and `isAction` leaves the binding's `isShow` true; when the binding ends the prompt
  /// hides. A new Show replaces the prompt's earlier binding. `key` (the caller's interact
  /// binding) is not used. "Price" shows "(" + `price` when `price` is not empty.
  void Show(const std::string& str, eng::SceneObject* target, eng::Vec3 offset, const std::vector<eng::KeyCode>& key,
            std::function<void(UIHelper::ShowData&)> isAction, const std::string& price);
  /// Hides the prompt.
  void Hide();
  /// The prompt is showing (active in the scene).
  bool isShow() const;

  /// Makes the prompt from its template when the scene has none.
  bool init() override;
  /// The prompt starts hidden.
  void OnCreate() override;

 private:
  /// Widens the plate for a text longer than the template's plate holds; never narrower.
  void FitPlate(eng::SceneObject& r);
  static constexpr float kTextPadding = 24;
  float plateWidth_ = 0;  // the template's, taken at the first Show
};
