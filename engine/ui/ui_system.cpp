/*
 * Keeps one CanvasTree per active root canvas and merges the draw units of the trees into one
 * sorted list. Update refreshes the trees and rebuilds the list, the render passes walk it
 * forwards and mark the units they drew, and raycasts walk it backwards over marked units only.
 * They share the State behind S(). Since Update clears the marks, a raycast between Update and
 * drawing finds nothing, so pointer events have to be dispatched before Update.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/drawable.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_tree.hpp"
#include "engine/ui/pointer_dispatch.hpp"
#include "engine/ui/ui_counters.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace eng {
namespace {

struct TreeSlot {
  std::unique_ptr<CanvasTree> tree;
  std::vector<int> path;  // scene, then sibling indices down to the canvas: hierarchy order
  bool seen = false;
};

struct SortedUnit {
  CanvasTree* tree = nullptr;
  int unit = 0;
  bool overlay = true;
  int order = 0;
  // Points into a TreeSlot. An unordered_map keeps its elements in place when it grows, and Update
  // rebuilds the list after erasing slots.
  const std::vector<int>* path = nullptr;
  int firstNode = 0;
  bool drawn = false;  // drawn in the last frame, so it may be hit
};

struct State {
  std::vector<Ref<Canvas>> canvases;
  std::unordered_map<std::uint64_t, TreeSlot> trees;
  std::vector<SortedUnit> sorted;  // draw order: camera canvases, then overlays; by order, then hierarchy
};

State& S() {
  static State s;
  return s;
}

// The index fills the high half and the generation the low one: index 3, generation 2 gives
// 0x300000002, so the same index with another generation gets its own key.
std::uint64_t Key(HandleId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

// Collected upwards, then reversed: a canvas at sibling 2 under root object 1 in an ordinary scene
// pushes 2, 1, 0 and ends as 0, 1, 2. A parent's path is a prefix of its child's and so compares
// as smaller. Paths in the persistent scene start with 1 and come last.
void HierarchyPath(const SceneObject* o, std::vector<int>& out) {
  out.clear();
  for (const SceneObject* at = o; at; at = at->parent()) out.push_back(at->transform.GetSiblingIndex());
  out.push_back(o->scene() == &Scene::Persistent() ? 1 : 0);
  std::reverse(out.begin(), out.end());
}

bool DrawsBefore(const SortedUnit& a, const SortedUnit& b) {
  if (a.overlay != b.overlay) return !a.overlay;
  if (a.order != b.order) return a.order < b.order;
  if (*a.path != *b.path) return *a.path < *b.path;
  // Units of the same tree share one path, so firstNode decides between them.
  return a.firstNode < b.firstNode;
}

void DrawUnits(Renderer& renderer, bool overlay, const Camera* camera) {
  for (SortedUnit& u : S().sorted) {
    if (u.overlay != overlay || (!overlay && u.tree->camera() != camera)) continue;
    Canvas* c = u.tree->units()[static_cast<std::size_t>(u.unit)].canvas.Get();
    // Checked again because the canvas may have been disabled or destroyed since Update built the
    // list.
    if (!c || !c->IsActiveAndEnabled()) continue;
    CanvasTree::Draw(renderer, u.tree->units()[static_cast<std::size_t>(u.unit)]);
    u.drawn = true;
  }
}

}  // namespace

UiCounters& UiWork() {
  static UiCounters c;
  return c;
}

void UiSystem::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  RenderSystem::AddPass(RenderStage::AfterWorld,
                        [](Renderer& r, const Camera* camera) { DrawUnits(r, false, camera); });
  RenderSystem::AddPass(RenderStage::Overlay, [](Renderer& r, const Camera*) { DrawUnits(r, true, nullptr); });
}

void UiSystem::DispatchPointerEvents() { PointerDispatch::Run(); }

void UiSystem::Update() {
  State& s = S();
  s.canvases.erase(std::remove_if(s.canvases.begin(), s.canvases.end(), [](const Ref<Canvas>& c) { return !c; }),
                   s.canvases.end());
  for (auto& [key, slot] : s.trees) slot.seen = false;
  // Trees update in registration order (nothing in a tree's update adds or removes canvases);
  // their order on screen is sorted below.
  for (std::size_t i = 0; i < s.canvases.size(); ++i) {
    Canvas* c = s.canvases[i].Get();
    if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    TreeSlot& slot = s.trees[Key(c->Handle())];
    if (!slot.tree) slot.tree = std::make_unique<CanvasTree>(c);
    slot.seen = true;
    HierarchyPath(c->sceneObject(), slot.path);
    slot.tree->Update();
  }
  // Sweeps out the trees whose canvas was not visited above: destroyed, disabled, removed or no
  // longer a root.
  for (auto it = s.trees.begin(); it != s.trees.end();) it = it->second.seen ? std::next(it) : s.trees.erase(it);

  s.sorted.clear();
  for (auto& [key, slot] : s.trees) {
    CanvasTree* tree = slot.tree.get();
    for (int u = 0; u < static_cast<int>(tree->units().size()); ++u) {
      const UiDrawUnit& unit = tree->units()[static_cast<std::size_t>(u)];
      s.sorted.push_back({tree, u, tree->camera() == nullptr, unit.order, &slot.path, unit.firstNode, false});
    }
  }
  // Insertion sort: stable, allocation free, and the list is short and mostly in order already.
  for (std::size_t i = 1; i < s.sorted.size(); ++i)
    for (std::size_t j = i; j > 0 && DrawsBefore(s.sorted[j], s.sorted[j - 1]); --j)
      std::swap(s.sorted[j], s.sorted[j - 1]);
}

namespace {

// Visits the hittable graphics under a screen pixel, top-most first, until `f` returns true.
template <class F>
void ForEachHit(Vec2 screen, F&& f) {
  const auto& sorted = S().sorted;
  for (auto u = sorted.rbegin(); u != sorted.rend(); ++u) {
    if (!u->drawn) continue;
    const UiDrawUnit& unit = u->tree->units()[static_cast<std::size_t>(u->unit)];
    Canvas* c = unit.canvas.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // Hits are tried in reverse, last one first, and the graphic's state is read now, so one
    // disabled since Update is skipped.
    for (auto h = unit.hits.rbegin(); h != unit.hits.rend(); ++h) {
      UiGraphic* g = h->graphic.Get();
      if (g && g->IsActiveAndEnabled() && g->pointerHit() && h->Contains(screen) && f(g)) return;
    }
  }
}

}  // namespace

std::vector<UiGraphic*> UiSystem::RaycastAll(Vec2 screen) {
  std::vector<UiGraphic*> out;
  ForEachHit(screen, [&](UiGraphic* g) {
    out.push_back(g);
    return false;
  });
  return out;
}

UiGraphic* UiSystem::Raycast(Vec2 screen) {
  UiGraphic* top = nullptr;
  ForEachHit(screen, [&](UiGraphic* g) {
    top = g;
    return true;
  });
  return top;
}

void UiSystem::AddCanvas(Canvas* canvas) {
  for (const Ref<Canvas>& c : S().canvases)
    if (c.Get() == canvas) return;
  S().canvases.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  auto& v = S().canvases;
  // Also drops any dead references met on the way. The canvas's tree stays until the next Update
  // sweeps it out.
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<Canvas>& r) { return !r.IsAlive() || r.Get() == canvas; }),
          v.end());
}

void UiSystem::ResetForTests() {
  // The render passes stay installed, since the flag in Install is not part of State; they find
  // the fresh State through S().
  S() = State{};
  PointerDispatch::Reset();
}

}  // namespace eng
