#pragma once
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class UiImage;
class UiLabel;
}  // namespace eng
class TreasuresData;

/// The HUD's weapon, ninjutsu and shuriken slots: skill cooldowns, the ninjutsu cost and the
/// shuriken count. Its fixed step also recharges the player's MP (the shuriken stock), one point
/// per recharge time while MP is below full.
class UI_TreasuresSkill : public MonoUpdateBase<UI_TreasuresSkill> {
 public:
  eng::Ref<eng::UiLabel> waeponCDText, ninjutsuCDText, costText, shurikenNumText;
  /// Cooldown overlays; their grandparents are the slots, their parents hold "Rank" and "Icon".
  eng::Ref<eng::UiImage> waeponImage, ninjutsuImage;
  /// The recharge progress; its parent holds "Icon".
  eng::Ref<eng::UiImage> shurikenLine;
  /// Recharge time gathered below full MP.
  float oneSec = 0;

  void OnCreate() override;
  void OnEnabled() override;
  void FixedUpdateFunc() override;
  /// Slot visibility, rank frames and icons of the worn weapon, ninjutsu and shuriken.
  void UpView();
  /// One skill slot's cooldown: 0 the weapon's, 1 the ninjutsu's.
  void UpCD(int index);

 private:
  // The treasures the slots show, so a change of gear refreshes them.
  std::weak_ptr<TreasuresData> shownWeapon, shownNinjutsu, shownShuriken;
  bool viewed = false;
  float shownMp = -1, shownMpMax = -1, shownCost = -1;
  long shownTenths[2] = {-1, -1};
  std::string mpText_;  // the stock's text, written over as it recharges
};
