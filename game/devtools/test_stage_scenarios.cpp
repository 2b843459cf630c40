#include "game/devtools/test_stage_scenarios.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/render/tile_map_view.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_icon_tips.hpp"

namespace {

constexpr float kFloorY = -4;  // the test stage's floor top
constexpr float kPlayerX = -5;
constexpr int kWallCell = -9;  // the wall pillar's cell column, 3 units behind the player
// Training slimes: they never fight back, so a run shows the player's moves alone.
constexpr const char* kSlime = "Prefabs/Characters/Enemy_SlimeTraining";
constexpr int kFaceRight = 270;
// The scenarios' slimes are sturdy, so a cut shows its damage and its stun rather than a death.
constexpr float kDummyHp = 1000;

std::string Fixed(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  return text;
}

// Where monsters go: the parent of the first registered monster, else the stage's "Team2".
eng::SceneObject* MonsterTeam() {
  for (const auto& ref : BattleManager::entityList)
    if (CharacterEntity* c = ref.Get(); c && !c->isPlayer() && c->sceneObject()->parent())
      return c->sceneObject()->parent();
  return eng::Scene::FindByName("Team2");
}

CharacterEntity* Spawn(eng::SceneObject* team, eng::Vec3 pos) {
  eng::SceneObject* obj = team ? eng::Templates::Spawn(kSlime, team) : nullptr;
  CharacterEntity* c = obj ? obj->Get<CharacterEntity>() : nullptr;
  if (!c) {
    eng::LogError(std::string("TestStageScenarios: cannot spawn \"") + kSlime + "\"");
    return nullptr;
  }
  obj->transform.SetPosition(pos);
  c->teamId = 1;  // the battle manager files a character under its team's folder
  BattleManager::AddChar(c, false);
  for (Datas* d : {&c->entityData->charData, &c->entityData->battleDatas}) d->hp = d->hpMax = kDummyHp;
  return c;
}

// A column of terrain `height` cells high whose top is `top`, in the cell column starting at
// `x`, tagged `tag` ("Ground" draws as stone, "Wall" as brick).
void Block(const std::string& tag, int x, int top, int height) {
  eng::SceneObject* o = eng::SceneObject::Create("Scenario" + tag);
  o->tag = tag;
  auto* map = o->Add<eng::TileMap>();
  map->origin = {x, top - height};
  map->rows.assign(static_cast<std::size_t>(height), "#");
  map->palette.entries = {{'#', tag == "Wall" ? 1 : 3}};
  auto* view = o->Add<eng::TileMapView>();
  view->sheet = eng::Assets::Load<eng::Sprite>("Image/Stage/Tiles");
  view->tilePixels = 16;
  view->sortingOrder = -10;
  o->Add<eng::TileMapCollider>();
}

}  // namespace

void TestStageScenarios::OnFrame() {
  for (int key = 6; key <= 10; ++key)
    if (eng::Keys::IsDown(static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::F1) + key - 1))) LayOut(key);
}

void TestStageScenarios::LayOut(int key) {
  if (key < 6 || key > 10) return;
  PlayerController* controller = PlayerController::instance();
  CharacterEntity* player = controller ? controller->entity.Get() : nullptr;
  if (!player) {
    eng::LogError("TestStageScenarios: no player to lay a scenario out around");
    return;
  }
  eng::SceneObject* team = MonsterTeam();
  for (const auto& ref : BattleManager::entityList)
    if (CharacterEntity* c = ref.Get(); c && !c->isPlayer()) BattleManager::Remove(c, true);

  player->transform().SetPosition({kPlayerX, kFloorY, 0});
  player->Rotation(kFaceRight, true);
  if (player->rigidbodyCtrl) player->rigidbodyCtrl->initState();

  switch (key) {
    case 6:
      // The double-jump strikes, ready, as a worn treasure would carry them.
      for (int id : {5037, 5038}) {
        auto& list = TreasuresManager::hitActList();
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& h) { return h && h->id == id; });
        if (it == list.end())
          list.Add(std::make_shared<HitActionData>(id, 0, std::weak_ptr<TreasuresData>{}));
        else
          (*it)->cd = 0;
      }
      Spawn(team, {kPlayerX + 1, kFloorY, 0});
      break;
    case 7:
      // The stage's pillar stands here; the block keeps the wall whatever the room looks like.
      Block("Wall", kWallCell, static_cast<int>(kFloorY) + 4, 4);
      Spawn(team, {kPlayerX + 3, kFloorY, 0});
      break;
    case 8:
      if (CharacterEntity* first = Spawn(team, {kPlayerX + 3, kFloorY, 0})) first->UnBalance();
      Spawn(team, {kPlayerX + 4.5f, kFloorY, 0});
      break;
    case 9:
      TalentTreeSaveData::body->talentDic.Set(207, 3);  // the dash-slash, 4 s cooldown
      Spawn(team, {kPlayerX + 3, kFloorY, 0});
      break;
    case 10:
      Block("Ground", -3, static_cast<int>(kFloorY) + 2, 1);
      Block("Ground", -7, static_cast<int>(kFloorY) + 4, 1);
      Spawn(team, {-2.5f, kFloorY + 2, 0});
      Spawn(team, {-6.5f, kFloorY + 4, 0});
      break;
    default: break;
  }
  eng::Log("trace: scenario F" + std::to_string(key));
}

void PlayerStateTrace::OnFixedStep() {
  ++step_;
  // Built only for a line that is written: most steps write none.
  const auto at = [this] { return "trace: " + std::to_string(step_) + " "; };
  PlayerController* controller = PlayerController::instance();
  if (CharacterEntity* p = controller ? controller->entity.Get() : nullptr; p && p->state() != state_) {
    state_ = p->state();
    const eng::Vec3 pos = p->transform().position();
    eng::Log(at() + state_ + " at (" + Fixed(pos.x) + ", " + Fixed(pos.y) + ")");
  }
  // Characters gone from the registry are forgotten; new ones start at their HP now, and so does
  // a character whose maximum HP changed (set up again, as the stage's treasures do at its start).
  std::erase_if(hp_, [](const HpSeen& h) { return !h.who.IsAlive(); });
  for (const auto& ref : BattleManager::entityList) {
    CharacterEntity* c = ref.Get();
    if (!c) continue;
    auto seen = std::find_if(hp_.begin(), hp_.end(), [c](const HpSeen& h) { return h.who.Get() == c; });
    if (seen == hp_.end()) {
      hp_.push_back({c, c->hp(), c->hpMax()});
    } else if (seen->hpMax != c->hpMax()) {
      seen->hp = c->hp();
      seen->hpMax = c->hpMax();
    } else if (seen->hp != c->hp()) {
      eng::Log(at() + c->sceneObject()->name + " hp " + Fixed(seen->hp) + " -> " + Fixed(c->hp()) +
               (c->state() == "Unbalance" ? " Unbalance" : ""));
      seen->hp = c->hp();
    }
  }
  if (const bool icon = UI_IconTips::IsShown("DashIISen"); icon != icon_) {
    icon_ = icon;
    eng::Log(at() + "icon DashIISen " + (icon ? "on" : "off"));
  }
}
