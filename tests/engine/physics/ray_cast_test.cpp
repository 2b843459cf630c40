#include <cmath>
#include <set>

#include "engine/core/scene_object.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/tile_map.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

using eng::Physics;
using eng::Vec2;

class RayCastTest : public PhysicsTest {
 protected:
  // Solid terrain of painted cells, tagged "Ground", under "Main(Physics)" as rooms have it.
  static eng::SceneObject* Terrain(std::vector<std::string> rows, eng::CellPos origin = {0, 0}) {
    auto* parent = eng::SceneObject::Create("Main(Physics)");
    auto* o = eng::SceneObject::Create("MainTile", parent);
    o->tag = "Ground";
    auto* map = o->Add<eng::TileMap>();
    map->rows = std::move(rows);
    map->palette.entries = {{'#', 0}};
    map->origin = origin;
    o->Add<eng::TileMapCollider>();
    return o;
  }

  // Boundary crossings of one collider along repeated casts, as the stuck check counts them:
  // odd means the start lies inside.
  static int Crossings(Vec2 start, Vec2 dir, const eng::Collider* terrain) {
    std::vector<Vec2> points;
    Vec2 from = start;
    for (int guard = 0; guard < 100; ++guard) {
      bool found = false;
      for (const auto& hit : Physics::CastRayAll(from + dir * 0.1f, dir, 300)) {
        if (hit.collider != terrain) continue;
        points.push_back(hit.point);
        from = hit.point;
        found = true;
        break;
      }
      if (!found) break;
    }
    return static_cast<int>(points.size());
  }
};

TEST_F(RayCastTest, HitsEveryColliderOnceNearestFirst) {
  // Added out of order; each box is crossed twice (in and out) but reported once.
  Box("Far", {6, 0, 0});
  Box("Near", {2, 0, 0});
  Box("Middle", {4, 0, 0}, {1, 1}, true);  // triggers are hit too
  Box("Aside", {4, 5, 0});
  auto hits = Physics::CastRayAll({0, 0}, {1, 0}, 100);
  ASSERT_EQ(hits.size(), 3u);
  const char* names[] = {"Near", "Middle", "Far"};
  const float distances[] = {1.5f, 3.5f, 5.5f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(hits[i].object->name, names[i]);
    EXPECT_NEAR(hits[i].distance, distances[i], 1e-4);
    EXPECT_NEAR(hits[i].point.x, distances[i], 1e-4);
    EXPECT_NEAR(hits[i].normal.x, -1, 1e-4);
    EXPECT_NEAR(hits[i].fraction, distances[i] / 100, 1e-6);
    EXPECT_EQ(hits[i].collider, hits[i].object->Get<eng::Collider>());
  }
  auto nearest = Physics::CastRay({0, 0}, {1, 0});
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->object->name, "Near");
  EXPECT_EQ(nearest->fraction, 0);  // unlimited length
  // Too short to reach anything, or no direction at all.
  EXPECT_TRUE(Physics::CastRayAll({0, 0}, {1, 0}, 1.4f).empty());
  EXPECT_TRUE(Physics::CastRayAll({0, 0}, {0, 0}, 10).empty());
  EXPECT_TRUE(Physics::CastRayAll({0, 0}, {1, 0}, 0).empty());
}

TEST_F(RayCastTest, TerrainIsOneColliderWithTwoSidedOutlineEdges) {
  // A solid block x 0..10, y 0..3, with a hole at the middle.
  auto* terrain = Terrain({"##########", "####..####", "##########"});
  Box("Beyond", {14, 1.5f, 0});
  auto* collider = terrain->Get<eng::Collider>();

  // From inside the rock: the nearest crossing is the hole's wall, with the tag of the map.
  auto hits = Physics::CastRayAll({0.5f, 1.5f}, {1, 0}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, collider);
  EXPECT_EQ(hits[0].tag, "Ground");
  EXPECT_NEAR(hits[0].point.x, 4, 1e-4);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-4);  // faces the ray's origin
  EXPECT_EQ(hits[1].object->name, "Beyond");

  EXPECT_EQ(Crossings({0.5f, 1.5f}, {1, 0}, collider), 3);   // inside: odd
  EXPECT_EQ(Crossings({4.5f, 1.5f}, {1, 0}, collider), 2);   // in the hole: even
  EXPECT_EQ(Crossings({-3, 1.5f}, {1, 0}, collider), 4);     // outside: even
  EXPECT_EQ(Crossings({2.5f, 2.5f}, {0, -1}, collider), 1);  // inside, leaving downward
}

TEST_F(RayCastTest, LayerMaskChoosesTheLayersHit) {
  auto* monster = Box("Monster", {2, 0, 0});
  monster->layer = 10;
  auto* player = Box("Player", {4, 0, 0});
  player->layer = 13;
  auto only = [](std::uint32_t mask) {
    std::vector<std::string> names;
    for (const auto& h : Physics::CastRayAll({0, 0}, {1, 0}, 10, mask)) names.push_back(h.object->name);
    return names;
  };
  EXPECT_EQ(only(1u << 13), std::vector<std::string>{"Player"});
  EXPECT_EQ(only(1u << 10), std::vector<std::string>{"Monster"});
  EXPECT_EQ(only((1u << 10) | (1u << 13)), (std::vector<std::string>{"Monster", "Player"}));
  EXPECT_TRUE(only(1u << 0).empty());
}

TEST_F(RayCastTest, MirroredBodiesMirrorTheirColliders) {
  struct Case {
    const char* name;
    eng::Vec3 euler;
    eng::Vec3 scale;
    float side;  // +1 when the weapon ends up right of the body, -1 when mirrored left
  };
  const Case cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, 1},
      {"y rotation 180", {0, 180, 0}, {1, 1, 1}, -1},
      {"negative x scale", {0, 0, 0}, {-1, 1, 1}, -1},
      {"both cancel", {0, 180, 0}, {-1, 1, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Scene::ResetAll();
    auto* character = eng::SceneObject::Create("Character");
    character->transform.SetLocalRotation(eng::Quat::Euler(c.euler));
    character->transform.SetLocalScale(c.scale);
    character->Add<eng::Body>()->gravityScale = 0;
    auto* weapon = Box("Weapon", {2, 0, 0}, {1, 0.5f}, true, character);
    weapon->Get<eng::BoxCollider>()->offset = {0.5f, 0};  // mirrored as well
    Step();
    float side = c.side;
    auto hits = Physics::CastRayAll({0, 0}, {side, 0}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.x, side * 2.0f, 1e-4);  // near face: 2.5 - 0.5 from the centre
    EXPECT_TRUE(Physics::CastRayAll({0, 0}, {-side, 0}, 10).empty());
    // Overlaps agree with the rays.
    EXPECT_EQ(Physics::OverlapPoint({side * 2.9f, 0}).size(), 1u);
    EXPECT_TRUE(Physics::OverlapPoint({-side * 2.9f, 0}).empty());
  }
}

TEST_F(RayCastTest, ARayStartingInsideASolidShapeHitsItAtOnce) {
  Box("Crate", {0, 0, 0}, {2, 2});
  Box("Wall", {5, 0, 0});
  auto hits = Physics::CastRayAll({0, 0}, {1, 0}, 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name, "Crate");
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-6);
  EXPECT_EQ(hits[1].object->name, "Wall");
}

TEST_F(RayCastTest, StaticRaysSeeOnlyCollidersWithoutABodyAndFollowTheirChanges) {
  auto* crate = Box("Crate", {0, 0, 0}, {2, 2});
  Box("Wall", {6, 0, 0});
  BodyBox("Walker", {3, 0, 0});
  auto* trigger = Box("Zone", {4.5f, 0, 0}, {1, 1}, true);
  std::vector<eng::RayHit> hits;
  auto names = [&] {
    std::vector<std::string> out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(h.object->name);
    return out;
  };
  // The body's box lies on the way but is not static; a start inside a static shape still hits it.
  Physics::CastRayAllStatic({0, 0}, {1, 0}, 10, eng::kAllLayers, hits);
  EXPECT_EQ(names(), (std::vector<std::string>{"Crate", "Zone", "Wall"}));
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].tag, crate->tag);
  Physics::CastRayAll({0, 0}, {1, 0}, 10, eng::kAllLayers, hits);
  EXPECT_EQ(names(), (std::vector<std::string>{"Crate", "Walker", "Zone", "Wall"}));

  // Switched off, given a body, or moved: the static tree follows.
  trigger->SetActive(false);
  crate->Add<eng::Body>()->gravityScale = 0;
  Box("Post", {2, 0, 0}, {0.5f, 4});
  Physics::SyncTransforms();
  Physics::CastRayAllStatic({-3, 0}, {1, 0}, 20, eng::kAllLayers, hits);
  EXPECT_EQ(names(), (std::vector<std::string>{"Post", "Wall"}));
}

TEST_F(RayCastTest, OverlapQueriesFindEachColliderOnce) {
  Box("A", {0, 0, 0});
  Box("B", {3, 0, 0}, {1, 1}, true);
  auto* c = Box("C", {0, 5, 0});
  c->layer = 11;
  auto names = [](const std::vector<eng::Collider*>& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (auto* col : list) out.push_back(col->sceneObject()->name);
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapBox({1.5f, 0}, {4, 1})), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(Physics::OverlapCircle({0, 2.5f}, 3)), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(names(Physics::OverlapCircle({0, 2.5f}, 3, 1u << 11)), std::vector<std::string>{"C"});
  EXPECT_EQ(names(Physics::OverlapPoint({3.2f, 0.2f})), std::vector<std::string>{"B"});
  EXPECT_TRUE(Physics::OverlapPoint({1.5f, 0}).empty());
  // A 45 degree box reaches corners an upright one misses.
  EXPECT_TRUE(Physics::OverlapBox({1.3f, 0}, {1.2f, 1.2f}).empty());
  EXPECT_EQ(names(Physics::OverlapBox({1.3f, 0}, {1.2f, 1.2f}, 45)), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace physics_test
