#include "game/windows/ui_story_text.hpp"

#include "engine/core/log.hpp"

UI_StoryText* UI_StoryText::Open(TreasuresEntity*) {
  if (!isToldMissing) eng::Log("UI_StoryText: the story pages are not built yet; the paper stays where it lies");
  isToldMissing = true;
  return nullptr;
}
