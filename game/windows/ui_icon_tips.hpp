#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/framework/instance_base.hpp"

namespace eng {
class SceneObject;
class UiImage;
}  // namespace eng

/// The HUD's row of state icons: the player's buffs (children named by buff id), the revival
/// markers "Revive_1" and "Revive_2" and the dash-slash cooldown "DashIISen". The static calls do
/// nothing while the scene has no HUD.
class UI_IconTips : public InstanceBase<UI_IconTips> {
 public:
  /// The dash-slash cooldown's fill.
  eng::Ref<eng::UiImage> iisenCD;

  void OnCreate() override;
  void OnFrame() override;

  /// Revival markers by the player's revivals left, then the buffs.
  static void UpRevive();
  /// Shows the icon of each buff on the player; the stack count of buff 1000002.
  static void UpBuff();
  /// Shows the icon named `str`; the other arguments are not used.
  static void Show(const std::string& str, eng::SceneObject* target, eng::Vec3 offset, bool isAction);

  /// The icon `name` is shown (false without a HUD).
  static bool IsShown(const std::string& name);
};
