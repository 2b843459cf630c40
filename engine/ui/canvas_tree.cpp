/*
 * Turns the objects under one root canvas into batched triangles and hit areas, redoing only what
 * changed since the last frame. The objects sit in one flat depth-first list, so a parent comes
 * before its children and a subtree is a contiguous range. Update checks that list against the
 * live hierarchy, rebuilds it on a mismatch, then runs Layout, Place, BuildMeshes and BuildUnit in
 * that order, each reading what the earlier ones stored in the nodes. Changes reach the last step
 * through a dirty flag on each draw unit, the part of the tree that is drawn together. Draw then
 * sends a finished unit to the renderer and changes nothing in it.
 */
#include "engine/ui/canvas_tree.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/material_draw.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_clip.hpp"
#include "engine/ui/ui_counters.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"

namespace eng {

// Scales first, then rotates, then moves: the scale multiplies the columns of the rotation and the
// position fills the fourth column. The rotation formula holds for a unit quaternion. With no
// rotation, scale (2, 3, 1) and position (5, 0, 0), the point (1, 1, 0) lands on (7, 3, 0).
UiMatrix UiMatrix::FromTrs(Vec3 p, Quat q, Vec3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                         {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                         {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  const float scale[3] = {s.x, s.y, s.z};
  const float t[3] = {p.x, p.y, p.z};
  UiMatrix out;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out.m[i][j] = r[i][j] * scale[j];
    out.m[i][3] = t[i];
  }
  return out;
}

// The product applies `o` first and this matrix second. The bottom row is not stored and counts as
// 0 0 0 1, which is why this matrix's own translation is added in the last column only.
UiMatrix UiMatrix::operator*(const UiMatrix& o) const {
  UiMatrix out;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
      if (j == 3) v += m[i][3];
      out.m[i][j] = v;
    }
  }
  return out;
}

bool UiHitEntry::Contains(Vec2 p) const {
  if (clip && !clip->Contains(p)) return false;
  // Inside the convex quad: on the same side of every edge (either winding, for mirrors).
  bool neg = false, pos = false;
  // For the square (0, 0) to (2, 2), the point (1, 1) gives a cross product of 2 at every edge and
  // is inside; (3, 1) gives 2 at the first edge and -2 at the second, so it is outside. A zero
  // sets neither flag, so points on an edge count as inside.
  for (int i = 0; i < 4; ++i) {
    Vec2 a = corners[i], b = corners[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross < 0) neg = true;
    if (cross > 0) pos = true;
  }
  return !(neg && pos);
}

namespace {

// Index and generation both go into the key, so handles that differ in either get different keys:
// index 2, generation 3 gives 0x0000000200000003.
std::uint64_t Key(HandleId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

// Rounds outwards so that partly covered pixels stay visible: 10.2 to 20.5 becomes 10 to 21, a
// width of 11. An inverted rectangle ends up with size 0.
ClipRect ToClipRect(const RectF& r) {
  int x0 = SaturatingInt(std::floor(r.xMin())), y0 = SaturatingInt(std::floor(r.yMin()));
  int x1 = SaturatingInt(std::ceil(r.xMax())), y1 = SaturatingInt(std::ceil(r.yMax()));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// NaN needs its own test because std::clamp would hand it through, and it would then spread to
// every node below the group.
float GroupAlpha(float a) { return std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

// The pivot is the origin of a rect's own space: a size of 100x40 with its pivot at (0.5, 0.5)
// runs from (-50, -20) to (50, 20).
RectF LocalRect(const UiRect& r) {
  Vec2 s = r.laidOutSize(), p = r.pivot();
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

// All four corners are mapped because the y flip, a mirror or a rotation can make any of them the
// lowest or highest. For a rotated rect the result is the box around it, larger than the rect
// itself.
RectF ScreenBounds(const UiAffine& m, const RectF& r) {
  const Vec2 c[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.yMin()}), m.Apply(r.max()), m.Apply({r.xMin(), r.yMax()})};
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& v : c) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  return RectF::FromMinMax(lo, hi);
}

}  // namespace

// The last mesh built for one graphic, next to the inputs it was built from, so BuildMeshes can
// tell whether it still holds. The tree's map or spare list owns it, and nodes only point to it.
struct CanvasTree::GraphicCache {
  UiMesh mesh;
  std::uint32_t version = 0;
  RectF rect;
  float pixelsPerUnit = 0;
  // "_GameTime" and "_ScrollSpeed" of the graphic's material at the last build: an image
  // scrolling with them is built again when they change.
  float gameTime = 0, scrollSpeed = 0;
  bool built = false;
  // Cleared on every cache in the map before a rebuild and set again by Add; what is still false
  // afterwards has left the tree.
  bool seen = false;
};

// Component pointers here are only used after this frame's Revalidate matched the node's
// object and component handles, so none of them can be stale.
struct CanvasTree::Node {
  SceneObject* object = nullptr;
  HandleId id;
  // Links between nodes are indices because the node list grows while it is built, which would
  // leave pointers dangling. The root has -1.
  int parent = -1;
  int end = 0;  // one past the last node of its subtree
  int unit = 0;
  // Start of this object's run of handles in componentIds_, which holds those of all nodes back to
  // back.
  int firstComponent = 0;
  int componentCount = 0;
  UiRect* rect = nullptr;
  UiGraphic* graphic = nullptr;
  UiGroupAlpha* group = nullptr;
  UiGrid* grid = nullptr;
  UiScroll* scroll = nullptr;
  UiClip* clipper = nullptr;
  Canvas* canvas = nullptr;  // a nested canvas on this object
  bool ownUnit = false;      // that canvas draws on its own
  GraphicCache* cache = nullptr;
  int viewportNode = -1;  // for a scroll: the node of its viewport, checked by handle each frame
  // Placement of the last frame.
  bool placed = false;
  Vec3 seenPosition;
  Quat seenRotation;
  Vec3 seenScale;
  UiMatrix matrix;  // own space to the root canvas's space
  UiAffine screen;  // own space to screen pixels
  // Read by the children later in the same Place pass, which must recompute their matrix when it
  // is set.
  bool matrixChanged = true;
  float alpha = 1;
  bool hits = true;
  bool clipped = false;
  RectF clip;
  std::uint32_t clipStamp = 0;  // equals the tree's stamp when this node clips its children
  // These three hold what the last BuildMeshes saw; a difference marks the unit dirty, and
  // BuildUnit reads them instead of asking the graphic again.
  bool drawn = false;
  bool hadMaterial = false;
  bool hitFlag = false;
};

CanvasTree::CanvasTree(Canvas* root) : root_(root) {
  // The spare list is capped: its room made now, graphics leaving the tree never grow it.
  spareGraphics_.reserve(kMaxSpareGraphics);
}
// Defined here, where GraphicCache and Node are complete types, as destroying their owners
// requires.
CanvasTree::~CanvasTree() = default;

Canvas* CanvasTree::root() const { return root_.Get(); }
Camera* CanvasTree::camera() const { return camera_.Get(); }

// The walk has to match node for node and also use up the whole list; nodes left over mean that
// objects have gone.
bool CanvasTree::Revalidate() {
  Canvas* c = root_.Get();
  if (!c || nodes_.empty()) return false;
  int i = 0;
  return Visit(c->sceneObject(), i) && i == static_cast<int>(nodes_.size());
}

// Repeats the depth-first walk of Add and compares handles instead of creating nodes. `i` is the
// next node expected, and each call moves it past the whole subtree. The first difference ends the
// walk and makes Update rebuild.
bool CanvasTree::Visit(SceneObject* o, int& i) {
  if (i >= static_cast<int>(nodes_.size())) return false;
  Node& n = nodes_[static_cast<std::size_t>(i)];
  if (!(o->Handle() == n.id)) return false;
  const auto& cs = o->components();
  if (static_cast<int>(cs.size()) != n.componentCount) return false;
  for (int k = 0; k < n.componentCount; ++k)
    if (!(cs[static_cast<std::size_t>(k)]->Handle() == componentIds_[static_cast<std::size_t>(n.firstComponent + k)]))
      return false;
  // A nested canvas that starts or stops drawing on its own moves its subtree to another unit,
  // which needs a rebuild. Its pointer may be read only after the component handles above have
  // matched.
  if (n.canvas && i > 0 && n.ownUnit != (n.canvas->IsEnabled() && n.canvas->overrideSorting)) return false;
  n.object = o;
  int self = i++;
  for (auto& child : o->children()) {
    if (child->IsDestroyed() || !child->IsActiveInTree()) continue;
    if (!Visit(child.get(), i)) return false;
  }
  // Catches children missing at the end of a subtree: if a node's stored end is 6 and the walk
  // stops at 5, the list is out of date.
  return i == nodes_[static_cast<std::size_t>(self)].end;
}

// Appends the object and its active descendants depth first. `unit` is the draw unit inherited
// from the parent.
void CanvasTree::Add(SceneObject* o, int parent, int unit) {
  int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  Node& n = nodes_.back();
  n.object = o;
  n.id = o->Handle();
  n.parent = parent;
  n.firstComponent = static_cast<int>(componentIds_.size());
  n.componentCount = static_cast<int>(o->components().size());
  for (auto& comp : o->components()) componentIds_.push_back(comp->Handle());
  // An object whose components are the ones it had keeps its roles: no casts for it.
  const Node* before = nullptr;
  const std::uint64_t key = Key(n.id);
  // This binary search relies on Rebuild having sorted previous_ by key.
  const auto it =
      std::lower_bound(previous_.begin(), previous_.end(), key,
                       [](const std::pair<std::uint64_t, std::size_t>& p, std::uint64_t k) { return p.first < k; });
  if (it != previous_.end() && it->first == key) {
    const Node& old = oldNodes_[it->second];
    bool same = old.componentCount == n.componentCount;
    for (int k = 0; same && k < n.componentCount; ++k)
      same = oldComponentIds_[static_cast<std::size_t>(old.firstComponent + k)] ==
             componentIds_[static_cast<std::size_t>(n.firstComponent + k)];
    if (same) before = &old;
  }
  if (before) {
    n.rect = before->rect;
    n.graphic = before->graphic;
    n.group = before->group;
    n.grid = before->grid;
    n.scroll = before->scroll;
    n.clipper = before->clipper;
    n.canvas = before->canvas;  // the root (index 0) is this tree's own and never nested in it
  } else {
    for (auto& comp : o->components()) {
      Component* c = comp.get();
      if (c->IsDestroyed()) continue;
      if (!n.rect) n.rect = dynamic_cast<UiRect*>(c);
      if (!n.graphic) n.graphic = dynamic_cast<UiGraphic*>(c);
      if (!n.group) n.group = dynamic_cast<UiGroupAlpha*>(c);
      if (!n.grid) n.grid = dynamic_cast<UiGrid*>(c);
      if (!n.scroll) n.scroll = dynamic_cast<UiScroll*>(c);
      if (!n.clipper) n.clipper = dynamic_cast<UiClip*>(c);
      if (!n.canvas && index > 0) n.canvas = dynamic_cast<Canvas*>(c);
    }
  }
  if (n.canvas && n.canvas->IsEnabled() && n.canvas->overrideSorting) {
    n.ownUnit = true;
    // The canvas's own object already belongs to the new unit, and so do its descendants, as the
    // changed value is what the recursion passes on.
    unit = NewUnit(n.canvas, index);
  }
  n.unit = unit;
  if (n.graphic) {
    // The old node's cache is still alive here, since Rebuild drops unused caches only after the
    // whole walk.
    if (before && before->cache) {
      n.cache = before->cache;
    } else {
      n.cache = CacheFor(Key(n.graphic->Handle()));
    }
    n.cache->seen = true;
  }
  for (auto& child : o->children()) {
    if (child->IsDestroyed() || !child->IsActiveInTree()) continue;
    Add(child.get(), index, unit);
  }
  // Looked up again by index: the recursion may have reallocated nodes_, after which `n` must not
  // be used.
  nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(nodes_.size());
}

// Returns the index of the new unit. A recycled unit still holds its old lists; the dirty flag
// makes BuildUnit clear and refill them before they are drawn.
int CanvasTree::NewUnit(Canvas* canvas, int firstNode) {
  // Old units lend their storage, so a rebuild reuses the draw lists' memory.
  if (!spareUnits_.empty()) {
    units_.push_back(std::move(spareUnits_.back()));
    spareUnits_.pop_back();
  } else {
    units_.emplace_back();
  }
  UiDrawUnit& u = units_.back();
  u.canvas = canvas;
  u.firstNode = firstNode;
  u.dirty = true;
  return static_cast<int>(units_.size()) - 1;
}

// Makes the node list anew while carrying over the roles and meshes of objects that stay. The old
// list serves as a lookup table during the walk, then caches no node claimed are moved to the
// spares or freed. Without a root the list stays empty, and Update stops there.
void CanvasTree::Rebuild() {
  // Swapped, not moved: both lists keep their storage from one rebuild to the next.
  std::swap(oldNodes_, nodes_);
  std::swap(oldComponentIds_, componentIds_);
  nodes_.clear();
  componentIds_.clear();
  previous_.clear();
  for (std::size_t i = 0; i < oldNodes_.size(); ++i) previous_.emplace_back(Key(oldNodes_[i].id), i);
  // One entry per object, the last one seen first among equal keys, then kept alone.
  std::sort(previous_.begin(), previous_.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && a.second > b.second);
  });
  previous_.erase(
      std::unique(previous_.begin(), previous_.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
      previous_.end());
  for (auto& u : units_) spareUnits_.push_back(std::move(u));
  units_.clear();
  for (auto& [key, cache] : graphics_) cache->seen = false;
  Canvas* c = root_.Get();
  if (!c) return;
  // Unit 0 has to exist before Add puts the root object into it.
  NewUnit(c, 0);
  Add(c->sceneObject(), -1, 0);
  // Emptied only now, because previous_ holds indices into this list and Add reads it for the
  // whole walk.
  oldNodes_.clear();
  oldComponentIds_.clear();
  for (auto it = graphics_.begin(); it != graphics_.end();) {
    if (it->second->seen) {
      ++it;
      continue;
    }
    // Taken before the entry is extracted or erased, as either ends the use of `it` for walking
    // the map.
    auto next = std::next(it);
    if (spareGraphics_.size() < kMaxSpareGraphics) {
      // Extracting keeps both the map node and its cache allocated, and the old key stays with
      // them for CacheFor to recognise.
      GraphicMap::node_type spare = graphics_.extract(it);
      GraphicCache& c = *spare.mapped();
      c.mesh.Clear();  // lets its textures go, keeps the vertex storage
      c.version = 0;
      c.built = false;
      spareGraphics_.push_back(std::move(spare));
    } else {
      graphics_.erase(it);
    }
    it = next;
  }
}

// Tries the live entry first, then a spare, and allocates only when no spare is left. The caller
// marks the result as seen.
CanvasTree::GraphicCache* CanvasTree::CacheFor(std::uint64_t key) {
  if (auto it = graphics_.find(key); it != graphics_.end()) return it->second.get();
  if (spareGraphics_.empty()) return (graphics_[key] = std::make_unique<GraphicCache>()).get();
  // A graphic back in the tree (a pooled window shown again) takes its own old cache when it is
  // still spare: its storage fits what it draws, so building it again takes no memory.
  auto own = std::find_if(spareGraphics_.rbegin(), spareGraphics_.rend(),
                          [key](const GraphicMap::node_type& n) { return n.key() == key; });
  // Swapped to the back so that removing it is a plain pop. If the graphic has no spare of its
  // own, the one added last is used under the new key.
  if (own != spareGraphics_.rend()) std::iter_swap(own, spareGraphics_.rbegin());
  GraphicMap::node_type spare = std::move(spareGraphics_.back());
  spareGraphics_.pop_back();
  spare.key() = key;
  return graphics_.insert(std::move(spare)).position->second.get();
}

// Because parents come first in the list, each rect is laid out against a parent that is already
// done, and a grid arranges its children before the loop reaches them. Scrolls are clamped in a
// second loop, once all sizes are known.
void CanvasTree::Layout() {
  root_->ApplyRootLayout();
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    Node& n = nodes_[static_cast<std::size_t>(i)];
    if (n.rect) {
      const UiRect* parentRect = n.parent >= 0 ? nodes_[static_cast<std::size_t>(n.parent)].rect : nullptr;
      n.rect->LayoutIfChanged(parentRect);
    }
    if (n.grid && n.grid->IsEnabled() && n.rect) {
      // The grid's children are the nodes right below it, found without a search.
      gridChildren_.clear();
      // Jumping to each node's end skips its subtree: from a grid at 2 with end 9, a child at 3
      // ending at 6 leads straight to the next child at 6.
      for (int k = i + 1; k < n.end; k = nodes_[static_cast<std::size_t>(k)].end)
        if (UiRect* r = nodes_[static_cast<std::size_t>(k)].rect) gridChildren_.push_back(r);
      n.grid->Arrange(gridChildren_);
    }
  }
  for (Node& n : nodes_)
    if (n.scroll && n.scroll->IsEnabled()) n.scroll->Clamp();
}

UiAffine CanvasTree::RootToScreen(int w, int h, float s) const {
  // Scales by s, flips y and moves the origin to the screen centre. On a 1920x1080 screen with s =
  // 2, canvas point (100, 50) becomes pixel (1160, 440).
  if (root_->renderMode != CanvasRenderMode::World) return {s, 0, 0, -s, w * 0.5f, h * 0.5f};
  // Placed by its own transform: its world map, then the orthographic camera's (y down on the
  // screen); without a camera world units are pixels.
  const Affine& m = root_->transform().LocalToWorld();
  const Camera* cam = root_->DrawingCamera();
  const float k = cam ? cam->PixelsPerUnit(w, h) : 1.0f;
  const Vec2 o = root_->WorldToScreen(m.t);
  // The canvas's world x and y axes, scaled to pixels with y negated, form the linear part; the
  // mapped position of its origin is the offset.
  return {k * m.x.x, -k * m.x.y, k * m.y.x, -k * m.y.y, o.x, o.y};
}

// Works out each node's screen mapping, alpha, hit state and clip from its parent's, and marks a
// unit dirty only when one of these differs from the last frame. The first loop stamps the nodes
// that clip, the second carries everything down the tree, so all stamps must be set before it
// starts.
void CanvasTree::Place() {
  const int w = Screen::width(), h = Screen::height();
  const float s = root_->ScaleFactor();
  const UiAffine toScreen = RootToScreen(w, h, s);
  const bool mappingChanged = w != screenW_ || h != screenH_ || s != scale_ || !(toScreen == toScreen_);
  screenW_ = w;
  screenH_ = h;
  scale_ = s;
  toScreen_ = toScreen;
  camera_ = root_->DrawingCamera();
  // A new stamp makes every mark of the last frame void without a pass to clear them.
  ++stamp_;

  // The viewports of enabled scroll views, and enabled clips, clip what lies below them.
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    Node& n = nodes_[static_cast<std::size_t>(i)];
    if (n.clipper && n.clipper->IsEnabled()) n.clipStamp = stamp_;
    if (!n.scroll || !n.scroll->IsEnabled()) continue;
    UiRect* vp = n.scroll->ViewportRect();
    if (!vp) continue;
    HandleId vid = vp->sceneObject()->Handle();
    // The remembered index is kept while its handle matches; otherwise the scroll's subtree is
    // searched, beginning with the scroll's own node. A viewport outside that subtree is not found
    // and clips nothing.
    if (n.viewportNode < 0 || n.viewportNode >= static_cast<int>(nodes_.size()) ||
        !(nodes_[static_cast<std::size_t>(n.viewportNode)].id == vid)) {
      n.viewportNode = -1;
      for (int k = i; k < n.end; ++k)
        if (nodes_[static_cast<std::size_t>(k)].id == vid) n.viewportNode = k;
    }
    if (n.viewportNode >= 0) nodes_[static_cast<std::size_t>(n.viewportNode)].clipStamp = stamp_;
  }

  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    const Transform& t = n.object->transform;
    const Node* p = n.parent >= 0 ? &nodes_[static_cast<std::size_t>(n.parent)] : nullptr;
    bool localChanged = !n.placed || t.localPosition != n.seenPosition || t.localRotation != n.seenRotation ||
                        t.localScale != n.seenScale;
    bool changed = false;
    if (!p) {
      // The root canvas's own space is the canvas space.
      changed = !n.placed;
      // The root's own transform is left out here because RootToScreen already accounts for where
      // the canvas sits.
      n.matrix = UiMatrix{};
    } else if (localChanged || p->matrixChanged) {
      UiMatrix m = p->matrix * UiMatrix::FromTrs(t.localPosition, t.localRotation, t.localScale);
      // Compared by value, so a recomputation that gives the same matrix does not disturb the
      // nodes below.
      changed = !(m == n.matrix) || !n.placed;
      n.matrix = m;
    }
    n.seenPosition = t.localPosition;
    n.seenRotation = t.localRotation;
    n.seenScale = t.localScale;
    n.placed = true;
    n.matrixChanged = changed;
    if (changed || mappingChanged) {
      const auto& m = n.matrix.m;
      const UiAffine& r = toScreen;
      // Joins the node's matrix with the root's screen mapping. The z row and z column are
      // dropped, so depth does not affect the position on screen.
      n.screen = {r.a * m[0][0] + r.c * m[1][0],        r.b * m[0][0] + r.d * m[1][0],
                  r.a * m[0][1] + r.c * m[1][1],        r.b * m[0][1] + r.d * m[1][1],
                  r.a * m[0][3] + r.c * m[1][3] + r.tx, r.b * m[0][3] + r.d * m[1][3] + r.ty};
    }

    float alpha = p ? p->alpha : 1.0f;
    bool hits = p ? p->hits : true;
    if (n.group && n.group->IsEnabled()) {
      // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 draws at 0.25. Hits,
      // by contrast, stay off below any enabled group that turns them off.
      alpha *= GroupAlpha(n.group->alpha);
      hits = hits && n.group->pointerHits;
    }
    bool clipped = p && p->clipped;
    RectF clip = clipped ? p->clip : RectF{};
    // The test is on the parent, so a clipping node limits its descendants but not itself. Nested
    // clips intersect and can only get smaller.
    if (p && p->clipStamp == stamp_ && p->rect) {
      RectF view = ScreenBounds(p->screen, LocalRect(*p->rect));
      clip = clipped ? clip.Intersect(view) : view;
      clipped = true;
    }
    bool stateChanged = alpha != n.alpha || hits != n.hits || clipped != n.clipped || (clipped && !(clip == n.clip));
    n.alpha = alpha;
    n.hits = hits;
    n.clipped = clipped;
    n.clip = clip;
    if (changed || mappingChanged || stateChanged) units_[static_cast<std::size_t>(n.unit)].dirty = true;
  }
}

// Builds meshes in each rect's own space, so moving, fading or clipping a graphic reuses its mesh
// and only the unit is put together again. A new size, mesh version, scale factor or material
// scroll value calls for a new mesh.
void CanvasTree::BuildMeshes() {
  for (Node& n : nodes_) {
    if (!n.graphic) continue;
    UiGraphic* g = n.graphic;
    bool drawn = g->IsEnabled() && n.rect != nullptr;
    bool material = static_cast<bool>(g->material);
    bool hitFlag = g->pointerHit();
    if (drawn != n.drawn || material != n.hadMaterial || hitFlag != n.hitFlag)
      units_[static_cast<std::size_t>(n.unit)].dirty = true;
    n.drawn = drawn;
    n.hadMaterial = material;
    n.hitFlag = hitFlag;
    if (!drawn) continue;
    GraphicCache& c = *n.cache;
    RectF rect = LocalRect(*n.rect);
    const Material* m = g->material.get();
    const float gameTime = m ? m->GetFloat(Material::kGameTime) : 0;
    const float scrollSpeed = m ? m->GetFloat(Material::kScrollSpeed) : 0;
    // NaN never equals itself, so a plain comparison would rebuild such a graphic every frame.
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (c.built && c.version == g->meshVersion() && c.rect == rect && c.pixelsPerUnit == scale_ &&
        same(c.gameTime, gameTime) && same(c.scrollSpeed, scrollSpeed))
      continue;
    c.mesh.Clear();
    UiMeshContext ctx{rect, scale_};
    bool ok = false;
    World::SafeCall(g, "BuildMesh", [&] {
      g->BuildMesh(c.mesh, ctx);
      ok = true;
    });
    // Set before the result is checked: after a failed build the unit must also drop the mesh it
    // drew before.
    units_[static_cast<std::size_t>(n.unit)].dirty = true;
    if (!ok) {
      // Logged once by SafeCall; drawn empty and tried again next frame.
      c.mesh.Clear();
      c.built = false;
      continue;
    }
    c.version = g->meshVersion();
    c.rect = rect;
    c.pixelsPerUnit = scale_;
    c.gameTime = gameTime;
    c.scrollSpeed = scrollSpeed;
    c.built = true;
    ++UiWork().meshBuilds;
  }
}

// Tells whether drawing a piece with bounds `r` ahead of this batch could change the picture. The
// bounds of the whole batch rule out most cases cheaply, then its pieces are tested one by one.
// `budget` is shared by all batches tried for one part, which limits the search.
bool CanvasTree::Blocks(int batch, const RectF& r, int& budget) const {
  const BatchInfo& info = batchInfo_[static_cast<std::size_t>(batch)];
  if (!info.bounds.Overlaps(r)) return false;
  for (int k = info.first; k >= 0; k = pieces_[static_cast<std::size_t>(k)].next) {
    // Past the budget a batch counts as overlapping: the draw stays where it is.
    if (--budget < 0 || pieces_[static_cast<std::size_t>(k)].bounds.Overlaps(r)) return true;
  }
  return false;
}

// Works in two steps. The first maps visible meshes to screen pixels and assigns each part to a
// batch, noting the parts as linked pieces; the second copies the pieces batch by batch into
// continuous vertex and index runs. Two steps are needed because a part may join an earlier batch
// after later ones have begun.
void CanvasTree::BuildUnit(int u) {
  UiDrawUnit& unit = units_[static_cast<std::size_t>(u)];
  unit.batches.clear();
  unit.hits.clear();
  placed_.clear();
  pieces_.clear();
  batchInfo_.clear();
  for (const Node& n : nodes_) {
    if (n.unit != u || !n.graphic || !n.rect) continue;
    RectF local = LocalRect(*n.rect);
    std::optional<RectF> clip;
    if (n.clipped) clip = n.clip;
    // Recorded before the alpha and mesh tests, so a graphic faded to 0 or with an empty mesh can
    // still be hit.
    if (n.hits && n.hitFlag && n.drawn) {
      UiHitEntry e;
      e.graphic = n.graphic;
      e.corners[0] = n.screen.Apply(local.min());
      e.corners[1] = n.screen.Apply({local.xMax(), local.yMin()});
      e.corners[2] = n.screen.Apply(local.max());
      e.corners[3] = n.screen.Apply({local.xMin(), local.yMax()});
      e.clip = clip;
      unit.hits.push_back(e);
    }
    if (!n.drawn || !(n.alpha > 0) || n.cache->mesh.IsEmpty()) continue;
    // A scroll view culls whole children outside its viewport.
    if (clip && !ScreenBounds(n.screen, local).Overlaps(*clip)) continue;
    std::optional<ClipRect> clipRect;
    if (clip) clipRect = ToClipRect(*clip);
    const UiMesh& mesh = n.cache->mesh;
    const int base = static_cast<int>(placed_.size());
    Vec2 lo{0, 0}, hi{0, 0};
    for (const Vertex& v : mesh.vertices) {
      Vertex out = v;
      out.position = n.screen.Apply(v.position);
      out.color.a *= n.alpha;
      // The first vertex seeds both corners; otherwise the bounds would always stretch to the
      // origin.
      if (placed_.size() == static_cast<std::size_t>(base)) lo = hi = out.position;
      lo = {std::min(lo.x, out.position.x), std::min(lo.y, out.position.y)};
      hi = {std::max(hi.x, out.position.x), std::max(hi.y, out.position.y)};
      placed_.push_back(out);
    }
    const RectF bounds = RectF::FromMinMax(lo, hi);
    const int vertexCount = static_cast<int>(placed_.size()) - base;
    for (const UiMesh::Part& part : mesh.parts) {
      // A part joins the latest batch of its texture, blend and clip when nothing drawn after
      // that batch overlaps it: moving it earlier then changes no pixel.
      int target = -1;
      // A graphic with a material gets a new batch for each part, and no other part joins those
      // batches.
      if (!n.hadMaterial) {
        const int last = static_cast<int>(unit.batches.size()) - 1;
        int budget = kOverlapChecks;
        // Say batch A has the part's texture and a later batch B has another. The part joins A if
        // it does not overlap B, else it gets a new batch after B.
        for (int b = last; b >= 0 && last - b < kBatchLookBack; --b) {
          const UiBatch& c = unit.batches[static_cast<std::size_t>(b)];
          if (!c.materialOwner.WasSet() && c.texture == part.texture && c.blend == part.blend && c.clip == clipRect) {
            target = b;
            break;
          }
          // Checked only after the match fails: overlapping the batch it joins is harmless,
          // because the part is added behind that batch's pieces.
          if (Blocks(b, bounds, budget)) break;
        }
      }
      if (target < 0) {
        UiBatch b;
        b.texture = part.texture;
        b.blend = part.blend;
        b.clip = clipRect;
        if (n.hadMaterial) b.materialOwner = n.graphic;
        target = static_cast<int>(unit.batches.size());
        unit.batches.push_back(std::move(b));
        batchInfo_.push_back({bounds, -1, -1});
      }
      BatchInfo& info = batchInfo_[static_cast<std::size_t>(target)];
      const int piece = static_cast<int>(pieces_.size());
      // The bounds cover the graphic's whole mesh, not just this part, so the overlap test may
      // keep parts apart that could have been merged but never the reverse.
      pieces_.push_back({bounds, -1, base, vertexCount, &mesh, part.firstIndex, part.indexCount});
      if (info.last >= 0) {
        pieces_[static_cast<std::size_t>(info.last)].next = piece;
        const RectF& r = info.bounds;
        info.bounds = RectF::FromMinMax({std::min(r.xMin(), bounds.xMin()), std::min(r.yMin(), bounds.yMin())},
                                        {std::max(r.xMax(), bounds.xMax()), std::max(r.yMax(), bounds.yMax())});
      } else {
        info.first = piece;
      }
      info.last = piece;
    }
  }
  // Each batch gets its own run of vertices and indices, its parts in the order they came.
  unit.vertices.clear();
  unit.indices.clear();
  for (std::size_t bi = 0; bi < unit.batches.size(); ++bi) {
    UiBatch& b = unit.batches[bi];
    b.firstVertex = static_cast<int>(unit.vertices.size());
    b.firstIndex = static_cast<int>(unit.indices.size());
    int copiedBase = -1, offset = 0;
    for (int k = batchInfo_[bi].first; k >= 0; k = pieces_[static_cast<std::size_t>(k)].next) {
      const Piece& p = pieces_[static_cast<std::size_t>(k)];
      // Parts of one graphic are added without others between them, so remembering the last copied
      // base is enough. A graphic split over two batches has its vertices copied into both.
      if (p.vertexBase != copiedBase) {
        // Parts of one graphic in one batch share its vertices.
        offset = static_cast<int>(unit.vertices.size()) - b.firstVertex;
        unit.vertices.insert(unit.vertices.end(), placed_.begin() + p.vertexBase,
                             placed_.begin() + p.vertexBase + p.vertexCount);
        copiedBase = p.vertexBase;
      }
      // Indices count from the batch's first vertex. When two quads of 4 vertices share a batch,
      // the second has offset 4 and its index 2 becomes 6.
      for (int i = 0; i < p.indexCount; ++i)
        unit.indices.push_back(p.mesh->indices[static_cast<std::size_t>(p.firstIndex + i)] + offset);
      b.indexCount += p.indexCount;
    }
    b.vertexCount = static_cast<int>(unit.vertices.size()) - b.firstVertex;
  }
  unit.dirty = false;
  ++UiWork().batchBuilds;
}

// The order of the steps matters: Layout moves transforms that Place reads, Place stores the scale
// that BuildMeshes passes on, and units need both placement and meshes.
void CanvasTree::Update() {
  if (!root_) return;
  if (!Revalidate()) Rebuild();
  if (nodes_.empty()) return;
  for (UiDrawUnit& u : units_) {
    Canvas* c = u.canvas.Get();
    // Read every frame, so a changed sorting order takes effect without rebuilding any batch.
    u.order = c ? c->sortingOrder : 0;
  }
  // Nothing from here on may change the tree (layout and BuildMesh must not), so the object
  // pointers the walk refreshed stay good.
  Layout();
  Place();
  BuildMeshes();
  for (int u = 0; u < static_cast<int>(units_.size()); ++u)
    if (units_[static_cast<std::size_t>(u)].dirty) BuildUnit(u);
}

// Expects no clip to be set on entry: `current` starts empty, so an unclipped first batch sends no
// clip call.
void CanvasTree::Draw(Renderer& renderer, const UiDrawUnit& unit) {
  std::optional<ClipRect> current;
  for (const UiBatch& b : unit.batches) {
    if (b.indexCount <= 0) continue;
    if (b.clip != current) {
      renderer.SetClipRect(b.clip);
      current = b.clip;
    }
    std::span<const Vertex> vertices(unit.vertices.data() + b.firstVertex, static_cast<std::size_t>(b.vertexCount));
    std::span<const int> indices(unit.indices.data() + b.firstIndex, static_cast<std::size_t>(b.indexCount));
    UiGraphic* owner = b.materialOwner.Get();
    // If the graphic is gone or has lost its material since the batch was built, the triangles are
    // drawn plainly.
    if (owner && owner->material)
      DrawMaterialTriangles(renderer, b.texture, vertices, indices, owner->material.get(), b.blend);
    else
      renderer.DrawTriangles(b.texture.get(), vertices, indices, b.blend);
    ++UiWork().drawCalls;
  }
  // Removes the last clip so that it does not cut off whatever is drawn next.
  if (current) renderer.SetClipRect(std::nullopt);
}

}  // namespace eng
