/*
 * Builds and dismantles the engine around each test. SetUp clears the engine's static state before
 * it constructs the app, which Frames then steps, and TearDown clears that state again so nothing
 * carries over to the next test. A derived fixture that overrides either must call it, since
 * Frames dereferences the app made here.
 */
#include "tests/support/headless_world.hpp"

#include <random>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/paths.hpp"

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

void HeadlessWorld::SetUp() {
  // Made first and released last, so the capture spans the resets and the app's whole life.
  log = std::make_unique<eng::LogCapture>();
  eng::Scene::ResetAll();
  eng::Routines::Clear();
  eng::Scenes::ResetForTests();
  eng::World::ResetForTests();
  eng::Clock::Reset();
  eng::Assets::SetRoots({});  // the default roots: built content, then the source pack
  eng::InputSystem::ResetForTests();
  tempDir = MakeTempDir("ashblade-test-");
  eng::AppOptions options;
  options.headless = true;
  options.dataDir = tempDir.string();
  // The random source is otherwise seeded from the clock: every test starts from the same rolls.
  options.seed = kTestSeed;
  app = std::make_unique<eng::App>(renderer, events, options);
}

void HeadlessWorld::TearDown() {
  // Scene and routines are cleared while the app still exists; the app goes after them.
  eng::Scene::ResetAll();
  eng::Routines::Clear();
  eng::Scenes::ResetForTests();
  app.reset();
  eng::Assets::SetRoots({});
  eng::InputSystem::ResetForTests();
  eng::Audio::SetBackend(nullptr);
  // With an error code, a folder that cannot be removed does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(tempDir, ec);
  eng::Paths::SetPersistentDataPath({});
  log.reset();
}

void HeadlessWorld::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) app->Frame(dt);
}

}  // namespace testing_support
