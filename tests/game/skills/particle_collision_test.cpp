// Particle-collision damage in the test stage: blasts that spare characters in their re-hit
// cooldown, the cooldown under the player's treasure attribute 0, touched objects that are no
// enemy, the relay's window, and the impact effects of ParticleCollisionInstance with its one
// return per enabling.
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "game/combat/entity_data.hpp"
#include "game/skills/action_particle_collision.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/skills/particle_collision_instance.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/skills/step_test_support.hpp"

namespace skills_test {
namespace {

// Puts three monsters side by side, one unit apart, and gives a component on an object of its own
// a re-hit cooldown of 0.1 s. The waits in the tests are chosen around that figure. init is left
// to the tests, because it decides the caster and so who counts as an enemy.
class ParticleDamage : public StepStage {
 protected:
  void SetUp() override {
    StepStage::SetUp();
    Stage({{3, kFloorY + 0.1f, 0}, {4, kFloorY + 0.1f, 0}, {5, kFloorY + 0.1f, 0}});
    // A million HP keeps repeated hits from wearing the monsters down. At that size a float moves
    // in steps of 0.0625, so damage much smaller than that would not show as a loss.
    for (CharacterEntity* c : monsters) {
      c->entityData->battleDatas.hpMax = 1e6f;
      c->entityData->battleDatas.hp = 1e6f;
    }
    apc = eng::SceneObject::Create("Skill_Particles")->Add<ActionParticleCollision>();
    apc->hitColod = 0.1f;
  }
  // The values follow the order of monsters, which Hurt relies on when it compares by index. Take
  // the snapshot after any hit that should not be counted.
  std::vector<float> Hp() const {
    std::vector<float> out;
    for (CharacterEntity* c : monsters) out.push_back(c->hp());
    return out;
  }
  /// Which monsters lost HP since `before`.
  std::vector<bool> Hurt(const std::vector<float>& before) const {
    std::vector<bool> out;
    for (std::size_t i = 0; i < monsters.size(); ++i) out.push_back(monsters[i]->hp() < before[i]);
    return out;
  }

  ActionParticleCollision* apc = nullptr;
};

TEST_F(ParticleDamage, ABlastSparesCharactersInTheirCooldown) {
  apc->init(player, MonsterSkill(110));
  // The monsters stand at x 3, 4 and 5 and the blast is at x 4, so all three are well within range
  // 6. Only the cooldown can explain who is spared.
  apc->boomRange = 6;
  apc->HitAction(monsters[2]->sceneObject());
  // The direct hit at 0 s cools the third monster until 0.1 s, so the blast at 0.05 s falls inside
  // its cooldown. The second blast comes at 0.15 s, when that has ended.
  Seconds(0.05f);
  auto before = Hp();
  apc->EventRun({4, -3.5f, 0});
  EXPECT_EQ(Hurt(before), (std::vector<bool>{true, true, false}));
  Seconds(0.1f);  // every cooldown has run
  before = Hp();
  apc->EventRun({4, -3.5f, 0});
  EXPECT_EQ(Hurt(before), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(GameManager::updateList().empty(), false) << "armed with its (empty) tick";
}

TEST_F(ParticleDamage, AnEarlierUsesCooldownEndLeavesTheNextUsesCooldownAlone) {
  apc->init(player, MonsterSkill(110));
  apc->HitAction(monsters[0]->sceneObject());  // cools until 0.1 s
  Seconds(0.04f);
  // Given back and taken again (as the pool does), armed anew, the same monster hit again.
  ++apc->sceneObject()->useGeneration;
  // Arming again must let the same monster be hit at 0.04 s and start a new cooldown, although the
  // one from the first use would have lasted until 0.1 s.
  apc->init(player, MonsterSkill(110));
  apc->HitAction(monsters[0]->sceneObject());  // cools until 0.14 s
  // The clock is now at 0.12 s, past the first end at 0.1 s and before the second at 0.14 s. If
  // the first end also cleared the new cooldown, the next hit would cost HP.
  Seconds(0.08f);                              // the first use's end has come and gone
  float hp = monsters[0]->hp();
  apc->HitAction(monsters[0]->sceneObject());
  EXPECT_EQ(monsters[0]->hp(), hp) << "still cooling in the second use";
  // At 0.16 s the second cooldown is over as well, so the same call now does damage. This shows
  // that the earlier refusal was only the cooldown.
  Seconds(0.04f);
  hp = monsters[0]->hp();
  apc->HitAction(monsters[0]->sceneObject());
  EXPECT_LT(monsters[0]->hp(), hp);
}

TEST_F(ParticleDamage, TheCooldownShortensWithTheTreasureAttribute) {
  struct Case {
    const char* what;
    float attr0;
    float wait;
    bool hitAgain;
  };
  // The expectations fit a cooldown of 0.1 s × (1 − attribute 0): 0.5 leaves 0.05 s, 1 leaves
  // nothing, and 1.5 would go negative and must act like nothing.
  const Case cases[] = {
      {"no bonus: 0.1 s is not over at 0.06 s", 0, 0.06f, false}, {"no bonus: over at 0.12 s", 0, 0.12f, true},
      {"half: 0.05 s is over at 0.06 s", 0.5f, 0.06f, true},      {"the whole: hit again at once", 1, 0, true},
      {"beyond the whole: hit again at once", 1.5f, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TreasuresManager::treasuresAttr().SetAttr(0, c.attr0);
    apc->init(player, MonsterSkill(110));
    apc->HitAction(monsters[0]->sceneObject());
    // With a wait of 0 no time passes at all, so the second hit lands in the same instant as the
    // first.
    if (c.wait > 0) Seconds(c.wait);
    const float hp = monsters[0]->hp();
    apc->HitAction(monsters[0]->sceneObject());
    EXPECT_EQ(monsters[0]->hp() < hp, c.hitAgain);
    // The cases share one monster and one component. The pause outlasts the longest cooldown of
    // 0.1 s, so none reaches into the next case.
    Seconds(0.2f);
  }
}

TEST_F(ParticleDamage, OnlyEnemiesAreTouchedAndTheRelayWindowCloses) {
  // With a monster as caster the sides are swapped: the player is the enemy and the other monsters
  // are allies.
  apc->init(monsters[0], MonsterSkill(110));
  eng::SceneObject* wall = eng::SceneObject::Create("WallPiece");
  wall->tag = "Wall";
  const auto before = Hp();
  const float playerHp = player->hp();
  apc->HitAction(wall);
  apc->HitAction(monsters[1]->sceneObject());  // an ally of the caster
  apc->HitAction(nullptr);
  EXPECT_EQ(Hurt(before), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(player->hp(), playerHp);

  // A relay wired by the component reports trigger contacts only inside its window.
  eng::SceneObject* eft = eng::SceneObject::Create("Eft", apc->sceneObject());
  auto* relay = eft->Add<ParticleCollisionEevent>();
  // The relay sits on a child of the object passed in, so the wiring has to reach down the
  // hierarchy. The assertion stops the test before Hit if no callback was set.
  apc->AddEFT(apc->sceneObject());
  ASSERT_TRUE(relay->hitAction);
  // The relay's clock is set by hand, so both sides of the window are tested without running
  // frames.
  relay->nowTime = 0.3f;  // enabled 0.3 s ago, window 0.2 s
  relay->Hit(player->sceneObject());
  EXPECT_EQ(player->hp(), playerHp);
  relay->nowTime = 0.1f;
  relay->Hit(player->sceneObject());
  EXPECT_LT(player->hp(), playerHp);
}

// Particles shot down onto the stage floor from a pooled effect carrying the instance.
class ImpactEffects : public StepStage {
 protected:
  void SetUp() override {
    StepStage::SetUp();
    Stage();
  }
  // Returns an emitter that is already playing. Callers set the remaining fields before they run
  // the next frame. At speed 5 the particles need about 0.3 s to fall the 1.5 units to the floor.
  ParticleCollisionInstance* Spray(int count) {
    eng::SceneObject* o = eng::SceneObject::Create("Spray");
    o->transform.SetLocalPosition({-5, -2.5f, 0});  // clear of the ledge, 1.5 above the floor
    o->transform.SetLocalEulerAngles({0, 0, 180});
    auto* e = o->Add<eng::ParticleEmitter>();
    // Starting on enable is switched off so that nothing is emitted before the burst, shape and
    // collision are set. Play then releases exactly count particles at once, and the fixed seed
    // repeats the same spread.
    e->playOnEnable = false;
    e->loop = false;
    e->duration = 1;
    e->rateOverTime = 0;
    e->bursts = {{0, count, count, 1, 0}};
    e->startSpeed = 5;
    e->startLifetime = 3;
    e->randomSeed = 3;
    e->simulationSpace = eng::SimulationSpace::World;
    e->shape.type = eng::ParticleShape::Type::Cone;
    e->shape.angle = 20;
    e->collision.enabled = true;
    e->collision.bounce = 0.2f;
    auto* pci = o->Add<ParticleCollisionInstance>();
    pci->DestroyTimeDelay = 0.1f;
    pci->action = [this](eng::Vec3 p) { points.push_back(p); };
    e->Play();
    return pci;
  }
  // Counts only the effects that are active now. Effects may be gone by a later frame, so the test
  // keeps the highest count it has seen.
  static int Effects(const ParticleCollisionInstance* pci) {
    int n = 0;
    for (const auto& child : pci->sceneObject()->children())
      if (child->name.starts_with("SEF_BOSS_Show") && child->IsActiveSelf()) ++n;
    return n;
  }
  std::vector<eng::Vec3> points;
};

TEST_F(ImpactEffects, EffectsAtEachHitAndOneReturnPerEnabling) {
  struct Case {
    const char* what;
    bool fastOnly;
    int templates;
    int effects;   // -1: one per contact
    bool reports;  // contact points reach the action
  };
  const Case cases[] = {
      {"every contact makes its effect and is reported", false, 1, -1, true},
      {"fast-only with one template: one effect, one report", true, 1, 1, true},
      {"fast-only with two templates: one effect, no report", true, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    points.clear();
    ParticleCollisionInstance* pci = Spray(8);
    pci->isFastOnly = c.fastOnly;
    pci->Offset = 0.25f;
    pci->EffectsOnCollision.assign(static_cast<std::size_t>(c.templates), "SEF_BOSS_Show");
    int maxEffects = 0;
    // Forty frames are about 0.67 s, enough for the fall of about 0.3 s and the bounces after it.
    // The loop stops early once the object has been given back.
    for (int i = 0; i < 40 && pci->sceneObject()->IsActiveSelf(); ++i) {
      Frames(1);
      maxEffects = std::max(maxEffects, Effects(pci));
    }
    if (c.effects >= 0) {
      EXPECT_EQ(maxEffects, c.effects);
    } else {
      EXPECT_GT(maxEffects, 1);
    }
    EXPECT_EQ(!points.empty(), c.reports);
    if (c.fastOnly && c.reports) {
      EXPECT_EQ(points.size(), 1u);
    }
    for (const eng::Vec3& p : points) {
      EXPECT_NEAR(p.y, kFloorY, 0.5f) << "reported where the spray met the floor";
    }
    Seconds(0.7f);
    EXPECT_FALSE(pci->sceneObject()->IsActiveSelf()) << "given back after the delay, also when cut short";
  }
  EXPECT_FALSE(log->HasError("Particle"));
}

}  // namespace
}  // namespace skills_test
