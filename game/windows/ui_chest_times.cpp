/*
 * Labels the chests once: OnFirstFrame schedules ShowLabels, which hands a pooled label for each
 * chest with a deadline to FollowSceneTarget. From then on two callbacks steer the label, one
 * deciding whether it shows and one returning it to the pool.
 */
#include "game/windows/ui_chest_times.hpp"

#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/ui/ui_helper.hpp"

void UI_ChestTimes::OnFirstFrame() {
  // The delayed action can outlive this component, so it holds a handle and does nothing once the
  // component is gone.
  const eng::Ref<UI_ChestTimes> self(this);
  GameManager::DelayAction(kDelaySec, [self] {
    if (UI_ChestTimes* t = self.Get()) t->ShowLabels();
  });
}

void UI_ChestTimes::ShowLabels() {
  const float now = LevelSaveData::body->gameTime;
  for (ChestEntity* chest : eng::Scene::FindAll<ChestEntity>()) {
    if (chest->timeChest == 0) continue;
    eng::SceneObject* label = ObjectPool::Instantiate("ChestTimeText", sceneObject());
    if (!label) return;  // the pool logged the missing template
    std::string text = StringTools::GetTimeStr(chest->timeChest, true);
    // The comparison is strict: at a run time of 90, a deadline of 89 is red and one of 90 is not.
    if (chest->timeChest < now) text = StringTools::SetColor(text, "FF0000");
    UIProcessing::SetText(label, "Text", text);
    // The callbacks run after this loop has moved on, when either object may be gone, so they hold
    // handles rather than pointers.
    const eng::Ref<eng::SceneObject> chestRef(chest->sceneObject());
    const eng::Ref<eng::SceneObject> labelRef(label);
    UIHelper::FollowSceneTarget::Follow(
        chest->sceneObject(), label, {0, kRise, 0},
        [chestRef](UIHelper::ShowData& data) {
          const eng::SceneObject* c = chestRef.Get();
          data.isShow = c && c->IsActiveInTree();
        },
        [labelRef] {
          if (eng::SceneObject* l = labelRef.Get()) ObjectPool::Return(l);
        });
  }
}
