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
  // The first root still in the scene is destroyed each time, as hooks may add, keep, move or
  // destroy roots while it closes. A root still first when its hooks are done leaves an empty
  // slot rather than being erased from the front, which shifted every root after it and made
  // closing a scene quadratic in its roots; Settle drops the slots in one go.
  while (closed_ < roots_.size()) {
    SceneObject* first = roots_[closed_].get();
    if (!first->IsDestroyed()) {
      first->DestroyHooks();
      if (closed_ < roots_.size() && roots_[closed_].get() == first && !first->parent() && first->scene() == this) {
        // What DestroyNow does after the hooks, leaving the list at its first root's slot.
        std::unique_ptr<SceneObject> owned = std::move(roots_[closed_]);
        ++closed_;
        World::MarkStructureChanged();
        first->SetSceneRecursive(nullptr);
        World::MarkStructureChanged();
        World::Bury(std::move(owned));
        continue;
      }
      // Its hooks moved it: it leaves from where it is now, as DestroyNow has it.
      LeaveAfterDestroyInternal(first);
    }
    // Guard against a root that refused to leave.
    if (closed_ < roots_.size() && roots_[closed_].get() == first) {
      std::unique_ptr<SceneObject> refused = std::move(roots_[closed_]);
      ++closed_;
    }
  }
  Settle();
}

void Scene::SettleSlow() const {
  roots_.erase(roots_.begin(), roots_.begin() + static_cast<std::ptrdiff_t>(closed_));
  closed_ = 0;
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
  for (auto& r : scene.roots()) roots.push_back(r.get());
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
  // Over the stored list: a hook finding something while its scene closes costs no shift.
  for (Scene* s : Loaded()) {
    const auto& roots = s->StoredRootsInternal();
    for (std::size_t i = s->FirstOpenRootInternal(); i < roots.size(); ++i)
      if (roots[i] && WalkActive(*roots[i], f)) return;
  }
}

}  // namespace eng
