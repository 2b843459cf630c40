#include "game/windows/ui_game_input.hpp"

#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"

namespace {
eng::Ref<UI_GameInput> cached;
}  // namespace

UI_GameInput* UI_GameInput::instance() {
  if (!cached.IsAlive()) cached = eng::Scene::FindFirst<UI_GameInput>();
  return cached.Get();
}

void UI_GameInput::init() {
  isInit = true;
  shownBtns.clear();
  ChangeType(-1);
}

void UI_GameInput::ChangeType(int type) { lastType = type; }

void UI_GameInput::SetBtn(const std::string& name, bool isShow) {
  if (isShow)
    shownBtns.insert(name);
  else
    shownBtns.erase(name);
}

void UI_GameInput::ShowArrow(int type, eng::Vec2, eng::Vec3) {
  isArrowShow = true;
  arrowType = type;
}
