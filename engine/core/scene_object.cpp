/*
 * Builds and takes apart the object tree and decides when component hooks run. Activation flows
 * downward: an object is active when its own flag is on and its parent is active, or for a root
 * when it has a scene, and a change reaches its components before its children. Destruction runs
 * the hooks first, then detaches the object and hands it to World for burial. Since hooks may
 * change the tree, the walks that run them go over snapshots.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scratch.hpp"
#include "engine/core/world.hpp"

namespace eng {
namespace {

// Snapshots walked while hooks run (which may add, remove or destroy anything), kept from
// call to call so switching objects on and off (pooled effects, pickups) allocates nothing.
ScratchLists<SceneObject*>& ChildSnapshots() {
  static ScratchLists<SceneObject*> lists;
  return lists;
}
ScratchLists<Component*>& ComponentSnapshots() {
  static ScratchLists<Component*> lists;
  return lists;
}

}  // namespace

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  std::unique_ptr<SceneObject> o(new SceneObject(std::move(name)));
  SceneObject* raw = o.get();
  if (parent) {
    parent->children_.push_back(std::move(o));
    raw->SetParentInternal(parent, parent->scene_, static_cast<int>(parent->children_.size()) - 1);
  } else {
    Scene& scene = Scene::Active();
    scene.AppendRootInternal(std::move(o));
    const std::size_t roots = scene.StoredRootsInternal().size() - scene.FirstOpenRootInternal();
    raw->SetParentInternal(nullptr, &scene, static_cast<int>(roots) - 1);
  }
  // There are no components yet, so this runs no hooks; it sets the active flag that makes a later
  // AddComponent go live at once.
  raw->RefreshActivation();
  return raw;
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject::~SceneObject() = default;

const Name& SceneObject::DefaultTag() {
  static const Name untagged("Untagged");
  return untagged;
}

bool SceneObject::IsLive() const { return scene_ != nullptr && !IsDestroyed(); }

// Only relinks. The caller has already put the owning pointer in the new list, and calls
// RefreshActivation itself where the live state has to follow.
void SceneObject::SetParentInternal(SceneObject* parent, Scene* scene, int) {
  parent_ = parent;
  transform.MarkMovedInternal();
  SetSceneRecursive(scene);
  World::MarkStructureChanged();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

// Hands ownership to the caller, or returns null when no list holds the object. scene_ keeps its
// old value, so the caller must set it afterwards.
std::unique_ptr<SceneObject> SceneObject::DetachInternal() {
  std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (scene_) {
    // The stored list: the search never meets the empty slots of closed roots, and the erase is
    // past them (see Scene::StoredRootsInternal).
    list = &scene_->StoredRootsInternal();
  }
  if (!list) return nullptr;
  // Search from the back: the newest objects are the ones most often taken out.
  auto rit = std::find_if(list->rbegin(), list->rend(), [this](auto& p) { return p.get() == this; });
  if (rit == list->rend()) return nullptr;
  // A reverse iterator's base is one past its element: for a match at index 2 the base is 3, and
  // stepping once first gives 2.
  auto it = std::next(rit).base();
  std::unique_ptr<SceneObject> self = std::move(*it);
  list->erase(it);
  parent_ = nullptr;
  transform.MarkMovedInternal();
  World::MarkStructureChanged();
  return self;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  World::MarkStructureChanged();
  RefreshActivation();
}

void SceneObject::RefreshActivation() {
  bool parentActive = parent_ ? parent_->activeInTree_ : (scene_ != nullptr);
  UpdateActivation(parentActive);
}

void SceneObject::UpdateActivation(bool parentActive) {
  if (IsDestroyed()) return;
  bool now = parentActive && activeSelf_ && scene_ != nullptr;
  // Stopping here skips the whole subtree and keeps hooks from running twice for one change.
  if (now == activeInTree_) return;
  // Set before the hooks run, because GoLive checks this flag and would otherwise refuse every
  // component.
  activeInTree_ = now;
  World::MarkStructureChanged();
  if (now)
    ActivateComponents();
  else
    DeactivateComponents();
  // Hooks may add or destroy children; walk a snapshot and skip the destroyed.
  auto kids = ChildSnapshots().Take();
  for (auto& c : children_) kids->push_back(c.get());
  for (SceneObject* k : *kids) {
    // A hook may have moved a child to another parent, whose state it now follows.
    if (k->IsDestroyed() || k->parent_ != this) continue;
    // Reads the flag again instead of using now, as a hook may have switched this object
    // meanwhile.
    k->UpdateActivation(activeInTree_);
  }
}

namespace {

// OnCreate runs once per component, even a disabled one. Each flag is set before its hook, so a
// nested call cannot run that hook again.
void GoLive(Component* c) {
  auto& life = c->Life();
  if (!life.created) {
    life.created = true;
    World::SafeCall(c, "OnCreate", [c] { c->OnCreate(); });
  }
  // OnCreate may have destroyed or disabled the component, or already brought it live through a
  // nested call.
  if (c->IsDestroyed() || !c->IsEnabled() || life.live) return;
  if (!c->sceneObject() || !c->sceneObject()->IsActiveInTree()) return;
  life.live = true;
  World::SafeCall(c, "OnEnabled", [c] { c->OnEnabled(); });
  if (!life.started) World::QueueFirstFrame(c);
}

// Pairs each OnDisabled with an earlier OnEnabled: a component that never went live gets neither.
void GoDead(Component* c) {
  auto& life = c->Life();
  if (!life.live) return;
  life.live = false;
  World::SafeCall(c, "OnDisabled", [c] { c->OnDisabled(); });
}

}  // namespace

void SceneObject::ActivateComponents() {
  auto list = ComponentSnapshots().Take();
  for (auto& c : components_) list->push_back(c.get());
  for (Component* c : *list) {
    // If a hook switches the object off, the remaining components must not go live.
    if (c->IsDestroyed() || !activeInTree_) continue;
    GoLive(c);
  }
}

void SceneObject::DeactivateComponents() {
  auto list = ComponentSnapshots().Take();
  for (auto& c : components_) list->push_back(c.get());
  for (Component* c : *list)
    if (!c->IsDestroyed()) GoDead(c);
}

void SceneObject::ComponentsChanged() {
  static std::uint64_t lastVersion = 0;
  // The counter is shared by all objects and starts at 1, leaving 0 for an object whose components
  // never changed.
  componentsVersion_ = ++lastVersion;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->AttachTo(this);
  components_.push_back(std::move(component));
  ComponentsChanged();
  World::MarkStructureChanged();
  if (activeInTree_) GoLive(raw);
  return raw;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  World::MarkStructureChanged();
  // The flag is stored even when nothing can run yet; GoLive reads it once the owner becomes
  // active.
  if (IsDestroyed() || !owner_) return;
  if (on && owner_->IsActiveInTree())
    GoLive(this);
  else if (!on)
    GoDead(this);
}

namespace {

// Routines are stopped after OnDestroyed, so those started by either hook end too. The destroyed
// mark comes last, leaving the component valid during its hooks.
void DestroyComponentHooks(Component* c) {
  GoDead(c);
  World::SafeCall(c, "OnDestroyed", [c] { c->OnDestroyed(); });
  c->StopAllRoutines();
  c->MarkDestroyedInternal();
}

}  // namespace

void SceneObject::Remove(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [component](auto& p) { return p.get() == component; });
  if (it == components_.end() || component->IsDestroyed()) return;
  DestroyComponentHooks(component);
  // Find again: hooks may have added components and moved the vector.
  it = std::find_if(components_.begin(), components_.end(), [component](auto& p) { return p.get() == component; });
  if (it == components_.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  ComponentsChanged();
  World::MarkStructureChanged();
  World::Bury(std::move(owned));
}

void SceneObject::DestroyHooks() {
  if (IsDestroyed()) return;
  // Children first lose their live state with the parent, as on deactivation.
  {
    auto list = ComponentSnapshots().Take();
    for (auto& c : components_) list->push_back(c.get());
    for (Component* c : *list)
      if (!c->IsDestroyed()) DestroyComponentHooks(c);
  }
  // Taken after the component hooks, so children they added are destroyed as well.
  auto kids = ChildSnapshots().Take();
  for (auto& k : children_) kids->push_back(k.get());
  for (SceneObject* k : *kids) k->DestroyHooks();
  activeInTree_ = false;
  MarkDestroyed();
}

void DestroyNow(SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  object->DestroyHooks();
  LeaveAfterDestroyInternal(object);
}

void LeaveAfterDestroyInternal(SceneObject* object) {
  std::unique_ptr<SceneObject> owned = object->DetachInternal();
  // Must follow the detach, which finds a root's list through scene_; clearing it earlier would
  // leave the root in that list.
  object->SetSceneRecursive(nullptr);
  World::MarkStructureChanged();
  if (owned) World::Bury(std::move(owned));
}

void DestroyLater(SceneObject* object) {
  if (object && !object->IsDestroyed()) World::QueueDestroy(object);
}

void KeepAcrossScenes(SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  SceneObject* root = object;
  while (root->parent()) root = root->parent();
  Scene& persistent = Scene::Persistent();
  if (root->scene() == &persistent) return;
  std::unique_ptr<SceneObject> owned = root->DetachInternal();
  // A tree outside any scene has no list to leave, so it stays with its owner.
  if (!owned) return;
  persistent.AppendRootInternal(std::move(owned));
  // The whole tree changes scene without a refresh, so its active state stays and no hooks run.
  root->SetParentInternal(nullptr, &persistent);
}

}  // namespace eng
