#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/audio/sound_clip.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace skills_test {

/// Enough health that no test's hits end the character.
inline void Tough(CharacterEntity& c) {
  for (Datas* d : {&c.entityData->charData, &c.entityData->battleDatas}) d->hp = d->hpMax = 10000;
}
/// The runner's object is switched off and back under the pool's root.
inline bool IsIdle(const ActionSequence* seq) {
  const eng::SceneObject* o = seq->sceneObject();
  return !o->IsActiveSelf() && o->parent() == ObjectPool::objectPool.Get();
}

/// The test stage with a player and slimes on the floor, and runners built in code from steps.
class StepWorld : public combat_test::TestStageWorld {
 protected:
  /// The player at `playerX` facing right and slimes at `slimeXs`, all on the floor, settled.
  void Stage(float playerX, const std::vector<float>& slimeXs, const std::string& monster = "Enemy_Slime") {
    slimes.clear();
    std::vector<combat_test::TestStageSpawn> spawns{Player({playerX, kFloorY + 0.1f, 0})};
    for (float x : slimeXs) spawns.push_back(At(monster, {x, kFloorY + 0.1f, 0}));
    Start(spawns);
    Seconds(0.3f);
    player = Char(0);
    for (std::size_t i = 1; i < BattleManager::entityList.size(); ++i) slimes.push_back(Char(i));
    ASSERT_EQ(slimes.size(), slimeXs.size());
    for (CharacterEntity* s : slimes) Tough(*s);
  }

  /// A runner object named `name` at `pos`, without steps yet.
  static ActionSequence* Runner(const std::string& name = "Skill_Test", eng::Vec3 pos = {}) {
    eng::SceneObject* o = eng::SceneObject::Create(name);
    o->transform.SetPosition(pos);
    return o->Add<ActionSequence>();
  }
  /// Adds a step of type T to `seq` (on a child of its object when `child` is given), edited.
  template <class T>
  static T* Step(ActionSequence* seq, const std::function<void(T&)>& edit = nullptr, const std::string& child = "") {
    eng::SceneObject* o = seq->sceneObject();
    if (!child.empty()) o = eng::SceneObject::Create(child, o);
    T* t = o->Add<T>();
    if (edit) edit(*t);
    seq->options.emplace_back(t);
    return t;
  }

  /// A player skill over row `id` of the treasure skills, optionally with edited parameters.
  static std::shared_ptr<SkillBase> PlayerSkill(int id,
                                                const std::function<void(CFGName::TreasuresSkill&)>& edit = {}) {
    auto row = std::make_shared<CFGName::TreasuresSkill>(*Configs::treasuresSkill.Item(id));
    if (edit) edit(*row);
    return std::make_shared<SkillBase>(row, 1);
  }
  /// A monster skill of damage rate `pct`.
  static std::shared_ptr<SkillBase> MonsterSkill(float pct = 1) {
    auto row = std::make_shared<CFGName::MonsterSkills>();
    row->id = 9001;
    row->pct = pct;
    return std::make_shared<SkillBase>(row);
  }
  static ActionTargets TargetsOf(const std::vector<CharacterEntity*>& cs) {
    ActionTargets out;
    for (CharacterEntity* c : cs) out.emplace_back(c->sceneObject());
    return out;
  }
  static bool Idle(const ActionSequence* seq) { return IsIdle(seq); }
  /// Sounds started so far on the null audio backend.
  static int Sounds() { return static_cast<eng::NullAudioBackend&>(eng::Audio::Backend()).startedCount(); }
  static std::shared_ptr<eng::SoundClip> Clip(float seconds = 0.5f) {
    constexpr int kRate = 8000;
    return std::make_shared<eng::SoundClip>("TestClip", 1, kRate,
                                            std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate), 100));
  }

  CharacterEntity* player = nullptr;
  std::vector<CharacterEntity*> slimes;
};

}  // namespace skills_test
