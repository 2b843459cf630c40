/*
 * Shows a story page for a paper and ties its reward to a successful lookup. Open adds the window
 * and then calls init with the paper, which looks the story row up first and only afterwards sets
 * the flag, stops the clock and creates the souls, so a failed lookup grants neither flag nor
 * souls. Destroy is the counterpart that sets the clock running again.
 */
#include "game/windows/ui_story_text.hpp"

#include <cmath>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_tips.hpp"

namespace {

constexpr float kSoulSpread = 10;
// The page's width in units of a 1080-high screen; narrower screens scale it down to fit.
constexpr float kContentWidth = 980;

}  // namespace

UI_StoryText* UI_StoryText::Open(TreasuresEntity* paper) {
  auto* page = UIManager::AddWindow<UI_StoryText>("UI_StoryText", UILayers::WINDOW_LAYER, true);
  if (!page) return nullptr;
  // On false, init has already closed the page, so it must not be handed out.
  return page->init(paper) ? page : nullptr;
}

void UI_StoryText::init() {
  WindowBase::init();
  const float fit = UI_ItemTips::ScreenFit(kContentWidth);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
}

bool UI_StoryText::init(TreasuresEntity* treasuresEntity) {
  nowPage = 0;
  const int id = LevelManager::StoryRowId();
  auto row = Configs::story.Lookup(std::to_string(id));
  if (!row) {
    eng::LogError("UI_StoryText: no story page " + std::to_string(id) + " (" + row.Error() +
                  "); the paper grants nothing");
    Destroy();
    return false;
  }
  const CFGName::Story& story = *row.Value();
  FlagSaveData::SetFlag(story.flagName, 1);
  const std::string text = CFG_Text::GetText(story.strID);
  for (const eng::Ref<eng::UiLabel>& label : mainText)
    if (eng::UiLabel* l = label.Get()) l->SetText(text);
  UIProcessing::SetText(sceneObject(), "Title", CFG_Text::GetText(story.nameID));
  eng::Clock::timeScale = 0;
  const int difficulty = UserSaveData::body ? UserSaveData::body->gameBalance() : 0;
  // Difficulty 0 gives 20 souls and difficulty 3 gives 3 x 5 + 20 = 35; without a user save the
  // difficulty counts as 0.
  const int souls = static_cast<int>(std::ceil(static_cast<float>(difficulty) * 5 + 20));
  const eng::Vec3 at = treasuresEntity ? treasuresEntity->transform().position() : eng::Vec3{};
  AssetManager::CreateSoul(souls, at, true, kSoulSpread);
  eng::Log("UI_StoryText: page " + std::to_string(id) + " read, " + std::to_string(souls) + " souls");
  return true;
}

void UI_StoryText::Destroy() {
  if (isShow) eng::Log("UI_StoryText: closed; the clock runs");
  // Runs on the closing after a failed lookup too, and sets 1 rather than restoring an earlier
  // scale.
  eng::Clock::timeScale = 1;
  WindowBase::Destroy();
}
