/*
 * Polls two keys, F4 before F5, so when both go down in one frame only F4 acts. The prompt's
 * visibility is not pushed: a callback reads the flag.
 */
#include "game/devtools/hud_demo_keys.hpp"

#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_input.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "game/windows/ui_tips_text.hpp"

namespace {

CharacterEntity* FirstMonster() {
  for (const auto& ref : BattleManager::entityList)
    if (CharacterEntity* c = ref.Get(); c && !c->isPlayer() && !c->isDeath) return c;
  return nullptr;
}

}  // namespace

void HudDemoKeys::OnFrame() {
  if (eng::Keys::IsDown(eng::KeyCode::F4)) {
    // The flag flips even when no monster or tip window exists, so the next press only clears it.
    prompt = !prompt;
    CharacterEntity* monster = FirstMonster();
    UI_TipBtns* tips = UI_TipBtns::instance();
    if (prompt && monster && tips) {
      // The callback can outlive this component, so it checks the handle before reading `prompt`;
      // a destroyed component hides the prompt.
      const eng::Ref<HudDemoKeys> self(this);
      tips->Show(
          CFG_Text::GetText(10003), monster->sceneObject(), {0, -0.5f, 0}, GameInput::interactKey(),
          [self](UIHelper::ShowData& d) { d.isShow = self.IsAlive() && self->prompt; }, "50");
    }
  } else if (eng::Keys::IsDown(eng::KeyCode::F5)) {
    if (UI_TipsText* text = UI_TipsText::instance()) text->Show(CFG_Text::GetText(50007), true, nullptr);
  }
}
