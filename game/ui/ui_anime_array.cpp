#include "game/ui/ui_anime_array.hpp"

#include <utility>

#include "engine/core/assert.hpp"
#include "engine/core/scene_object.hpp"
#include "game/ui/ui_anime_manager.hpp"

UIAnimeArray::UIAnimeArray(eng::SceneObject* o, float speed) : obj(o), playSpeed(speed) {}

std::shared_ptr<UIAnimeArray> UIAnimeArray::Self() {
  ENG_ASSERT(!weak_from_this().expired(), "a UIAnimeArray must be owned by a shared_ptr to run");
  return shared_from_this();
}

void UIAnimeArray::SetAnime(UIAnimeClip& clip) {
  auto it = useList.find(clip.animeName);
  if (it == useList.end()) it = useList.emplace(clip.animeName, clip.Copy()).first;
  if (options.size() != 1) options.assign(1, nullptr);
  options[0] = it->second;
}

void UIAnimeArray::init(std::function<void()> endAction) {
  std::shared_ptr<UIAnimeArray> self = Self();
  eng::SceneObject* o = obj.Get();
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i]) options[i]->init(o);
  isAllEnd = false;
  action = std::move(endAction);
  time = 0;
  UIAnimeManager::Add(self);
}

void UIAnimeArray::Update(float delta) {
  if (isAllEnd) return;
  time += delta * playSpeed;
  bool allEnd = true;
  // By index: a hide clip's deactivation runs hooks that may touch this array.
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (!options[i]) continue;
    options[i]->UpTime(time);
    if (i < options.size() && options[i] && !options[i]->isEnd) allEnd = false;
  }
  if (allEnd) EndAnime();
}

void UIAnimeArray::EndAnime() {
  // Held so the array outlives an action that drops the last other owner.
  std::shared_ptr<UIAnimeArray> self = Self();
  isAllEnd = true;
  // Unregistered before the action runs and the action taken out first, so an end action that
  // restarts this array keeps it running with its new action.
  UIAnimeManager::Remove(self);
  std::function<void()> run = std::move(action);
  action = nullptr;
  if (run) run();
}
