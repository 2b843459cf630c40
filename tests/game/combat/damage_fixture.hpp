#pragma once
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_state_machine.hpp"
#include "engine/assets/assets.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/text_format.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_sensor.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/state_controller.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/frozen_monster_event_box.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_icon_tips.hpp"
#include "game/wiring/game_state_reset.hpp"
#include "tests/support/floating_numbers.hpp"
#include "tests/support/game_world.hpp"

namespace damage_test {

/// What a test character is made of; everything else is the template defaults.
struct CharSpec {
  std::string team = "Team2";
  eng::Vec3 pos;
  bool player = false;
  int eid = 1;
  bool facingLeft = false;
  bool isShield = false;
  bool isStoic = false;
  bool isFly = false;
  bool isFrozen = false;
  int plusLv = 0;
  int uid = -1;          // -1: the next free number
  bool restore = false;  // set up as when a saved stage is rebuilt
  bool capsule = false;  // a 0.8 x 1.6 capsule beside the box
};

/// A headless world with tiny tables, materials and effect templates in a throw-away content
/// root, a fresh run on "Level_1", and helpers that build characters in code the way the
/// battle manager sets them up.
class DamageWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    root = tempDir / "content";
    eng::Assets::SetRoots({root});
    WriteContent();
    ObjectPool::init(nullptr);  // no GameManager: the pool root is made and the map stays ours
    ObjectPool::nameDic.Clear();
    for (const char* name : {"SufferBlock_EFT", "Blast", "Puff", "Spark", "EFT_Frozen", "FrozenMonsterEventBox",
                             "SEF_BOSS_Show", "Tips_HitDMG"}) {
      std::string lower = name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      ObjectPool::nameDic.Add(lower, std::string("Prefabs/") + name);
    }
    ResetServices();
    teamRoots.clear();
    playerController = eng::SceneObject::Create("PlayerController")->Add<PlayerController>();
    // The battle camera, whose shake the hits set.
    eng::SceneObject* camera = eng::SceneObject::Create("Main Camera");
    camera->Add<eng::Camera>();
    camera->Add<CameraController>();
    // The battle canvas the floating numbers appear on.
    eng::SceneObject* canvas = eng::SceneObject::Create("Canvas");
    canvas->Add<eng::UiRect>();
    canvas->Add<eng::Canvas>();
    battleCanvas = canvas;
    BattleUIManager::canvas = canvas;
    // The HUD's state icons, which buffs and revivals switch.
    eng::SceneObject* icons = eng::SceneObject::Create("IconTips", canvas);
    icons->Add<eng::UiRect>();
    for (const char* name : {"1000002", "Revive_1", "Revive_2", "DashIISen"}) {
      eng::SceneObject* icon = eng::SceneObject::Create(name, icons);
      icon->Add<eng::UiRect>();
      icon->Add<eng::UiImage>();
    }
    eng::SceneObject::Create("Count", icons->transform.Find("1000002")->sceneObject())->Add<eng::UiLabel>();
    icons->Add<UI_IconTips>();
  }

  /// A fresh run on "Level_1", for tables whose cases each need one.
  static void ResetServices() {
    ResetRunState();
    BattleUIManager::canvas = battleCanvas;  // the scene's, which a new run keeps
    LevelSaveData::body->nowScenenName = "Level_1";
    auto scene = std::make_shared<CFGName::Scenes>();
    scene->name = "Level_1";
    scene->lv = 0;
    LevelSaveData::body->sceneData = scene;
  }

  void Write(const std::string& path, const std::string& text) {
    auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  /// A monster row with every column; `extra` overrides or adds members.
  static std::string EnemyRow(int id, float atkPct, float hpPct, float spd, float mpMax, bool boss,
                              const std::string& skills) {
    return "\"" + std::to_string(id) + "\": {\"id\": " + std::to_string(id) +
           ", \"nameID\": " + std::to_string(710000 + id) +
           ", \"nameStr\": \"m\", \"template\": \"\", \"isBoss\": " + (boss ? "true" : "false") +
           ", \"isRandom\": false, \"gold\": 1, \"atkPct\": " + std::to_string(atkPct) +
           ", \"hpPct\": " + std::to_string(hpPct) + ", \"mpMax\": " + std::to_string(mpMax) +
           ", \"attackCD\": 1, \"skills\": " + skills +
           ", \"skillStoic\": [\"\"], \"attackType\": 0, \"rank\": 0, \"secneType\": [\"\"], \"remaek\": \"\", "
           "\"atk\": 0, \"mgc\": 0, \"spd\": " +
           std::to_string(spd) + ", \"hp\": 0, \"mp\": 0, \"hpMax\": 0}";
  }

  void WriteContent() {
    Write("Config/GameBalance.json", R"({
      "0": {"id": 0, "atkRate": 1, "hpRate": 1, "desc": 0, "abnormal": 1, "descStr": ""},
      "2": {"id": 2, "atkRate": 1.5, "hpRate": 2, "desc": 0, "abnormal": 1, "descStr": ""}
    })");
    // Level k: hpMax 100 + 10k, atk 10 + k, so the row read shows in the stats.
    std::string attr = "{";
    for (int k = 0; k <= 31; ++k) {
      if (k) attr += ",";
      const int hp = 100 + 10 * k;
      attr += "\"" + std::to_string(k) + "\": {\"lv\": " + std::to_string(k) + ", \"hpMax\": " + std::to_string(hp) +
              ", \"atk\": " + std::to_string(10 + k) + ", \"mgc\": 5, \"spd\": 3, \"hp\": " + std::to_string(hp) +
              ", \"mp\": 0, \"mpMax\": 0}";
    }
    Write("Config/Char/MonsterAttr.json", attr + "}");
    Write("Config/Char/EnemyData.json",
          "{" + EnemyRow(1, 1, 1, 2.5f, 50, false, "[101, 102]") + "," + EnemyRow(7, 30, 1, 2, 0, false, "[\"\"]") +
              "," + EnemyRow(15, 1, 1, 2, 0, false, "[\"\"]") + "," + EnemyRow(101, 1, 2, 1, 0, true, "[\"\"]") + "}");
    auto skillRow = [](int id) {
      const std::string n = std::to_string(id);
      return "\"" + n + "\": {\"id\": " + n +
             ", \"name\": \"s\", \"pct\": 1, \"fileName\": \"\", \"power\": 0, \"bulletID\": 0, \"speed\": 0, "
             "\"mpCost\": 0, \"cd\": 4, \"bulletPos\": [\"\"], \"describe\": \"\", \"useCache\": false, "
             "\"useLock\": false, \"ai\": \"\", \"aiPars\": [\"\"], \"conditions\": [\"\"], \"condPar\": [\"\"], "
             "\"aiReamke\": \"\"}";
    };
    Write("Config/Char/MonsterSkills.json", "{" + skillRow(101) + "," + skillRow(102) + "}");
    Write("Config/Text.json", R"({
      "75": {"id": 75, "cn": "失衡", "en": "Unbalanced", "jp": ""},
      "2010212": {"id": 2010212, "cn": "复活", "en": "Revived", "jp": ""},
      "710001": {"id": 710001, "cn": "史莱姆", "en": "Slime", "jp": ""}
    })");
    Write("Mat/LumivexMat.json",
          R"({"color": [1, 1, 1, 1], "floats": {"_HitEffectBlend": 0}, "keywords": ["OUTBASE_ON"]})");
    Write("Mat/LumivexMat_Level_6.json", R"({"color": [0.8, 0.8, 1, 1], "keywords": ["OUTBASE_ON"]})");
    Write("Prefabs/SufferBlock_EFT.json", R"({"name": "SufferBlock_EFT"})");
    Write("Prefabs/Puff.json", R"({"name": "Puff"})");
    Write(
        "Prefabs/Blast.json",
        R"({"name": "Blast", "components": [{"type": "ParticleEmitter", "fields": {"duration": 0.2, "loop": false, "startLifetime": 0.1, "rateOverTime": 50}}]})");
    Write(
        "Prefabs/Spark.json",
        R"({"name": "Spark", "components": [{"type": "ParticleEmitter", "fields": {"duration": 0.2, "loop": false, "startLifetime": 0.1, "rateOverTime": 50}}]})");
    Write("Prefabs/EFT_Frozen.json", R"({"name": "EFT_Frozen", "components": [{"type": "ClipPlayer"}]})");
    Write("Prefabs/FrozenMonsterEventBox.json",
          R"({"name": "FrozenMonsterEventBox", "components": [{"type": "FrozenMonsterEventBox"}]})");
    Write("Prefabs/SEF_BOSS_Show.json", R"({"name": "SEF_BOSS_Show"})");
    Write("Prefabs/Tips_HitDMG.json",
          R"({"name": "Tips_HitDMG", "components": [{"type": "UiRect"}, {"type": "UiGroupAlpha"}],
      "children": [{"name": "Text", "components": [{"type": "UiRect"}, {"type": "UiLabel"}]}]})");
  }

  static inline eng::Ref<eng::SceneObject> battleCanvas;

  /// The floating numbers over characters once the damage numbers' stagger has passed, in the
  /// order they appeared.
  static std::vector<testing_support::FloatingNumber> Numbers() {
    testing_support::WaitDelayed();
    return testing_support::FloatingNumbers();
  }
  /// `c` is the colour `hex` shows as: its own red, green and blue at full opacity.
  static bool Shows(eng::Color c, const std::string& hex) {
    const eng::Color want = Sundries::HexToColor(hex);
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    return near(c.r, want.r) && near(c.g, want.g) && near(c.b, want.b) && c.a == 1;
  }

  eng::SceneObject* Team(const std::string& name) {
    for (auto& t : teamRoots)
      if (t.IsAlive() && t->name == name) return t.Get();
    eng::SceneObject* t = eng::SceneObject::Create(name);
    teamRoots.emplace_back(t);
    return t;
  }

  /// A character the way its template would make it: a body, a 1 x 2 box, the "Foot" and
  /// "Body" sensors, an animated child with a sprite and a "SufferBlock_Pos" child; then
  /// `initChar` as the battle manager runs it and registration in the battle registry.
  CharacterEntity* Make(const CharSpec& s) {
    eng::SceneObject* o = eng::SceneObject::Create(s.player ? "Player" : "Monster", Team(s.team));
    o->transform.SetPosition(s.pos);
    if (s.facingLeft) o->transform.SetLocalScale({-1, o->transform.localScale.y, o->transform.localScale.z});
    o->Add<eng::Body>()->gravityScale = 0;
    o->Add<eng::BoxCollider>()->size = {1, 2};
    if (s.capsule) o->Add<eng::CapsuleCollider>()->size = {0.8f, 1.6f};
    for (const char* sensorName : {"Foot", "Body"}) {
      eng::SceneObject* child = eng::SceneObject::Create(sensorName, o);
      auto* box = child->Add<eng::BoxCollider>();
      box->isTrigger = true;
      box->size = {0.5f, 0.2f};
      child->Add<EntitySensor>()->tags = {"Ground"};
    }
    eng::SceneObject* model = eng::SceneObject::Create("Model", o);
    model->Add<eng::SpriteView>();
    model->Add<eng::AnimStateMachine>();
    eng::SceneObject::Create("SufferBlock_Pos", o)->transform.SetLocalPosition({0.5f, 1, 0});
    auto* c = o->Add<CharacterEntity>();
    c->eid = s.player ? -1 : s.eid;
    c->isShield = s.isShield;
    c->isStoic = s.isStoic;
    c->isFly = s.isFly;
    c->isFrozen = s.isFrozen;
    c->plusLv = s.plusLv;
    if (s.player) playerController->entity = c;
    c->initChar(s.restore, s.uid >= 0 ? s.uid : nextUid);
    nextUid = std::max(nextUid, c->uid()) + 1;
    BattleManager::entityList.emplace_back(c);
    return c;
  }

  /// Make with a default spec that `edit` adjusts.
  template <class F>
  CharacterEntity* MakeWith(F&& edit) {
    CharSpec s;
    edit(s);
    return Make(s);
  }

  CharacterEntity* MakePlayer(eng::Vec3 pos = {}) {
    CharSpec s;
    s.team = "Team1";
    s.player = true;
    s.pos = pos;
    return Make(s);
  }
  CharacterEntity* MakeMonster(eng::Vec3 pos = {}, int eid = 1) {
    CharSpec s;
    s.pos = pos;
    s.eid = eid;
    return Make(s);
  }

  /// Sets the current and maximum HP; the base maximum too, which a buff recomputation reads.
  static void SetHp(CharacterEntity* c, float hp, float hpMax) {
    c->entityData->battleDatas.hp = hp;
    c->entityData->battleDatas.hpMax = hpMax;
    c->entityData->charData.hpMax = hpMax;
  }

  static std::shared_ptr<BattleBuff> AddBuff(CharacterEntity* c, int id, std::vector<std::string> datas,
                                             float duration = 10, int exCount = 0) {
    auto b = std::make_shared<BattleBuff>();
    b->id = id;
    b->datas = std::move(datas);
    b->duration = duration;
    b->exCount = exCount;
    c->entityData->Buffs().Add(b);
    return b;
  }

  /// Runs the game manager's fixed-step work n times (0.02 s each): delayed actions, then the
  /// characters' fixed steps.
  static void Fixed(int n) {
    for (int i = 0; i < n; ++i) GameManager::FixedStepWork();
  }

  /// True while a delayed action with this key waits.
  static bool HasDelayed(const std::string& key) {
    for (auto& e : GameManager::actionList())
      if (e.key == key) return true;
    return false;
  }

  /// Destroys every registered character and gives every active effect back to the pool, so a
  /// table of cases starts each case on an empty stage.
  static void ClearStage() {
    for (auto& r : BattleManager::entityList)
      if (r.IsAlive()) eng::DestroyNow(r->sceneObject());
    BattleManager::entityList.clear();
    std::vector<eng::SceneObject*> effects;
    eng::Scene::ForEachActiveObject([&](eng::SceneObject& o) {
      if (o.name.find("(Clone)") != std::string::npos) effects.push_back(&o);
      return false;
    });
    for (auto* o : effects) ObjectPool::Return(o);
  }

  /// Objects of the active scene whose name starts with `name`.
  static int CountActive(const std::string& name) {
    int n = 0;
    eng::Scene::ForEachActiveObject([&](eng::SceneObject& o) {
      if (o.name.rfind(name, 0) == 0) ++n;
      return false;
    });
    return n;
  }

  std::filesystem::path root;
  PlayerController* playerController = nullptr;
  std::vector<eng::Ref<eng::SceneObject>> teamRoots;
  int nextUid = 0;
};

}  // namespace damage_test
