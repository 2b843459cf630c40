#include "engine/core/scene.hpp"

#include "engine/core/world.hpp"

namespace eng {
namespace {

std::unique_ptr<Scene>& ActiveSlot() {
  static std::unique_ptr<Scene> s = std::make_unique<Scene>("Untitled");
  return s;
}

bool WalkActive(SceneObject& o, const std::function<bool(SceneObject&)>& f) {
  if (o.IsDestroyed() || !o.IsActiveInTree()) return false;
  if (f(o)) return true;
  const auto& kids = o.children();
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (WalkActive(*kids[i], f)) return true;
  return false;
}

}  // namespace

Scene::~Scene() = default;

void Scene::DestroyAll() {
  while (!roots_.empty()) {
    SceneObject* first = roots_.front().get();
    DestroyNow(first);
    // DestroyNow detaches; guard against a root that refused to leave.
    if (!roots_.empty() && roots_.front().get() == first) roots_.erase(roots_.begin());
  }
}

Scene& Scene::Active() { return *ActiveSlot(); }

Scene& Scene::Persistent() {
  static Scene s("DontDestroyOnLoad");
  return s;
}

std::array<Scene*, 2> Scene::Loaded() { return {&Active(), &Persistent()}; }

void Scene::Activate(std::unique_ptr<Scene> next) {
  ActiveSlot()->DestroyAll();
  // Keep the old scene object alive until the graveyard is freed; its objects are buried.
  ActiveSlot() = std::move(next);
  Scene& scene = *ActiveSlot();
  std::vector<SceneObject*> roots;
  for (auto& r : scene.roots_) roots.push_back(r.get());
  for (SceneObject* r : roots) r->SetParentInternal(nullptr, &scene);
  for (SceneObject* r : roots)
    if (!r->IsDestroyed()) r->RefreshActivation();
  World::MarkStructureChanged();
}

void Scene::ResetAll() {
  ActiveSlot()->DestroyAll();
  Persistent().DestroyAll();
  ActiveSlot() = std::make_unique<Scene>("Untitled");
  World::CommitDestroys();
  World::FreeGraveyard();
}

SceneObject* Scene::FindByName(std::string_view name) {
  SceneObject* found = nullptr;
  ForEachActiveObject([&](SceneObject& o) {
    if (o.name == name) found = &o;
    return found != nullptr;
  });
  return found;
}

void Scene::ForEachActiveObject(const std::function<bool(SceneObject&)>& f) {
  for (Scene* s : Loaded()) {
    const auto& roots = s->roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (WalkActive(*roots[i], f)) return;
  }
}

}  // namespace eng
