/*
 * Loads scenes in steps spread over frames. LoadAsync queues a request, one Pump reads its file,
 * the next builds a detached Scene from the text, and ActivatePending makes it the active one.
 * Load and LoadNow use the same queue but run the steps within the call. A request that fails is
 * marked done with succeeded false, and Pump drops done entries from the queue.
 */
#include "engine/assets/scenes.hpp"

#include <deque>

#include "engine/assets/assets.hpp"
#include "engine/assets/json_text.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace eng {
namespace {

struct Pending {
  std::shared_ptr<SceneLoad> op;
  int stage = 0;  // 0 read, 1 build, 2 ready to activate
  std::string text;
  std::unique_ptr<Scene> built;
};

struct State {
  std::deque<Pending> loads;
};

State& S() {
  static State s;
  return s;
}

const std::vector<std::string> kSceneExt{".json"};

std::string ScenePath(std::string_view name) { return "Scenes/" + std::string(name); }

void Fail(Pending& p, const std::string& why) {
  LogError("Scenes: cannot load \"" + p.op->sceneName + "\": " + why);
  p.op->isDone = true;
  p.op->succeeded = false;
}

}  // namespace

// Without the empty check, a name of "" would look for "Scenes/.json".
bool Scenes::Exists(std::string_view name) {
  return !name.empty() && Assets::Resolve(ScenePath(name), kSceneExt).has_value();
}

std::unique_ptr<Scene> Scenes::Build(std::string_view name, std::string_view text) {
  std::string file = ScenePath(name) + ".json";
  auto parsed = ParseJsonText(text);
  if (!parsed) {
    LogError(file + ": broken JSON: " + parsed.Error());
    return nullptr;
  }
  Json doc = std::move(parsed).Value();
  if (!doc.is_object()) {
    LogError(file + ": broken JSON: the scene is no JSON object");
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(std::string(name));
  if (!doc.contains("objects")) return scene;
  if (!doc["objects"].is_array()) {
    LogError(file + ": \"objects\" must be an array");
    return nullptr;
  }
  for (const auto& node : doc["objects"]) {
    // Each root gets its own context, so ctx.root and the fixups never reach across root trees. A
    // root that cannot be built is left out and the others still load.
    FieldLoadContext ctx;
    ctx.file = file;
    auto root = Templates::BuildTree(node, ctx);
    if (root) scene->AppendRootInternal(std::move(root));
  }
  return scene;
}

bool Scenes::Load(std::string_view name) {
  auto op = LoadAsync(name);
  if (op->isDone && !op->succeeded) return false;
  // Finish the work now; activation still waits for the end of the frame.
  for (auto& p : S().loads)
    if (p.op == op)
      while (p.stage < 2 && !p.op->isDone) {
        Pump();
      }
  return !(op->isDone && !op->succeeded);
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->sceneName = std::string(name);
  Pending p;
  p.op = op;
  // A missing scene never enters the queue: the caller gets an operation that is already done and
  // failed.
  if (!Exists(name)) {
    Fail(p, "no such scene");
    return op;
  }
  S().loads.push_back(std::move(p));
  return op;
}

void Scenes::Pump() {
  for (auto& p : S().loads) {
    if (p.op->isDone) continue;
    if (p.stage == 0) {
      auto file = Assets::Resolve(ScenePath(p.op->sceneName), kSceneExt);
      auto bytes = file ? ReadFileBytes(*file) : std::nullopt;
      if (!bytes) {
        Fail(p, "file unreadable");
        continue;
      }
      p.text.assign(bytes->begin(), bytes->end());
      p.stage = 1;
      p.op->progress = 0.3f;
    } else if (p.stage == 1) {
      p.built = Build(p.op->sceneName, p.text);
      p.text.clear();
      if (!p.built) {
        Fail(p, "broken scene file");
        continue;
      }
      p.stage = 2;
      p.op->progress = 0.9f;
    }
  }
  // Erasing waits until the loop is over because it would invalidate the iteration. Loads at stage
  // 2 are not done yet, so they stay for ActivatePending.
  std::erase_if(S().loads, [](const Pending& p) { return p.op->isDone; });
}

void Scenes::ActivatePending() {
  // One activation per frame: the first finished load; any other waits for a later frame.
  for (std::size_t i = 0; i < S().loads.size(); ++i) {
    Pending& p = S().loads[i];
    if (p.stage != 2) continue;
    std::unique_ptr<Scene> scene = std::move(p.built);
    // The erase below destroys p, so the scene is moved out and the operation copied first. The
    // operation finishes after Activate, so whoever waits on it finds the new scene active.
    auto op = p.op;
    S().loads.erase(S().loads.begin() + static_cast<std::ptrdiff_t>(i));
    Scene::Activate(std::move(scene));
    op->Finish(true);
    return;
  }
}

bool Scenes::LoadNow(std::string_view name) {
  if (!Load(name)) return false;
  ActivatePending();
  // ActivatePending takes the first finished load, which may be an older request, so the name
  // decides whether this one took effect.
  return ActiveName() == name;
}

const std::string& Scenes::ActiveName() { return Scene::Active().name(); }

bool Scenes::IsLoading() { return !S().loads.empty(); }

void Scenes::ResetForTests() { S().loads.clear(); }

}  // namespace eng
