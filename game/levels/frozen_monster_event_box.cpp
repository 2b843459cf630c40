/*
 * Offers the ice-breaking prompt while the player touches a frozen monster's box, and carries it
 * out on the interact key. Entering arms the prompt; leaving, disabling, destruction or a monster
 * no longer frozen takes it down, with isShow recording whether this box holds it. init has to
 * bind the monster first, since entering arms nothing without one.
 */
#include "game/levels/frozen_monster_event_box.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/cfg_text.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/windows/ui_player_state.hpp"
#include "game/windows/ui_tips_text.hpp"

void FrozenMonsterEventBox::init(CharacterEntity* _self) {
  // Hide runs before the flag is reset: Disarm does nothing once isShow is false, so the other
  // order would leave the interact keys bound.
  Hide();
  self = _self;
  isShow = false;
}

void FrozenMonsterEventBox::Hide() { InteractPrompt::Disarm(isShow); }

void FrozenMonsterEventBox::OnFrame() {
  // A monster freed some other way, or killed, leaves no prompt behind.
  const CharacterEntity* monster = self.Get();
  if (isShow && (!monster || monster->isDeath || !monster->isFrozen)) Hide();
}

void FrozenMonsterEventBox::OnDisabled() {
  inside_.Clear();
  Hide();
}

void FrozenMonsterEventBox::OnDestroyed() { Hide(); }

void FrozenMonsterEventBox::OnTriggerBegin(eng::Collider& other) {
  const CharacterEntity* c = inside_.Enter(other);
  if (!c || !c->isPlayer() || isShow) return;
  const CharacterEntity* monster = self.Get();
  if (!monster || monster->isDeath || !monster->isFrozen) return;
  // The check holds a Ref, so the prompt reads as not shown once the box is gone.
  eng::Ref<FrozenMonsterEventBox> box(this);
  InteractPrompt::Arm(
      isShow, [box] { return box.Get() && box.Get()->isShow; }, kPromptText, sceneObject(), {},
      GameAction::Bind<&FrozenMonsterEventBox::Interact>(this), true, "FF0000");
}

void FrozenMonsterEventBox::OnTriggerEnd(eng::Collider& other) {
  const CharacterEntity* c = inside_.Exit(other);
  if (c && c->isPlayer()) Hide();
}

void FrozenMonsterEventBox::Interact() {
  CharacterEntity* monster = self.Get();
  if (!monster || monster->isDeath) {
    Hide();
    return;
  }
  auto& level = LevelSaveData::body;
  // A missing level body counts as a gauge that is not full. A full gauge is spent entirely, not
  // reduced by kFullGauge.
  if (level && level->demonBlod >= kFullGauge) {
    eng::Log("FrozenMonsterEventBox: \"" + monster->sceneObject()->name + "\" is freed");
    // Freeing sends this box back to the pool, which takes the prompt down with it.
    monster->UnFrozen();
    Hide();
    level->demonBlod = 0;
    return;
  }
  eng::Log("FrozenMonsterEventBox: the demon-blood gauge is not full");
  // Each link up to the bar's parent may be missing; then only the shake is skipped and the tip
  // below still appears.
  if (const UI_PlayerState* panel = eng::Scene::FindFirst<UI_PlayerState>())
    if (const eng::UiImage* bar = panel->demonBlodImage.Get())
      if (eng::SceneObject* parent = bar->sceneObject()->parent())
        UIHelper::Shake::Add(parent, 0.3f, {-10, -5}, {10, 5});
  if (UI_TipsText* tips = UI_TipsText::instance()) tips->Show(CFG_Text::GetText(kTooWeakText));
}
