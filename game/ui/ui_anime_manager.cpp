#include "game/ui/ui_anime_manager.hpp"

#include <algorithm>
#include <utility>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/ui/ui_anime_array.hpp"
#include "game/ui/ui_anime_assets.hpp"

std::vector<std::shared_ptr<UIAnimeArray>> UIAnimeManager::arrList;
std::vector<std::shared_ptr<UIAnimeArray>> UIAnimeManager::reMoveArrList;
std::unordered_map<std::uint64_t, std::vector<std::shared_ptr<UIAnimeArray>>> UIAnimeManager::animePool;
std::vector<std::shared_ptr<UIAnimeArray>> UIAnimeManager::made_;
std::size_t UIAnimeManager::nextMade_ = 0;

namespace {

std::uint64_t Key(const eng::EngineObject* o) {
  const eng::HandleId id = o->Handle();
  return static_cast<std::uint64_t>(id.generation) << 32 | id.index;
}

bool IsLiveKey(std::uint64_t key) {
  const eng::HandleId id{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32)};
  return eng::HandleTable::Get(id) != nullptr;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void UIAnimeManager::Add(const std::shared_ptr<UIAnimeArray>& array) {
  if (!array) return;
  if (!Contains(arrList, array)) arrList.push_back(array);
  if (auto it = std::find(reMoveArrList.begin(), reMoveArrList.end(), array); it != reMoveArrList.end())
    reMoveArrList.erase(it);
}

void UIAnimeManager::Remove(const std::shared_ptr<UIAnimeArray>& array) {
  if (array && !Contains(reMoveArrList, array)) reMoveArrList.push_back(array);
}

void UIAnimeManager::Update(float delta) {
  if (delta == 0) return;
  for (const auto& gone : reMoveArrList)
    if (auto it = std::find(arrList.begin(), arrList.end(), gone); it != arrList.end()) arrList.erase(it);
  reMoveArrList.clear();
  // By index against the current count: end actions may start arrays, which run this pass.
  for (std::size_t i = 0; i < arrList.size(); ++i) {
    std::shared_ptr<UIAnimeArray> array = arrList[i];  // held: the list may grow meanwhile
    array->Update(delta);
  }
}

void UIAnimeManager::Stop(eng::SceneObject* obj) {
  if (!obj || obj->IsDestroyed()) return;
  const std::uint64_t key = Key(obj);
  auto it = animePool.find(key);
  if (it == animePool.end() || it->second.empty()) return;
  // Taken out before the end actions run, so an action that plays on this object again keeps
  // the new entry.
  std::vector<std::shared_ptr<UIAnimeArray>> arrays = std::move(it->second);
  it->second.clear();
  for (const auto& array : arrays) array->EndAnime();
  // The object's entry stays, and gets its storage back when no end action filed anything, so
  // playing on it again takes no memory.
  arrays.clear();
  if (auto again = animePool.find(key); again != animePool.end() && again->second.empty()) again->second.swap(arrays);
}

std::shared_ptr<UIAnimeArray> UIAnimeManager::Fresh(eng::SceneObject* obj, float speed) {
  // From where the last search stopped: the arrays made first are usually the ones long ended.
  for (std::size_t n = 0; n < made_.size(); ++n) {
    const std::size_t i = (nextMade_ + n) % made_.size();
    std::shared_ptr<UIAnimeArray>& a = made_[i];
    if (a.use_count() != 1) continue;
    nextMade_ = i + 1;
    a->obj = obj;
    a->playSpeed = speed;
    a->animeName = "T1";
    a->action = nullptr;
    a->time = 0;
    a->isAllEnd = false;
    a->useList.clear();
    return a;
  }
  made_.push_back(std::make_shared<UIAnimeArray>(obj, speed));
  return made_.back();
}

void UIAnimeManager::Preload(const std::string& arrays) {
  if (!arrays.empty()) eng::Assets::Load<UIAnimeArrayObj>("UIAnime/Array/" + arrays);
}

void UIAnimeManager::Play(const std::string& arrays, eng::SceneObject* obj, std::function<void()> action, float speed,
                          bool isExChange) {
  if (arrays.empty()) {
    if (action) action();
    return;
  }
  if (!obj) {
    eng::LogError("UIAnimeManager.Play: no object to play " + arrays + " on");
    if (action) action();
    return;
  }
  Stop(obj);
  std::shared_ptr<UIAnimeArray> array = Fresh(obj, speed);
  array->animeName = arrays;
  static std::string path;  // kept: building the name takes no memory once it has room
  path.assign("UIAnime/Array/").append(arrays);
  if (auto asset = eng::Assets::Load<UIAnimeArrayObj>(path))
    asset->CopyClipInto(array->options);
  else
    array->options.clear();

  // Entries of destroyed objects can never be stopped again; drop them as new ones come. An
  // object destroyed already (by an end action of Stop, say) gets none: its clips end at once.
  if (!obj->IsDestroyed()) {
    const std::uint64_t key = Key(obj);
    if (!animePool.contains(key)) std::erase_if(animePool, [](const auto& entry) { return !IsLiveKey(entry.first); });
    animePool[key].push_back(array);
  }

  if (isExChange)
    for (const auto& clip : array->options) {
      std::swap(clip->startVec, clip->endVec);
      std::swap(clip->startValue, clip->endValue);
    }
  // The array runs its end action once: it takes it out before running it.
  array->init(std::move(action));
}

void UIAnimeManager::Clear() {
  arrList.clear();
  reMoveArrList.clear();
  animePool.clear();
  made_.clear();
  nextMade_ = 0;
}
