#pragma once
// The test stage with nothing worn but what a test wears, the floating tips panel made from its
// template, and a pickup lying out of the player's reach (so it never opens tips of its own) for
// the tips to take, buy or sell.
#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "tests/game/treasures/worn_treasures.hpp"

namespace item_windows_test {

class ItemWindowsWorld : public treasures_test::WornTreasuresWorld {
 protected:
  void SetUp() override {
    WornTreasuresWorld::SetUp();
    tips = UI_ItemTips::instance();
    ASSERT_NE(tips, nullptr);
    LayPickup();
  }

  /// Lays a fresh pickup for the tips, five units left of the player.
  void LayPickup() {
    TreasuresEntity* item =
        TreasuresManager::CreateItem(TreasuresData::Create(1001, 0), {-5, kFloorY, 0}, false, false);
    ASSERT_NE(item, nullptr);
    pickup = item->sceneObject();
    pickupUid = item->uid;
  }

  /// A rolled treasure of row `id` at rank `lv` with its attributes replaced by `attrs`
  /// (id, value) pairs, so a test knows every number it shows.
  static std::shared_ptr<TreasuresData> Plain(int id, int lv, std::initializer_list<std::pair<int, float>> attrs = {}) {
    auto t = Carrying(id, lv);
    for (auto [attr, v] : attrs) {
      t->attr->SetAttr(attr, v);
      t->attrIDList.Add(attr);
      t->attrStateList.Add(2);
    }
    return t;
  }
  /// Shows the floating tips of `treasure` for the test's pickup.
  void ShowTips(const std::shared_ptr<TreasuresData>& treasure, bool isGoods = false) {
    tips->Show(treasure, pickupUid, isGoods, pickup, {0, 0.625f, 0}, nullptr);
  }
  /// The test's pickup is still in the scene (a treasure a take replaces drops as another).
  bool PickupLies() const {
    for (TreasuresEntity* e : eng::Scene::FindAll<TreasuresEntity>())
      if (e->isInit && e->uid == pickupUid) return true;
    return false;
  }

  static eng::Transform* Node(UI_ItemTips* panel, const std::string& path) {
    return panel->sceneObject()->transform.Find("Root/" + path);
  }
  static std::string Text(UI_ItemTips* panel, const std::string& path) {
    eng::Transform* n = Node(panel, path);
    auto* label = n ? n->sceneObject()->Get<eng::UiLabel>() : nullptr;
    return label ? label->text() : "(no label " + path + ")";
  }
  static bool Shown(UI_ItemTips* panel, const std::string& path) {
    eng::Transform* n = Node(panel, path);
    return n && n->sceneObject()->IsActiveInTree();
  }
  static float RootHeight(UI_ItemTips* panel) {
    return panel->sceneObject()->transform.Find("Root")->sceneObject()->Get<eng::UiRect>()->height();
  }

  /// The interact key held for one frame of `seconds` and then for `more` frames of the same
  /// length, then let go (seen in the next frame).
  void HoldInteract(float seconds, int more = 0) {
    const eng::KeyCode f = GameInput::interactKey()[0];
    GameInput::SetKeyDown(f);
    Frames(1, seconds);
    GameInput::SetKeyHold(f, true);
    if (more > 0) Frames(more, seconds);
    GameInput::SetKeyUp(f, true);
    Frames(1);
  }
  /// A key binding pressed for one frame.
  void Press(const GameInput::KeyArray& keys) {
    GameInput::SetKeyDown(keys[0]);
    Frames(1);
    GameInput::SetKeyUp(keys[0], true);
  }
  static void SetGold(int gold) {
    AssetManager::Clear(AssetType::gold);
    AssetManager::AddAsset(AssetType::gold, gold);
  }

  UI_ItemTips* tips = nullptr;
  eng::SceneObject* pickup = nullptr;
  int pickupUid = 0;
};

}  // namespace item_windows_test
