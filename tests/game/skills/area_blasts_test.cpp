// Area blasts in the test stage: ring spacing and empty rings, lines spread from the player's
// slots and mirrored by facing, one blast for a count of 0, tornado timing, hits and pulls, the
// pass-through step's once-per-target rule and the drop onto a target.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_boom.hpp"
#include "game/skills/action_down.hpp"
#include "game/skills/action_placeholders.hpp"
#include "game/skills/action_round_boom.hpp"
#include "game/skills/action_serial_bombing.hpp"
#include "game/skills/action_through_effects.hpp"
#include "game/skills/action_tornado.hpp"
#include "tests/game/skills/step_test_fixture.hpp"

namespace skills_test {
namespace {

constexpr const char* kMark = "SEF_GroundMark";  // the blast effect: marks where each blast went off

class AreaBlasts : public StepWorld {
 protected:
  void SetUp() override {
    StepWorld::SetUp();
    Stage(-6, {});
  }
  /// Where the blasts went off: the active blast effects' positions.
  static std::vector<eng::Vec3> Blasts() {
    std::vector<eng::Vec3> out;
    eng::Scene::ForEachActiveObject([&](eng::SceneObject& o) {
      if (o.name.starts_with(kMark)) out.push_back(o.transform.position());
      return false;
    });
    return out;
  }
  /// A runner at `pos` with a blast component and the step T (edited), then a holding step.
  template <class T>
  T* WithBoom(const std::function<void(T&)>& edit, eng::Vec3 pos = {}) {
    seq = Runner("Skill_Test", pos);
    seq->sceneObject()->Add<ActionBoom>()->eftName = kMark;
    T* t = Step<T>(seq, edit);
    Step<ActionTrail>(seq);
    return t;
  }

  ActionSequence* seq = nullptr;
};

// Blasts every 360 / 7 = 51 degrees (integer division), 0 to 306; createCount + 1 rings growing
// by plusDis. With onceCount 0 the rings have no blasts but still count.
TEST_F(AreaBlasts, RingsStandEveryWholeDegreeStepAndEmptyRingsStillCount) {
  WithBoom<ActionRoundBoom>(
      [](ActionRoundBoom& r) {
        r.onceCount = 7;
        r.createCount = 1;
        r.startDis = 3;
        r.plusDis = 1;
        r.delayTime = 0.1f;
      },
      {0, 2, 0});
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  Frames(1);
  std::vector<eng::Vec3> ring = Blasts();
  ASSERT_EQ(ring.size(), 7u);
  std::set<int> angles;
  for (const eng::Vec3& b : ring) {
    EXPECT_NEAR(eng::Vec3::Distance(b, {0, 2, 0}), 3, 1e-3f);
    int a = static_cast<int>(std::lround(std::atan2(b.y - 2, b.x) * eng::kRad2Deg));
    angles.insert(a < 0 ? a + 360 : a);
  }
  EXPECT_EQ(angles, (std::set<int>{0, 51, 102, 153, 204, 255, 306}));
  Seconds(0.2f);
  EXPECT_EQ(Blasts().size(), 14u);
  EXPECT_EQ(seq->index, 1) << "createCount + 1 rings";
  seq->End();

  ActionRoundBoom* empty = WithBoom<ActionRoundBoom>([](ActionRoundBoom& r) {
    r.onceCount = 0;
    r.createCount = 3;
    r.delayTime = 0.1f;
  });
  const std::size_t before = Blasts().size();  // the first rings' effects are still fading
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  Seconds(0.5f);
  EXPECT_EQ(seq->index, 1);
  EXPECT_FLOAT_EQ(empty->nowCount, 4);
  EXPECT_EQ(Blasts().size(), before);
}

// A player's slots: 12 spread over 4 blasts makes them 3 apart, the first at the start point;
// facing left runs the line and the start offset towards lower x; a count of 0 fires one blast.
TEST_F(AreaBlasts, LinesSpreadTheSlotOverTheCountRunByFacingAndFireOnceForACountOfZero) {
  struct Case {
    float facing;
    bool zeroCount;
    std::vector<float> xs;  // from the step object
  };
  for (const Case& c : {Case{1, false, {1, 4, 7, 10}}, Case{-1, false, {-1, -4, -7, -10}}, Case{1, true, {1}}}) {
    SCOPED_TRACE(std::to_string(c.facing) + (c.zeroCount ? " zero" : ""));
    Restart();
    Stage(-6, {});
    player->transform().SetLocalScale({c.facing, player->transform().localScale.y, player->transform().localScale.z});
    auto skill = PlayerSkill(1001, [&](CFGName::TreasuresSkill& r) {
      r.paraB = 12;
      r.upB = 0;
      r.typeB = {};
      r.paraC = c.zeroCount ? 0 : 4;
      r.upC = 0;
      r.typeC = {};
      r.checkC = 0;
    });
    ActionSerialBombing* line = WithBoom<ActionSerialBombing>(
        [](ActionSerialBombing& s) {
          s.disIndex = 1;
          s.countIndex = 2;
          s.offset = {1, 0, 0};
          s.showTime = 0.4f;
        },
        {0, 2, 0});
    seq->init(player, skill, nullptr, 0, {}, 0);
    EXPECT_NEAR(line->cd, c.zeroCount ? 0.4f : 0.1f, 1e-6f);
    Seconds(0.6f);
    std::vector<float> xs;
    for (const eng::Vec3& b : Blasts()) xs.push_back(std::round(b.x * 100) / 100);
    std::sort(xs.begin(), xs.end());
    std::vector<float> want = c.xs;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(xs, want);
    EXPECT_EQ(seq->index, 1);
  }
}

// Slot values 2 and 8: the tornado lasts 2 s with a hit every 0.25 s; a count of 0 hits once.
// Enemies inside the pull box are drawn in and given buff 0; with isTowHit the pulled are hit
// even outside the hit diameter; towPower 1 leaves an enemy 0.8 beside the column unpulled.
TEST_F(AreaBlasts, TornadoesHitInTheirRhythmAndPullWhatIsInTheirBox) {
  struct Case {
    std::string name;
    int hitCount;
    float slimeOff;  // x of the slime from the column
    bool isTowHit;
    float towPower;
    int wantHits;
    bool wantPulled;
  };
  const Case cases[] = {
      {"8 hits over 2 s", 8, 0, false, -1, 8, true},
      {"a count of 0 hits once", 0, 0, false, -1, 1, true},
      {"pulled and hit outside the hit diameter", 8, 2.5f, true, -1, 8, true},
      {"outside the pull box: neither", 8, 5, false, -1, 0, false},
      {"inside one pull step: hit, not pulled", 8, 0.8f, false, 1, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Stage(-10, {-5 + c.slimeOff});
    slimes[0]->isStoic = true;
    auto skill = PlayerSkill(3004, [&](CFGName::TreasuresSkill& r) {
      r.paraC = 2;
      r.upC = 0;
      r.typeC = {};
      r.paraD = static_cast<float>(c.hitCount);
      r.upD = 0;
      r.typeD = {};
      r.checkD = 0;
    });
    seq = Runner("Skill_Test", {-5, kFloorY, 0});  // clear of the platform and the ledge
    ActionTornado* t = Step<ActionTornado>(seq, [&](ActionTornado& a) {
      a.showTimeIndex = 2;
      a.hitCountIndex = 3;
      a.cretaeCount = 1;
      a.hitRange = 2;
      a.towRange = 6.5f;
      a.towPower = c.towPower;
      a.isTowHit = c.isTowHit;
    });
    Step<ActionTrail>(seq);
    seq->init(player, skill, nullptr, 0, {}, 0);
    EXPECT_FLOAT_EQ(t->showTime, 2);
    int hits = 0, advancedAt = -1;
    bool pulled = false;
    float last = slimes[0]->hp();
    const float x0 = Pos(slimes[0]).x;
    for (int f = 0; f < 150 && advancedAt < 0; ++f) {
      slimes[0]->invincibleTime = 0;
      Frames(1);
      if (slimes[0]->hp() < last) ++hits;
      last = slimes[0]->hp();
      if (slimes[0]->HasBuff(0)) pulled = true;
      if (seq->index == 1) advancedAt = f;
    }
    EXPECT_EQ(hits, c.wantHits);
    EXPECT_EQ(pulled, c.wantPulled);
    if (c.wantPulled && c.slimeOff > 0) {
      EXPECT_LT(Pos(slimes[0]).x, x0) << "drawn towards the column";
    }
    EXPECT_NEAR(advancedAt, 120, 2) << "ends after its 2 s";
  }
}

// The same target passed twice counts once per play; a drop turned 90 degrees starts 5 units to
// the right of caster + pos and lands on its target.
TEST_F(AreaBlasts, PassThroughMarksEachTargetOnceAndADropLandsOnItsTarget) {
  eng::SceneObject* mark = eng::SceneObject::Create("Mark");
  mark->transform.SetPosition({0, 0, 0});
  seq = Runner("Skill_Test", {0, 0, 0});
  ActionThroughEffects* through = Step<ActionThroughEffects>(seq, [](ActionThroughEffects& a) {
    a.eftPath = "SEF_HitSpark";
    a.range = 1;
    a.isBreak = true;  // held, so it passes again
  });
  seq->sceneObject()->Add<ActionAudio>()->clip = Clip(0.05f);
  through->isAudio = true;
  const int sounds = Sounds();
  seq->init(player, PlayerSkill(1001), nullptr, 0, {eng::Ref<eng::SceneObject>(mark), eng::Ref<eng::SceneObject>(mark)},
            0);
  Frames(5);
  EXPECT_EQ(through->hitList.size(), 1u);
  EXPECT_EQ(Sounds() - sounds, 1);
  seq->End();

  eng::SceneObject* landing = eng::SceneObject::Create("Landing");
  landing->transform.SetPosition({2, -3, 0});
  seq = Runner();
  ActionDown* down = Step<ActionDown>(seq, [](ActionDown& d) {
    d.minDeg = d.maxDeg = 90;
    d.distance = 5;
    d.pos = {0, 2, 0};
    d.speed = 2;
  });
  Step<ActionTrail>(seq);
  seq->init(player, PlayerSkill(1001), nullptr, 0, {eng::Ref<eng::SceneObject>(landing)}, 0);
  const eng::Vec3 start = down->sceneObject()->transform.position();
  EXPECT_NEAR(start.x, Pos(player).x + 5, 1e-3f);
  EXPECT_NEAR(start.y, Pos(player).y + 2, 1e-3f);
  Seconds(0.6f);
  EXPECT_EQ(seq->index, 1);
  EXPECT_NEAR(eng::Vec3::Distance(down->sceneObject()->transform.position(), {2, -3, 0}), 0, 1e-3f);
}

}  // namespace
}  // namespace skills_test
