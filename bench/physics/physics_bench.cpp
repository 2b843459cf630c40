// Ray casts and steps at the scale of a large room full of characters.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/tile_map.hpp"

namespace {

// Measured in cells; the ray benchmark also uses them as the limits of its ray origins.
constexpr int kWidth = 200, kHeight = 50;

// A 200 by 50 cell room: walls all round, a platform every 8 rows, a pillar every 20 columns.
eng::SceneObject* BuildRoom() {
  std::vector<std::string> rows(kHeight, std::string(kWidth, '.'));
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      bool wall = r == 0 || c == 0 || r == kHeight - 1 || c == kWidth - 1;
      // Platforms are 12 cells long (c % 30 from 6 to 17) with gaps of 18, on rows 4, 12, 20, 28,
      // 36 and 44.
      bool platform = r % 8 == 4 && c % 30 > 5 && c % 30 < 18;
      // Pillars stand at columns 10, 30 and so on to 190, and fill rows 39 to 48 up to the border
      // row 49.
      bool pillar = c % 20 == 10 && r > kHeight - 12;
      if (wall || platform || pillar) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
    }
  auto* room = eng::SceneObject::Create("MainTile");
  room->tag = "Ground";
  auto* map = room->Add<eng::TileMap>();
  map->rows = std::move(rows);
  // Only '#' has a palette entry; '.' marks an empty cell.
  map->palette.entries = {{'#', 0}};
  room->Add<eng::TileMapCollider>();
  return room;
}

void BM_CastRayAll10kAcrossRoom(benchmark::State& state) {
  eng::Scene::ResetAll();
  BuildRoom();
  // The fixed seed keeps the set of rays the same from run to run, and the rays are built before
  // timing starts.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(1, kWidth - 1), y(1, kHeight - 1), angle(0, 2 * eng::kPi);
  std::vector<std::pair<eng::Vec2, eng::Vec2>> rays;
  for (int i = 0; i < 10000; ++i) {
    float a = angle(rng);
    rays.push_back({{x(rng), y(rng)}, {std::cos(a), std::sin(a)}});
  }
  std::size_t hits = 0;
  for (auto _ : state) {
    // 300 is longer than the room's diagonal (about 206 for 200 by 50), so the length limit cuts
    // no ray short inside the room.
    for (const auto& [origin, dir] : rays) hits += eng::Physics::CastRayAll(origin, dir, 300).size();
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  // `hits` adds up over every iteration, so it is divided by iterations times rays rather than by
  // 10,000 alone.
  state.counters["hitsPerRay"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * 10000);
  eng::Scene::ResetAll();
}
BENCHMARK(BM_CastRayAll10kAcrossRoom)->Unit(benchmark::kMillisecond);

// 200 characters: a body with a box, and foot and body sensors on children, as the game has them.
std::vector<eng::SceneObject*> SpawnCharacters(float gravityScale) {
  std::vector<eng::SceneObject*> out;
  for (int i = 0; i < 200; ++i) {
    auto* c = eng::SceneObject::Create("Character" + std::to_string(i));
    c->layer = 10;
    const int row = i / 100;  // two rows of 100, 20 units apart
    // x runs from 2 to 190.1 and y is 2 or 22. The 1.9 spacing leaves 1.1 between neighbouring 0.8
    // wide boxes, so none overlap at the start.
    c->transform.SetLocalPosition({2.0f + static_cast<float>(i % 100) * 1.9f, 2.0f + static_cast<float>(row) * 20, 0});
    auto* body = c->Add<eng::Body>();
    body->gravityScale = gravityScale;
    body->freezeRotation = true;
    c->Add<eng::BoxCollider>()->size = {0.8f, 1.6f};
    for (const char* sensor : {"Foot", "Body"}) {
      auto* s = eng::SceneObject::Create(sensor, c);
      auto* box = s->Add<eng::BoxCollider>();
      box->isTrigger = true;
      // The name's first letter picks the shape. The foot sensor is centred on the box's lower
      // edge (-0.8, half of 1.6) and so straddles it; the body sensor reaches 0.05 past the box on
      // every side.
      box->size = sensor[0] == 'F' ? eng::Vec2{0.6f, 0.2f} : eng::Vec2{0.9f, 1.7f};
      if (sensor[0] == 'F') s->transform.SetLocalPosition({0, -0.8f, 0});
    }
    out.push_back(c);
  }
  return out;
}

void BM_Step200BodiesResting(benchmark::State& state) {
  eng::Scene::ResetAll();
  BuildRoom();
  SpawnCharacters(5);
  // 100 steps of 0.02 s give the characters 2 s to fall and settle before timing, so the landing
  // isn't measured.
  for (int i = 0; i < 100; ++i) eng::Physics::Simulate(0.02f);
  for (auto _ : state) eng::Physics::Simulate(0.02f);
  eng::Scene::ResetAll();
}
BENCHMARK(BM_Step200BodiesResting)->Unit(benchmark::kMicrosecond);

// The game places its characters itself every step (gravity 0, transform writes).
void BM_Step200BodiesPlaced(benchmark::State& state) {
  eng::Scene::ResetAll();
  BuildRoom();
  auto characters = SpawnCharacters(0);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      eng::Vec3 p = characters[i]->transform.localPosition;
      // The index shifts the phase, so neighbours move differently and their spacing keeps
      // changing. A step moves a character at most 0.05, and over time the sine sums to a sway
      // about 5 units wide, not a steady drift.
      p.x += std::sin(t + static_cast<float>(i)) * 0.05f;
      characters[i]->transform.SetLocalPosition(p);
    }
    eng::Physics::Simulate(0.02f);
  }
  eng::Scene::ResetAll();
}
BENCHMARK(BM_Step200BodiesPlaced)->Unit(benchmark::kMicrosecond);

}  // namespace
