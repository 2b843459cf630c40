/*
 * Drives the enemy bar in two steps: SetTarget stores the class-wide target and fills the bar,
 * then OnFrame feeds it that target's health.
 */
#include "game/windows/hud_services.hpp"

#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/ui/ui_state_slider.hpp"

void UI_TargetHP::SetTarget(CharacterEntity* t) {
  // A null `t` keeps the current target rather than clearing it.
  if (!t || target.Get() == t) return;
  target = t;
  UI_TargetHP* ui = instance();
  UI_StateSlider* bar = ui ? ui->hpBar.Get() : nullptr;
  if (!bar) return;
  UIProcessing::SetText(bar->sceneObject(), "Name", t->charName());
  bar->sceneObject()->SetActive(true);
  // The maximum is passed as the current value too, so the bar starts full and OnFrame brings it
  // to the real health.
  bar->update(t->hpMax(), t->hpMax(), true);
}

void UI_TargetHP::OnCreate() {
  if (UI_StateSlider* bar = hpBar.Get()) bar->sceneObject()->SetActive(false);
}

void UI_TargetHP::OnFrame() {
  UI_StateSlider* bar = hpBar.Get();
  if (!bar) return;
  const CharacterEntity* t = target.Get();
  if (t && t->sceneObject()->IsActiveInTree())
    bar->update(t->hpMax(), t->hp(), false);
  else if (bar->sceneObject()->IsActiveSelf())
    bar->sceneObject()->SetActive(false);
}
