#pragma once
// The test stage with only what a test wears, and the player's death: the game-over screen and
// the revival choice opened as a run really opens them.
#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_over.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_relife_item_select.hpp"
#include "tests/game/treasures/worn_treasures.hpp"

namespace end_of_run_test {

class EndOfRunWorld : public treasures_test::WornTreasuresWorld {
 protected:
  /// The player dies at once, killed by the slime.
  void KillPlayer() {
    CharacterEntity* p = player();
    p->invincibleTime = 0;
    p->entityData->battleDatas.hp = 1;
    ASSERT_TRUE(p->HitDmg(1000, true, DamageType::Melee, {}, slime(), 0));
    ASSERT_TRUE(p->isDeath);
  }
  /// Wears a plain treasure of row `id` at rank 0 and returns it.
  static std::shared_ptr<TreasuresData> WearNew(int id) {
    auto t = Carrying(id, 0);
    Wear(t);
    return t;
  }
  static void SetSouls(int souls) {
    AssetManager::Clear(AssetType::soul);
    AssetManager::AddAsset(AssetType::soul, souls);
  }
  template <class T>
  static T* Open(const char* name) {
    const WindowTable::Entry* e = UIManager::windows.Find(name);
    return e ? dynamic_cast<T*>(e->window.Get()) : nullptr;
  }
  static UI_GameOver* GameOver() { return Open<UI_GameOver>("UI_GameOver"); }
  static UI_RelifeItemSelect* Revival() { return Open<UI_RelifeItemSelect>("UI_RelifeItemSelect"); }
  /// Frames until the game-over screen decides (at most 5 s of real time); false if it never did.
  bool UntilDecided() {
    for (int i = 0; i < 300; ++i) {
      UI_GameOver* w = GameOver();
      if (!w || w->stop) return true;
      Frames(1);
    }
    return false;
  }
  /// The player dies and the revival window opens; null when it did not.
  UI_RelifeItemSelect* DieAndChoose() {
    KillPlayer();
    if (!UntilDecided()) return nullptr;
    return Revival();
  }
  /// A key binding pressed for one frame.
  void Press(const GameInput::KeyArray& keys) {
    GameInput::SetKeyDown(keys[0]);
    Frames(1);
    GameInput::SetKeyUp(keys[0], true);
    Frames(1);
  }
  static void Click(eng::Transform* node) {
    ASSERT_NE(node, nullptr);
    UIEventListener* listener = UIEventListener::Get(node);
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(listener->onClick);
    listener->onClick();
  }
  static eng::Transform* SlotButton(UI_RelifeItemSelect* w, int i) {
    return w->sceneObject()->transform.Find("Root/Grid/Slot_" + std::to_string(i));
  }
  static eng::Transform* BtnBack(UI_RelifeItemSelect* w) {
    return w->sceneObject()->transform.Find("Root/UI_ItemTips/BtnBack");
  }
  /// The look of slot button i: 0 normal, 1 pressed, 2 disabled, by the sprite it shows.
  static int Look(UI_RelifeItemSelect* w, int i) {
    auto* button = SlotButton(w, i)->sceneObject()->Get<ButtonPro>();
    const auto& sprite = button->mainImage->sprite();
    return sprite == button->press ? 1 : sprite == button->disabled ? 2 : 0;
  }
  /// The next run's first scene has been asked for.
  static bool ChangingTo(const std::string& scene) {
    return SceneLoader::IsChanging() && SceneLoader::sceneName == scene;
  }
};

}  // namespace end_of_run_test
