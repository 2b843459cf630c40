#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_manager.hpp"
#include "game/skills/action_base.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace skills_test {

/// The test stage with the player at (-6, floor) facing right and slimes where a test asks,
/// plus helpers to arm single steps by hand (their continuation counts advances) and to build
/// runners in code.
class StepStage : public combat_test::TestStageWorld {
 protected:
  void Stage(const std::vector<eng::Vec3>& slimes = {}, eng::Vec3 playerAt = {-6, kFloorY + 0.1f, 0}) {
    std::vector<combat_test::TestStageSpawn> spawns{Player(playerAt)};
    for (eng::Vec3 p : slimes) spawns.push_back(At("Enemy_Slime", p));
    Start(spawns);
    Seconds(0.3f);
    player = Char(0);
    monsters.clear();
    for (std::size_t i = 1; i < BattleManager::entityList.size(); ++i) monsters.push_back(Char(i));
  }

  static std::shared_ptr<SkillBase> MonsterSkill(int id = 101) {
    return std::make_shared<SkillBase>(Configs::monsterSkills.Item(id));
  }
  static std::shared_ptr<SkillBase> PlayerSkill(int id, int lv = 1) {
    return std::make_shared<SkillBase>(Configs::treasuresSkill.Item(id), lv);
  }

  /// A step of type T on a new object named `name` (under `parent`), whose advances are counted.
  template <class T>
  T* Loose(const std::string& name = "Step", eng::SceneObject* parent = nullptr) {
    T* step = eng::SceneObject::Create(name, parent)->Add<T>();
    step->action = [this] { ++advanced; };
    return step;
  }
  static void Arm(ActionBase& step, CharacterEntity* caster, std::shared_ptr<SkillBase> skill,
                  const ActionTargets& targets = {}, int count = 0) {
    step.count = count;
    step._isBreak = step.isBreak;
    step.init(caster, std::move(skill), targets, 0);
  }
  static ActionTargets Targets(const std::vector<CharacterEntity*>& cs) {
    ActionTargets t;
    for (CharacterEntity* c : cs) t.emplace_back(c->sceneObject());
    return t;
  }
  /// A runner on a new object named `name`, playing `steps` in order.
  static ActionSequence* Runner(const std::string& name, const std::vector<ActionBase*>& steps,
                                eng::SceneObject* object = nullptr) {
    eng::SceneObject* o = object ? object : eng::SceneObject::Create(name);
    auto* seq = o->Get<ActionSequence>() ? o->Get<ActionSequence>() : o->Add<ActionSequence>();
    for (ActionBase* s : steps) seq->options.emplace_back(s);
    return seq;
  }
  static bool Idle(const ActionSequence* seq) {
    const eng::SceneObject* o = seq->sceneObject();
    return seq->isEnd && !o->IsActiveSelf();
  }
  /// Entries of the game manager's lists bound to `seq` (none once it is idle).
  static int ListEntries(const ActionSequence* seq) {
    int n = 0;
    for (auto* list : {&GameManager::updateList(), &GameManager::fixedUpdateList()})
      for (const GameAction& a : *list)
        if (a.hasTarget && a.target == seq->Handle()) ++n;
    return n;
  }

  CharacterEntity* player = nullptr;
  std::vector<CharacterEntity*> monsters;
  int advanced = 0;
};

}  // namespace skills_test
