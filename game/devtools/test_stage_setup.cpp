#include "game/devtools/test_stage_setup.hpp"

#include <string>
#include <utility>

#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/save/level_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"

bool eng::FieldCodec<TestStageSpawn>::Read(const Json& j, TestStageSpawn& out, FieldLoadContext& ctx) {
  if (!j.is_object() || !j.contains("template") || !j["template"].is_string()) return false;
  out.templatePath = j["template"].get<std::string>();
  if (j.contains("team")) {
    if (!j["team"].is_string()) return false;
    out.team = j["team"].get<std::string>();
  }
  if (j.contains("position") && !FieldCodec<Vec3>::Read(j["position"], out.position, ctx)) return false;
  return true;
}

void TestStageSetup::OnCreate() {
  auto& level = LevelSaveData::body;
  if (!level) level = std::make_shared<LevelSaveData>();
  level->nowScenenName = sceneName;
  if (auto found = Configs::scenes.Item(sceneName)) {
    level->sceneData = found;
    return;
  }
  auto row = std::make_shared<CFGName::Scenes>();
  row->name = sceneName;
  row->lv = 1;
  row->bgm = "试炼之地";
  level->sceneData = row;
}

void TestStageSetup::OnFirstFrame() {
  for (const TestStageSpawn& s : spawns) {
    eng::SceneObject* team = eng::Scene::FindByName(s.team);
    if (!team) {
      eng::LogError("TestStageSetup: no team object \"" + s.team + "\" for \"" + s.templatePath + "\"");
      continue;
    }
    eng::SceneObject* obj = eng::Templates::Spawn(s.templatePath, team);
    if (!obj) {
      eng::LogError("TestStageSetup: cannot spawn \"" + s.templatePath + "\"");
      continue;
    }
    obj->transform.SetPosition(s.position);
  }
  SetUp();
}

void TestStageSetup::SetUp() {
  std::vector<CharacterEntity*> characters;
  for (const auto& root : eng::Scene::Active().roots()) {
    if (root->IsDestroyed() || root->name.rfind("Team", 0) != 0) continue;
    for (const auto& child : root->children())
      if (!child->IsDestroyed())
        if (auto* c = child->Get<CharacterEntity>()) characters.push_back(c);
  }

  if (!PlayerController::instance()) eng::LogError("TestStageSetup: no character carries a PlayerController");

  // The run starts as on a first stage: equipment first, then the player's run data.
  auto& equipped = TreasuresManager::treasureDic();
  equipped.Clear();
  for (auto [slot, id] : {std::pair{0, mujutsuTreasure}, std::pair{2, ninjutsuTreasure}}) {
    if (id <= 0) continue;
    auto treasure = std::make_shared<TreasuresData>(id, 0);
    if (treasure->data())
      equipped.Set(slot, treasure);
    else
      eng::LogError("TestStageSetup: no Treasures row for treasure " + std::to_string(id) + "; slot " +
                    std::to_string(slot) + " stays empty");
  }
  PlayerData::init();
  PlayerData::UpSkillData();

  BattleManager::entityList.clear();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    characters[i]->initChar(false, static_cast<int>(i));
    BattleManager::entityList.emplace_back(characters[i]);
  }
  setUpCount = static_cast<int>(characters.size());
  // As the battle set-up does once a stage is ready: bounds from the room, follow the player.
  if (CameraController* cam = CameraController::instance()) cam->initCamera();
}
