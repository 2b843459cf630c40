// Death, the death fade and the drops of a dying character; the tutorial's way of never letting
// the player die.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/anime_event_receiver.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/state_controller.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_game_over.hpp"
#include "game/windows/ui_guide.hpp"

DropRolls CharacterEntity::dropRolls = DropRolls::Game();

namespace {

constexpr float kRegistryLeaveSec = 1;  // blasts and searches still meet the body this long
constexpr float kKillNp = 10;
constexpr float kKillHealShare = 0.03f;  // of the killer's missing HP, at least 1
constexpr float kSoulPower = 10;
constexpr float kTreasureLift = 2;
constexpr float kTreasureSide = 2;
constexpr float kTreasureStepSec = 0.5f;
constexpr int kGuideWarpStage = 7;  // past this tutorial step a death returns to the last checkpoint

bool IsTutorial() {
  const LevelSaveData* level = LevelSaveData::body.get();
  return level && level->sceneData && level->sceneData->name == "Level_0";
}

// The sprite of the first animation state machine's object, which the fade works on.
eng::SpriteView* FadeSprite(CharacterEntity& c) {
  if (!c.stateCtrl || c.stateCtrl->animator.empty()) return nullptr;
  eng::AnimStateMachine* machine = c.stateCtrl->animator.front().Get();
  return machine ? machine->sceneObject()->Get<eng::SpriteView>() : nullptr;
}

// The fade after the body has left the registry: each frame, once drawn, the alpha drops by the
// frame time; a monster's object goes once it is invisible, the player's stays.
eng::Routine Fade(eng::Ref<CharacterEntity> self) {
  CharacterEntity* c = self.Get();
  if (!c) co_return;
  eng::Ref<eng::SpriteView> view = FadeSprite(*c);
  if (!view) eng::LogError(c->sceneObject()->name + ": no sprite to fade on its death");
  eng::Color color = view ? view->color : eng::Color::White();
  while (color.a > 0) {
    co_await eng::EndOfFrame();
    if (!self.Get()) co_return;
    color.a -= eng::Clock::frameDelta;
    if (eng::SpriteView* v = view.Get()) v->color = color;
  }
  c = self.Get();
  // The routine runs on the object it removes, so the removal waits for the frame's commit.
  if (c && !c->isPlayer()) eng::DestroyLater(c->sceneObject());
}

}  // namespace

bool CharacterEntity::TutorialPoint(const std::string& path, eng::Vec3& out) {
  eng::SceneObject* rookie = eng::Scene::FindByName("Rookie_1");
  eng::Transform* point = rookie ? rookie->transform.Find(path) : nullptr;
  if (!point) {
    eng::LogError("Rookie_1/" + path + " is missing from the tutorial scene");
    return false;
  }
  out = point->position();
  return true;
}

void CharacterEntity::Death(CharacterEntity* killer) {
  if (hp() > 0 || isDeath) return;

  if (isPlayer() && IsTutorial()) {
    Heal(hpMax());
    eng::Vec3 point;
    if (UI_Guide::stageIndex > kGuideWarpStage) {
      // Past the door of the actors' passage a death returns to that door.
      eng::Vec3 passage;
      if (TutorialPoint("Event/RetrunPos_6", passage) && transform().position().x >= passage.x)
        Warp(passage, true);
      else if (TutorialPoint("Event/RetrunPos_5", point))
        Warp(point, true);
    } else if (killer) {
      const char* path = killer->eid == 4    ? "Event/RetrunPos_1"
                         : killer->eid == 15 ? "Event/RetrunPos_2"
                         : killer->eid == 16 ? "Event/RetrunPos_4"
                                             : nullptr;
      if (path && TutorialPoint(path, point)) Warp(point, true);
      // Over a copy: a heal may end up changing the registry.
      const std::vector<eng::Ref<CharacterEntity>> all = BattleManager::entityList;
      for (const auto& ref : all)
        if (CharacterEntity* c = ref.Get(); c && c != this) c->Heal(c->hpMax());
    } else if (TutorialPoint("Event/RetrunPos_3", point)) {
      Warp(point, true);
    }
    return;
  }

  if (killer && killer->isPlayer()) {
    if (LevelSaveData::body) LevelSaveData::body->AddDemonBlod(1);
    PlayerData::AddNP(kKillNp);
    killer->Heal(std::max(kKillHealShare * (killer->hpMax() - killer->hp()), 1.0f));
    TreasuresManager::RunTrigger(TreasuresData::TriggerType::KILL, nullptr, {this});
  }

  if (rigidbodyCtrl) rigidbodyCtrl->initState();
  if (eng::SceneObject* obj = sceneObject())
    if (auto* receiver = obj->GetInChildren<AnimeEventReceiver>(true))
      if (eng::Transform* weapon = receiver->sceneObject()->transform.Find("WeaponRoot"))
        weapon->sceneObject()->SetActive(false);
  PlayEffect(deathAduio, false, 1);
  // Buff effects go with their buffs once the buffs' effects are built.
  entityData->Buffs().clear();
  isRun = 0;
  unbalanceTime = 0;
  isDeath = true;
  if (aiCtrl) aiCtrl->ReleaseMarkers();
  DeathHide();
  DropItem();
  if (isPlayer()) UIManager::AddWindow<UI_GameOver>("UI_GameOver", UILayers::AFTER_LAYER, false);
}

void CharacterEntity::DeathHide() {
  SetState("Death");
  OnColliders(true);
  if (isFly)
    if (eng::Body* body = selfRigidbody.Get()) {
      body->freezePosition = false;
      body->freezeRotation = true;
    }
  // The second counts on the game clock, as every delayed action does.
  eng::Ref<CharacterEntity> self(this);
  GameManager::DelayAction(
      kRegistryLeaveSec,
      [self] {
        CharacterEntity* c = self.Get();
        if (!c) return;
        BattleManager::Remove(c, false);
        c->OnColliders(true);
        c->StartRoutine(Fade(self));
      },
      1, this);
}

void CharacterEntity::DropItem() {
  if (teamId == 0) return;
  auto row = entityData ? entityData->config() : nullptr;
  if (!row) {
    eng::LogError("EnemyData: no row for monster " + std::to_string(eid) + "; it drops nothing");
    return;
  }
  const DeathDrops drops = RollDeathDrops(*row, eid, dropRolls);
  const eng::Vec3 pos = transform().position();
  AssetManager::CreateSoul(drops.souls, pos, drops.isDelay, kSoulPower);
  if (drops.gold > 0) AssetManager::CreateCoin(drops.gold, pos, drops.isDelay, drops.nextCount);

  const int stage = LevelSaveData::body ? LevelSaveData::body->stage() : 0;
  const std::string scene = eng::Scenes::ActiveName();
  for (std::size_t i = 0; i < drops.treasureLevels.size(); ++i) {
    std::shared_ptr<TreasuresData> treasure = TreasuresManager::GetRandomItem(stage, drops.treasureLevels[i]);
    const float side = i == 0 ? -kTreasureSide : kTreasureSide;
    const eng::Vec3 from = pos + eng::Vec3{0, kTreasureLift, 0};
    eng::Vec3 place = from + eng::Vec3{side, 0, 0};
    for (const eng::RayHit& hit : eng::Physics::CastRayAll(from.xy(), {side > 0 ? 1.0f : -1.0f, 0}, kTreasureSide + 1))
      if (terrain_tags::WordsOf(hit.tag).ground) {
        place.x = pos.x;
        break;
      }
    // Like the coins and souls, a treasure due after a scene change is not dropped.
    GameManager::DelayAction(static_cast<float>(i) * kTreasureStepSec, [treasure, place, scene] {
      if (eng::Scenes::ActiveName() != scene) return;
      if (!TreasuresManager::CreateItem(treasure, place, true, false)) return;  // logged
      AudioManager::PlayEffect("金色装备掉落", false, 1);
    });
  }
}
