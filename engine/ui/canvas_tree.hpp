#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/rect_f.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace eng {

class Camera;
class Canvas;
class SceneObject;
class UiGraphic;
class UiRect;

// Engine internals of the canvas pass (UiSystem): the cached, flattened tree of one root canvas.

/// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool operator==(const UiAffine&) const = default;
};

/// A 3D affine map (rotation and scale in m[0..2][0..2], translation in m[i][3]).
struct UiMatrix {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  static UiMatrix FromTrs(Vec3 position, Quat rotation, Vec3 scale);
  UiMatrix operator*(const UiMatrix& o) const;
  bool operator==(const UiMatrix&) const = default;
};

/// A hittable graphic as last drawn: its rect's corners on the screen and the clip around it.
struct UiHitEntry {
  Ref<UiGraphic> graphic;
  Vec2 corners[4];  ///< screen pixels, y down: bottom left, bottom right, top right, top left
  std::optional<RectF> clip;
  bool Contains(Vec2 screen) const;
};

/// A run of one draw list drawn with one call.
struct UiBatch {
  std::shared_ptr<Texture> texture;
  BlendMode blend = BlendMode::Alpha;
  std::optional<ClipRect> clip;
  /// Set when the graphic draws with its material (one graphic per batch, read as drawn).
  Ref<UiGraphic> materialOwner;
  int firstVertex = 0, vertexCount = 0;
  int firstIndex = 0, indexCount = 0;
};

/// What draws at one sorting order: a root canvas's tree, or the part under a nested canvas
/// with override sorting.
struct UiDrawUnit {
  Ref<Canvas> canvas;
  int order = 0;
  /// Pre-order index of the unit's canvas in its tree, for ties.
  int firstNode = 0;
  bool dirty = true;
  std::vector<Vertex> vertices;  ///< screen pixels, alpha applied
  std::vector<int> indices;      ///< relative to the batch's first vertex
  std::vector<UiBatch> batches;
  /// Hittable graphics in draw order.
  std::vector<UiHitEntry> hits;
};

/// The cached state of one root canvas: its live objects flattened in pre-order with their UI
/// components, laid out and turned into draw lists. Each frame's Update validates the cache
/// against the live tree by handles (objects, active flags, components), so an unchanged tree
/// costs a walk of compares; layout, meshes and draw lists are rebuilt only where something they
/// depend on changed.
class CanvasTree {
 public:
  explicit CanvasTree(Canvas* root);
  ~CanvasTree();
  CanvasTree(const CanvasTree&) = delete;
  CanvasTree& operator=(const CanvasTree&) = delete;

  Canvas* root() const;
  /// Lays out, rebuilds what changed; the screen is Screen's size.
  void Update();
  /// The camera drawing this tree this frame; null for an overlay.
  Camera* camera() const;
  std::vector<UiDrawUnit>& units() { return units_; }

  /// Draws one unit's lists.
  static void Draw(Renderer& renderer, const UiDrawUnit& unit);

 private:
  struct GraphicCache;
  struct Node;

  /// Walks the live tree against the cache, refreshing object pointers; false on any change.
  bool Revalidate();
  bool Visit(SceneObject* o, int& index);
  void Rebuild();
  void Add(SceneObject* o, int parent, int unit);
  /// The cache of the graphic with handle key `key`, a spare one or a new one when it has none.
  GraphicCache* CacheFor(std::uint64_t key);
  int NewUnit(Canvas* canvas, int firstNode);
  void Layout();
  /// The map from the root canvas's own space to screen pixels.
  UiAffine RootToScreen(int w, int h, float s) const;
  void Place();
  void BuildMeshes();
  void BuildUnit(int unit);

  Ref<Canvas> root_;
  std::vector<Node> nodes_;
  std::vector<HandleId> componentIds_;  // every node's components, in order
  using GraphicMap = std::unordered_map<std::uint64_t, std::unique_ptr<GraphicCache>>;
  GraphicMap graphics_;
  // Caches of graphics that left the tree, map node and mesh storage kept for the next one that
  // comes in (pooled UI going out and back in every few frames).
  std::vector<GraphicMap::node_type> spareGraphics_;
  static constexpr std::size_t kMaxSpareGraphics = 256;
  std::vector<UiDrawUnit> units_;
  // Canvas-to-screen mapping of the last placement.
  int screenW_ = -1, screenH_ = -1;
  float scale_ = 0;
  UiAffine toScreen_;
  Ref<Camera> camera_;
  std::uint32_t stamp_ = 0;
  std::vector<UiRect*> gridChildren_;  // scratch
  // The last walk, kept while rebuilding so unchanged objects keep their roles.
  std::vector<Node> oldNodes_;
  std::vector<HandleId> oldComponentIds_;
  // (key, index in oldNodes_) sorted by key: a flat list keeps its storage between rebuilds.
  std::vector<std::pair<std::uint64_t, std::size_t>> previous_;
  std::vector<UiDrawUnit> spareUnits_;
  // Scratch of BuildUnit, kept for its storage: every drawn graphic's placed vertices, its
  // parts (each linked to the next part of its batch) and each batch's bounds and parts.
  struct Piece {
    RectF bounds;  // screen bounds of the part's graphic
    int next;
    int vertexBase, vertexCount;
    const UiMesh* mesh;
    int firstIndex, indexCount;
  };
  struct BatchInfo {
    RectF bounds;
    int first, last;
  };
  static constexpr int kBatchLookBack = 64;  // batches a part may look past for its own
  static constexpr int kOverlapChecks = 64;  // parts it may test for overlap on the way
  /// True when something in `batch` may overlap `r`; spends `budget` on the parts it tests.
  bool Blocks(int batch, const RectF& r, int& budget) const;
  std::vector<Vertex> placed_;
  std::vector<Piece> pieces_;
  std::vector<BatchInfo> batchInfo_;
};

}  // namespace eng
