#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/mono_update_base.hpp"

class TreasuresData;

/// A treasure lying in the stage (`init` by `TreasuresManager::CreateItem`): it falls to the
/// floor, shows its icon and rank frame, its price when it is shop goods, and while the player
/// is within 1.25 units it opens the floating treasure tips, or for the story paper the
/// interaction prompt. The same component, placed by hand, is a marker: with `timeChest` it
/// becomes a timed chest half a second after it is created, with `id` a pickup of that
/// treasure; the chest placement reads the chest markers' chance and rank offset.
///
/// Per frame (from the game manager's list, registered at creation): nothing before `init` or
/// in a frame of 0.1 s or more; otherwise the fall, then the tips. While enabled it also listens
/// to the wallet for its price.
class TreasuresEntity : public MonoUpdateBase<TreasuresEntity> {
 public:
  /// Marker: the chance of a chest here.
  float randomRate = 1;
  /// The pickup's number from the treasure save's pickup counter.
  int uid = 0;
  /// Marker: a fixed treasure id; makes the marker a pickup of that treasure.
  int id = 0;
  bool isInit = false;
  /// Offered for sale by the shop keeper: a price shows and the tips offer buying.
  bool isGoods = false;
  /// Marker: non-zero makes it a chest with this deadline.
  float timeChest = 0;
  /// Marker: the rank offset of its chest over the stage (0: the rank is rolled).
  int pLv = 0;
  /// The child "Icon", set by `init`.
  eng::Ref<eng::SceneObject> icon;
  /// The floor test's size: y is the height of the upper probe, x sets the shortest probe.
  eng::Vec2 selfSize{1.25f, 1.25f};
  std::shared_ptr<TreasuresData> treasuresData;
  /// This pickup shows the tips or the prompt now.
  bool isSelfShow = false;

  /// Makes the object show `_treasuresData`, numbered `_uid`, as shop goods when `_isGoods`: the
  /// item icon on every sprite of "Icon", the rank frame on its own sprite (none for the story
  /// paper), the price on "Price", shown for goods only. A null treasure is logged and the
  /// object stays inert.
  void init(const std::shared_ptr<TreasuresData>& _treasuresData, int _uid, bool _isGoods);
  /// One frame of movement in direction `dir` (degrees, 0 down, 90 left, 180 up, 270 right) at
  /// `spd` units a second, stopped by a floor or wall: false when it is already within 0.1 of
  /// what stops it and so does not move.
  bool Move(float dir, float spd);
  /// Eases the position toward `target` (depth 0) by ten times the frame time, at most all the
  /// way.
  void Move(eng::Vec3 target);
  /// The floor and wall test toward `dPos`: two probes, at the object's position and `selfSize.y`
  /// above it, each at least 0.65 × `selfSize.x` long, see every collider with "Ground" or
  /// "Wall" in its tag, and the lower one also those with "Platform" (the upper one passes
  /// through one-way platforms). A hit moves `dPos` to the nearest stop, sets `isWall` and
  /// returns false. A move of no length casts nothing and returns true.
  bool isCanMove(eng::Vec2& dPos, bool& isWall);
  /// Active, with the player within 1.25 units.
  bool isShow() const;
  /// The treasure is the story paper.
  bool isBook() const;
  /// The wallet listener: "Price" shows the shop price, in red while the gold is short of it.
  /// Both arguments are ignored; nothing for a pickup that is not goods.
  void SetPirce(AssetType assetType, int num);
  /// Hides the tips panel and destroys the object at once (it does not go back to the pool).
  void Destroy();
  /// Reading the story paper (no window open): opens the story page for it, then the paper
  /// goes. A page that cannot be shown leaves the paper where it lies.
  void ReadPaper();

  /// Fixed-id marker spawns still waiting do nothing, and markers of this scene created from now
  /// on spawn nothing: a slot restore brings back what lay in the stage, so a marker's treasure
  /// is there already or was taken.
  static void CancelPendingSpawns();

  void UpdateFunc() override;
  /// Registers the per-frame work and starts a marker's spawn.
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void StartChestSpawn();
  void StartItemSpawn();
  void ShowPaperPrompt();
  void SetSprites();

  // The rays of the floor test, kept so a resting pickup casts without allocating.
  std::vector<eng::RayHit> hits_;
  std::string priceText_;  // the price in red, written over at each wallet change
  static inline int spawnEpoch_ = 0;
  // The first root of the scene restored last: its markers place nothing.
  static inline eng::Ref<eng::SceneObject> restoredScene_;
};
