#pragma once
// The test stage with treasures a test wears or carries, and the keys the fusion windows read.
#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "game/framework/game_input.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/windows/item_windows_fixture.hpp"
#include "tests/support/ui_world.hpp"

namespace fusion_test {

class FusionWorld : public item_windows_test::ItemWindowsWorld {
 protected:
  void SetUp() override {
    ItemWindowsWorld::SetUp();
    FusionSaveData::body->treasureBagDic.Clear();
    FusionSaveData::body->treasureEquipDic.Clear();
  }
  /// A key binding held for `frames` frames of 1/60 s, then let go (seen in the next frame).
  void Hold(const GameInput::KeyArray& keys, int frames) {
    const eng::KeyCode k = keys[0];
    GameInput::SetKeyDown(k);
    Frames(1);
    GameInput::SetKeyHold(k, true);
    if (frames > 1) Frames(frames - 1);
    GameInput::SetKeyUp(k, false);
    Frames(1);
  }
  void PressCode(eng::KeyCode k) {
    GameInput::SetKeyDown(k);
    Frames(1);
    GameInput::SetKeyUp(k, false);
    Frames(1);
  }
  /// A key of the device itself pressed for one frame (what "any key" reads), through a queued
  /// input backend installed on first use.
  void DeviceKey(eng::KeyCode code) { DeviceHold(code, 1); }
  /// The same key held for `frames` frames, then let go (seen in the next frame).
  void DeviceHold(eng::KeyCode code, int frames) {
    InstallQueuedInput();
    queued->next.push_back([code] { eng::Keys::Press(code); });
    Frames(frames);
    queued->next.push_back([code] { eng::Keys::Release(code); });
    Frames(2);
  }
  void InstallQueuedInput() {
    if (queued) return;
    auto backend = std::make_unique<testing_support::QueuedInput>();
    queued = backend.get();
    eng::InputSystem::SetBackend(std::move(backend));
  }
  testing_support::QueuedInput* queued = nullptr;

  /// Treasure row `id` at rank `lv` with attribute lines (id, state) valued 9 each.
  static std::shared_ptr<TreasuresData> Lined(int id, int lv, std::initializer_list<std::pair<int, int>> lines) {
    auto t = Carrying(id, lv);
    for (auto [attr, state] : lines) {
      t->attr->SetAttr(attr, 9);
      t->attrIDList.Add(attr);
      t->attrStateList.Add(state);
    }
    return t;
  }
  static bool Active(eng::SceneObject* root, const std::string& path) {
    eng::Transform* n = root ? root->transform.Find(path) : nullptr;
    return n && n->sceneObject()->IsActiveInTree();
  }
};

}  // namespace fusion_test
