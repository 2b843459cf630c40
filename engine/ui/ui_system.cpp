#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/handle.hpp"
#include "engine/ui/canvas.hpp"

namespace eng {
namespace {

struct State {
  std::vector<Ref<Canvas>> canvases;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void UiSystem::Install() {}
void UiSystem::DispatchPointerEvents() {}
void UiSystem::Update() {}
UiGraphic* UiSystem::Raycast(Vec2) { return nullptr; }
std::vector<UiGraphic*> UiSystem::RaycastAll(Vec2) { return {}; }

void UiSystem::AddCanvas(Canvas* canvas) { S().canvases.emplace_back(canvas); }

void UiSystem::RemoveCanvas(Canvas* canvas) {
  auto& v = S().canvases;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<Canvas>& r) { return !r.IsAlive() || r.Get() == canvas; }),
          v.end());
}

void UiSystem::ResetForTests() { S() = State{}; }

}  // namespace eng
