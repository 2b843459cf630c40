#include "game/windows/ui_system_btns.hpp"

#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/ui/ui_event_listener.hpp"

void UI_SystemBtns::OnDown(const std::string& keyName) {
  if (!logged_) eng::Log("UI_SystemBtns: \"" + keyName + "\" is not available yet");
  logged_ = true;
}

void UI_SystemBtns::OnCreate() {
  eng::Transform& self = sceneObject()->transform;
  const eng::Ref<UI_SystemBtns> ref(this);
  // Child 0 and the last four children are the cursor and decoration, not buttons.
  for (int i = 1; i < self.childCount() - 4; ++i) {
    eng::SceneObject* button = self.GetChild(i)->sceneObject();
    const std::string name = button->name;
    if (UIEventListener* listener = UIEventListener::Get(button))
      listener->onClick = [ref, name] {
        if (UI_SystemBtns* b = ref.Get()) b->OnDown(name);
      };
  }
}
