#include "game/levels/event_story_trige.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/trigger_characters.hpp"

void Event_StoryTrige::OnCreate() {
  if (!FlagSaveData::GetFlag(flagNeed)) sceneObject()->SetActive(false);
}

void Event_StoryTrige::OnTriggerBegin(eng::Collider& other) {
  const CharacterEntity* player = InteractPrompt::Player();
  if (!player || TriggerCharacters::Owner(other) != player || flagName.empty()) return;
  if (FlagSaveData::GetFlag(flagName)) return;
  FlagSaveData::SetFlag(flagName, 1);
  eng::Log("Event_StoryTrige: \"" + flagName + "\" is set");
}

const std::vector<eng::Name>* Event_StoryTrige::TriggerTags() const { return TriggerCharacters::Tags(); }
