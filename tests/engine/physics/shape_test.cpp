#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/layer_matrix.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "engine/physics/polygon_math.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

using Names = std::vector<std::string>;

class ShapeTest : public PhysicsTest {};

TEST_F(ShapeTest, ConcaveOutlinesSplitIntoConvexPiecesOfTheSameArea) {
  // An L of area 3, clockwise, with a repeated corner.
  std::vector<eng::Vec2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {2, 0}};
  eng::ConvexSplit split;
  eng::ConvexPieces(l, 8, split);
  EXPECT_GT(split.Count(), 1u);
  float area = 0;
  for (std::size_t i = 0; i < split.Count(); ++i) {
    const std::vector<eng::Vec2> piece(split.Piece(i).begin(), split.Piece(i).end());
    EXPECT_TRUE(eng::IsConvex(piece));
    EXPECT_GT(eng::SignedArea2(piece), 0);
    area += eng::SignedArea2(piece) / 2;
  }
  EXPECT_NEAR(area, 3, 1e-5);
  // The same split kept for the next outlines: a convex one stays one piece (not added to the
  // L's), a degenerate one gives none.
  const auto count = [&split](std::vector<eng::Vec2> outline) {
    eng::ConvexPieces(outline, 8, split);
    return split.Count();
  };
  EXPECT_EQ(count({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1u);
  EXPECT_EQ(split.corners.size(), 4u);
  EXPECT_EQ(count({{0, 0}, {1, 1}, {2, 2}}), 0u);
  EXPECT_EQ(count({{0, 0}, {NAN, 1}, {2, 0}}), 0u);
}

TEST_F(ShapeTest, ReplacingAPolygonOutlineReportsOverlapsAnew) {
  BodyBox("Target", {0, 0, 0});
  auto* weapon = eng::SceneObject::Create("Weapon");
  weapon->Add<Recorder>();
  auto* poly = weapon->Add<eng::PolygonCollider>();
  poly->isTrigger = true;
  poly->SetPath({{-2, -0.2f}, {2, -0.2f}, {2, 0.2f}, {-2, 0.2f}});
  Step();
  EXPECT_EQ(Heard("Weapon", "begin"), Names{"Target"});
  heard.clear();
  // The next swing's outline still covers the target: end, then a fresh begin.
  poly->SetPath({{-0.3f, -2}, {0.3f, -2}, {0, 2}});
  Step();
  EXPECT_EQ(heard, (Names{"Weapon>end>Target", "Target>end>Weapon", "Target>begin>Weapon", "Weapon>begin>Target"}));
  heard.clear();
  // An outline that misses ends the overlap; queries see a replaced outline at once.
  poly->SetPath({{5, 5}, {6, 5}, {6, 6}});
  EXPECT_EQ(eng::Physics::OverlapPoint({5.8f, 5.2f}).size(), 1u);
  Step();
  EXPECT_EQ(Heard("Target", "end"), Names{"Weapon"});
}

TEST_F(ShapeTest, CapsulesAreRoundAtTheEnds) {
  auto* o = eng::SceneObject::Create("Capsule");
  auto* capsule = o->Add<eng::CapsuleCollider>();
  capsule->size = {1, 3};
  // The top is a half circle: straight above the centre it reaches 1.5, off-centre less.
  auto top = eng::Physics::CastRay({0, 5}, {0, -1}, 10);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->point.y, 1.5f, 1e-3);
  auto side = eng::Physics::CastRay({0.4f, 5}, {0, -1}, 10);
  ASSERT_TRUE(side.has_value());
  EXPECT_NEAR(side->point.y, 1.0f + std::sqrt(0.25f - 0.16f), 1e-3);
  EXPECT_EQ(capsule->PhysicsInternal().fixtures.size(), 3u);
  // A width of 0.02 keeps a thin, valid capsule; its end circles would lie inside the rect's
  // rounding, so the rect alone stands for it.
  capsule->size = {0.02f, 3};
  Step();
  EXPECT_EQ(capsule->PhysicsInternal().fixtures.size(), 1u);
  EXPECT_TRUE(eng::Physics::CastRay({-1, 0}, {1, 0}, 2).has_value());
}

TEST_F(ShapeTest, AThinCapsuleStandsAndIsStoppedWhereItsOutlineIs) {
  auto* ground = eng::SceneObject::Create("Ground");
  ground->Add<eng::BoxCollider>()->size = {20, 1};  // top at y = 0.5
  auto* wall = eng::SceneObject::Create("Wall");
  wall->transform.SetLocalPosition({2, 1.5f, 0});
  wall->Add<eng::BoxCollider>()->size = {1, 2};  // left face at x = 1.5
  auto* o = BodyBox("Walker", {0, 1.2f, 0}, 1, {0.02f, 0.02f}, true);
  auto* capsule = o->Add<eng::CapsuleCollider>();
  capsule->size = {0.02f, 1};
  capsule->offset = {0, 0.5f};  // feet at the object's origin
  o->Get<eng::Body>()->freezeRotation = true;
  for (int i = 0; i < 60; ++i) Step();
  // Box2D rounds every polygon by 0.01 and lets shapes sink 0.005 into each other.
  constexpr float kRound = 0.01f, kSink = 0.005f;
  // Resting: the feet sit on the ground's top.
  EXPECT_NEAR(o->transform.position().y, 0.5f + kRound - kSink, 0.002f);
  for (int i = 0; i < 60; ++i) {
    o->Get<eng::Body>()->SetVelocity({3, o->Get<eng::Body>()->velocity().y});
    Step();
  }
  // Pressed against the wall: its side, 0.01 from the middle, touches the wall's face.
  EXPECT_NEAR(o->transform.position().x, 1.5f - 0.01f - 2 * kRound + kSink, 0.002f);
}

TEST_F(ShapeTest, BrokenLayerFilesKeepTheMatrix) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{", "broken JSON: line 1, column 2: syntax error"},
      {"[]", "broken JSON: the document is no JSON object"},
      {R"({"layers": {"13": "Player"},
          "ignore": [[10, 13]], "layers": {}})",
       "broken JSON: line 2, column 33: duplicate key \"layers\" in object /"},
      {R"({"ignore": [[10]]})", "must be two layers"},
      {R"({"ignore": [[10, 32]]})", "must be two layers"},
      {R"({"ignore": {"a": 1}})", "must be a list"},
      {R"({"layers": {"x": "Player"}})", "must be a number 0..31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    eng::LayerMatrix m;
    m.Set(3, 4, false);
    log->Clear();
    EXPECT_FALSE(m.Parse(c.text, "layers.json"));
    EXPECT_TRUE(log->HasError(c.error));
    EXPECT_TRUE(log->HasError("layers.json"));
    EXPECT_FALSE(m.Touches(3, 4));
    EXPECT_TRUE(m.Touches(10, 13));
  }
  eng::LayerMatrix m;
  ASSERT_TRUE(m.Parse(R"({"layers": {"13": "Player"}, "ignore": [[10, 13], [2, 2]]})", "ok.json"));
  EXPECT_FALSE(m.Touches(13, 10));
  EXPECT_FALSE(m.Touches(2, 2));
  EXPECT_TRUE(m.Touches(0, 13));
  EXPECT_EQ(m.Mask(13), 0xFFFFFFFFu & ~(1u << 10));
  EXPECT_EQ(m.LayerByName("Player"), 13);
  EXPECT_EQ(m.LayerByName("Nobody"), -1);
  EXPECT_EQ(m.Mask(40), 0u);
}

}  // namespace
}  // namespace physics_test
