/*
 * Draws the worn gear in the HUD slots and keeps the cooldowns and the MP recharge moving. Each
 * fixed step compares the worn treasures with those last drawn, redraws on a difference, then
 * updates both cooldowns, the shuriken count and the recharge line. The last drawn values are kept
 * between steps, so unchanged text is left alone. Without a player entity the step stops after the
 * cooldowns.
 */
#include "game/windows/ui_treasures_skill.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

constexpr const char* kItemIcons = "Image/Icon/Items/";

eng::SceneObject* Up(eng::UiImage* img, int levels) {
  if (!img) return nullptr;
  eng::Transform* t = &img->sceneObject()->transform;
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t ? t->sceneObject() : nullptr;
}

void SetRank(eng::SceneObject* holder, int lv) {
  if (holder) UIProcessing::SetSpirit(holder, "Rank", "Image/Icon/Rank/Rank" + std::to_string(lv));
}

// Compares owners, not addresses, so a new treasure placed at a freed one's address still counts
// as different. Two empties match, while a treasure destroyed since it was drawn differs from
// null, which makes the slots redraw.
bool Same(const std::weak_ptr<TreasuresData>& a, const std::shared_ptr<TreasuresData>& b) {
  return !a.owner_before(b) && !b.owner_before(a) && (a.expired() == !b);
}

}  // namespace

void UI_TreasuresSkill::OnCreate() { OnFixedUpdateFunc(true); }

void UI_TreasuresSkill::OnEnabled() {
  MonoUpdateBase::OnEnabled();
  UpView();
}

void UI_TreasuresSkill::UpView() {
  // Treasure indices differ from UpCD's skill indices: ninjutsu is treasure 2 but skill 1, and
  // shuriken is treasure 1.
  const auto w = TreasuresManager::GetTreasuresData(0);
  const auto n = TreasuresManager::GetTreasuresData(2);
  const auto s = TreasuresManager::GetTreasuresData(1);
  // Kept as weak references, so the HUD does not hold a removed treasure alive.
  shownWeapon = w;
  shownNinjutsu = n;
  shownShuriken = s;
  // With nothing worn, fresh weak references already match null, so the comparison alone could not
  // tell that nothing has been drawn yet.
  viewed = true;
  if (eng::SceneObject* slot = Up(waeponImage.Get(), 2)) slot->SetActive(w != nullptr);
  if (eng::SceneObject* slot = Up(ninjutsuImage.Get(), 2)) slot->SetActive(n != nullptr);
  if (w) {
    eng::SceneObject* holder = Up(waeponImage.Get(), 1);
    SetRank(holder, w->lv);
    const auto row = w->data();
    // The weapon slot shows its skill's icon, while the other two show the treasure's own.
    const auto skill = row ? Configs::treasuresSkill.Item(row->skill) : nullptr;
    if (holder && skill) UIProcessing::SetSpirit(holder, "Icon", kItemIcons + skill->icon);
  }
  if (n) {
    eng::SceneObject* holder = Up(ninjutsuImage.Get(), 1);
    SetRank(holder, n->lv);
    const auto row = n->data();
    if (holder && row) UIProcessing::SetSpirit(holder, "Icon", kItemIcons + row->icon);
  }
  // This slot is not hidden when empty: it falls back to the Shuriken_0 icon.
  if (eng::SceneObject* holder = Up(shurikenLine.Get(), 1)) {
    const auto row = s ? s->data() : nullptr;
    UIProcessing::SetSpirit(holder, "Icon", row ? kItemIcons + row->icon : std::string(kItemIcons) + "Shuriken_0");
  }
}

void UI_TreasuresSkill::FixedUpdateFunc() {
  // Gear changes reach the slots here as well as through the treasure manager's refresh.
  if (!viewed || !Same(shownWeapon, TreasuresManager::GetTreasuresData(0)) ||
      !Same(shownNinjutsu, TreasuresManager::GetTreasuresData(2)) ||
      !Same(shownShuriken, TreasuresManager::GetTreasuresData(1)))
    UpView();
  UpCD(0);
  UpCD(1);
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  if (!player) return;
  // Written when the stock or its size changes, so a steady step builds no text.
  const float mp = player->mp(), mpMax = player->mpMax();
  if (eng::UiLabel* label = shurikenNumText.Get();
      label && (mp != shownMp || mpMax != shownMpMax || label->text().empty())) {
    shownMp = mp;
    shownMpMax = mpMax;
    mpText_.assign("<size=45>").append(eng::FormatFixed(mp, 0)).append("</size>/").append(eng::FormatFixed(mpMax, 0));
    label->SetText(mpText_);
  }

  eng::UiImage* line = shurikenLine.Get();
  if (player->mpPct() >= 1) {
    // Time gathered towards a point is dropped at full MP, so the wait after the next spend starts
    // from zero.
    oneSec = 0;
    if (line) line->SetFillAmount(1);
    return;
  }
  oneSec += eng::Clock::fixedDelta;
  const float charge = player->bulletData ? player->bulletData->useChargeTime() : 0;
  // A recharge time of 0 would divide by zero: such a stock refills every step.
  const float f = charge > 0 ? oneSec / charge : 1;
  if (line) line->SetFillAmount(f);
  // With a charge time of 2, oneSec at 1.5 fills the line to 0.75; at 2 one point is added and any
  // excess time is dropped.
  if (f >= 1) {
    oneSec = 0;
    player->HealMP(1);
  }
}

void UI_TreasuresSkill::UpCD(int index) {
  auto& skills = PlayerData::skillDic();
  if (!skills.ContainsKey(index)) return;
  const std::shared_ptr<SkillBase>& skill = skills[index];
  if (!skill) return;
  eng::UiLabel* label = (index == 0 ? waeponCDText : ninjutsuCDText).Get();
  eng::UiImage* overlay = (index == 0 ? waeponImage : ninjutsuImage).Get();
  // Texts are written when what they show changes, so a steady step builds none.
  if (index == 1)
    if (eng::UiLabel* cost = costText.Get(); cost && skill->mpCost() != shownCost) {
      shownCost = skill->mpCost();
      cost->SetText(eng::FormatFixed(shownCost, 0));
    }
  if (skill->nowCD > 0) {
    if (label) {
      // Rounds to the tenth that the label shows: 2.34 gives 23 and 2.31 on a later step gives 23
      // again, so no text is written.
      const long tenths = std::lround(skill->nowCD * 10);
      if (tenths != shownTenths[index]) {
        shownTenths[index] = tenths;
        label->SetText(eng::FormatFixed(skill->nowCD, 1));
      }
      label->sceneObject()->SetActive(true);
    }
    const float cd = skill->cd();
    // The overlay shows the share still to wait: 1.5 left of 6 fills 0.25.
    if (overlay) overlay->SetFillAmount(cd > 0 ? skill->nowCD / cd : 0);
  } else {
    if (label) label->sceneObject()->SetActive(false);
    if (overlay) overlay->SetFillAmount(0);
  }
}
