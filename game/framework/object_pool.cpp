#include "game/framework/object_pool.hpp"

#include <algorithm>
#include <cctype>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "game/framework/game_manager.hpp"

eng::Ref<eng::SceneObject> ObjectPool::objectPool;
eng::Dictionary<std::string, std::vector<eng::Ref<eng::SceneObject>>> ObjectPool::pool;
eng::Dictionary<std::string, std::string> ObjectPool::nameDic;
std::vector<std::string> ObjectPool::startSclZeroList;
std::map<std::string, std::vector<eng::Ref<eng::SceneObject>>, std::less<>> ObjectPool::reserved;
std::map<std::string, int, std::less<>> ObjectPool::reservedMore;
std::map<std::string, std::size_t, std::less<>> ObjectPool::madeCount;

namespace {

std::string Lower(std::string s) {
  // ASCII only: template names are ASCII; other characters pass through unchanged.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsZero(const eng::Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

void ObjectPool::init(std::function<void()> action) { init(false, std::move(action)); }

void ObjectPool::init(bool isApply, std::function<void()> action) {
  if (!eng::Scene::FindByName("ObjectPool")) {
    auto* root = eng::SceneObject::Create("ObjectPool");
    eng::KeepAcrossScenes(root);
    objectPool = root;
  } else if (!objectPool.IsAlive()) {
    objectPool = eng::Scene::FindByName("ObjectPool");
  }
  if (nameDic.empty() || isApply) {
    nameDic.Clear();
    GameManager* host = GameManager::instance();
    auto completion = [action = std::move(action)](std::vector<std::uint8_t>& bytes) {
      auto result = eng::nrbf::Deserialize<eng::Dictionary<std::string, std::string>>(bytes);
      if (!result || !result.Value()) {
        eng::Log("Download Error:" + (result ? std::string("not a dictionary of texts") : result.Error()));
        return;
      }
      nameDic = std::move(*result.Value());
      if (action) action();
    };
    if (host) {
      host->StartRoutine(LoadFile(mapFileName, completion));
    } else {
      eng::LogError("ObjectPool: no GameManager in the scene to load the template-name map");
    }
    return;
  }
  if (action) action();
}

eng::Routine ObjectPool::LoadFile(std::string fileName, std::function<void(std::vector<std::uint8_t>&)> action) {
  auto op = eng::Assets::LoadAsync<eng::BinaryAsset>(fileName);
  co_await eng::WaitFor(op);
  if (!op->asset) {
    eng::Log("Download Error:" + fileName + ".data not found in the content folder");
    co_return;
  }
  std::vector<std::uint8_t> bytes = op->asset->bytes;
  action(bytes);
}

eng::SceneObject* ObjectPool::Get(std::string_view templateName, eng::SceneObject* parent) {
  // Objects are fetched every step: the key is built in a text that keeps its capacity.
  static std::string key;
  key = templateName;
  if (!pool.ContainsKey(key)) key += "(Clone)";
  auto* list = pool.Find(key);
  if (list) {
    // Objects destroyed by other code while idle are dropped from the front.
    while (!list->empty() && !list->front().IsAlive()) list->erase(list->begin());
  }
  if (!list || list->empty()) return Spawn(templateName, parent);
  eng::SceneObject* o = list->front().Get();
  // An emptied kind keeps its (empty) list, so the next return files without adding a key.
  list->erase(list->begin());
  o->transform.SetParent(parent, eng::ParentMode::KeepWorld);
  o->SetActive(true);
  return o;
}

std::shared_ptr<const eng::Template> ObjectPool::Prototype(std::string_view templateName) {
  const std::string* path = nameDic.Find(Lower(std::string(templateName)));
  return path ? eng::Assets::Load<eng::Template>(*path) : nullptr;
}

eng::SceneObject* ObjectPool::Spawn(std::string_view templateName, eng::SceneObject* parent) {
  std::string lower = Lower(std::string(templateName));
  const std::string* path = nameDic.Find(lower);
  eng::SceneObject* made = path ? eng::Templates::Spawn(*path, parent) : nullptr;
  if (!made) {
    eng::LogError("找不到预制件：" + (path ? *path : lower));
    return nullptr;
  }
  if (IsZero(made->transform.localScale)) {
    // Built again: the spawn's own start-up may have fetched from the pool meanwhile.
    startSclZeroList.push_back(made->name);
    std::string name(templateName);
    if (!pool.ContainsKey(name)) name += "(Clone)";
    startSclZeroList.push_back(std::move(name));
  }
  if (auto it = reserved.find(templateName); it != reserved.end()) it->second.emplace_back(made);
  // A miss allocates anyway: give the kind's idle list room for every one made so far now.
  const std::size_t count = ++madeCount[made->name];
  if (auto* idle = pool.Find(made->name)) idle->reserve(count);
  return made;
}

void ObjectPool::Reserve(std::string_view templateName, int count) {
  auto it = reserved.find(templateName);
  if (it == reserved.end()) {
    // Those already idle count; any out in the world are not known and are made again.
    it = reserved.emplace(std::string(templateName), std::vector<eng::Ref<eng::SceneObject>>{}).first;
    std::string key(templateName);
    if (!pool.ContainsKey(key)) key += "(Clone)";
    if (const auto* idle = pool.Find(key)) it->second = *idle;
  }
  std::vector<eng::Ref<eng::SceneObject>>& made = it->second;
  // Objects destroyed with whatever held them (a character's child effect) are made again.
  std::erase_if(made, [](const eng::Ref<eng::SceneObject>& r) { return !r.IsAlive(); });
  // All made and seen live before any goes idle, so what they hold while in use (routine
  // frames, room in the live lists) is there for as many at once.
  std::vector<eng::SceneObject*> fresh;
  while (static_cast<int>(made.size()) < count) {
    eng::SceneObject* o = Spawn(templateName, nullptr);
    if (!o) break;
    fresh.push_back(o);
  }
  if (fresh.empty()) return;
  // The idle ones made before go live with them: what one holds in use is then there for all
  // `count` out at once, not only for the newest.
  std::string key(templateName);
  if (!pool.ContainsKey(key)) key += "(Clone)";
  if (auto* idle = pool.Find(key)) {
    std::vector<eng::Ref<eng::SceneObject>> taken;
    taken.swap(*idle);  // the list stays filed under its key and takes them back below
    for (const auto& ref : taken)
      if (eng::SceneObject* o = ref.Get()) {
        o->SetActive(true);
        fresh.push_back(o);
      }
  }
  eng::World::NoteLive();
  for (eng::SceneObject* o : fresh) Return(o);
}

void ObjectPool::ReserveMore(std::string_view templateName, int count) {
  if (count <= 0) return;
  auto it = reservedMore.find(templateName);
  if (it == reservedMore.end()) it = reservedMore.emplace(std::string(templateName), 0).first;
  it->second += count;
  Reserve(templateName, it->second);
}

void ObjectPool::ReleaseMore(std::string_view templateName, int count, int askedAt) {
  if (askedAt != clears) return;
  if (auto it = reservedMore.find(templateName); it != reservedMore.end()) it->second = std::max(0, it->second - count);
}

eng::SceneObject* ObjectPool::Instantiate(std::string_view templateName, eng::SceneObject* parent) {
  eng::SceneObject* o = Get(templateName, parent);
  if (!o) return nullptr;
  if (IsZero(o->transform.localScale) && !Contains(startSclZeroList, o->name)) o->transform.SetLocalScale({1, 1, 1});
  return o;
}

void ObjectPool::Return(eng::SceneObject* o) {
  if (!o || o->IsDestroyed()) return;
  if (!objectPool.IsAlive()) init(nullptr);
  eng::SceneObject* root = objectPool.Get();
  // Objects are given back every step: the key is copied into a text that keeps its capacity.
  static std::string key;
  key = o->name;
  auto* list = pool.Find(key);
  bool already = list && std::any_of(list->begin(), list->end(), [o](auto& r) { return r.Get() == o; });
  if (!already) {
    if (!list) {
      pool.Add(key, {});
      list = pool.Find(key);
      if (auto made = madeCount.find(key); made != madeCount.end()) list->reserve(made->second);
    }
    list->emplace_back(o);
    ++o->useGeneration;
  }
  if (root) o->transform.SetParent(root, eng::ParentMode::KeepWorld);
  o->SetActive(false);
  if (already) return;
  // Kinds with idle objects; the emptied ones kept for reuse do not count.
  std::size_t kinds = 0;
  for (const auto& entry : pool) kinds += entry.second.empty() ? 0 : 1;
  if (kinds < 50) return;
  // Bound the pool: evict the kind with the fewest idle objects (first found on a tie).
  const std::string* evict = nullptr;
  std::size_t fewest = SIZE_MAX;
  for (auto& [k, objects] : pool) {
    // Never the kind just filed (found by the object: the moves' hooks may have given back
    // others and reused the key text).
    if (objects.empty() || std::any_of(objects.begin(), objects.end(), [o](auto& r) { return r.Get() == o; })) continue;
    if (objects.size() < fewest) {
      fewest = objects.size();
      evict = &k;
    }
  }
  if (!evict) return;
  std::string victim = *evict;
  for (auto& r : *pool.Find(victim))
    if (auto* dead = r.Get()) eng::DestroyNow(dead);
  pool.Remove(victim);
}

void ObjectPool::Clear() {
  if (auto* root = objectPool.Get()) {
    while (root->transform.childCount() > 0) eng::DestroyNow(root->transform.GetChild(0)->sceneObject());
  }
  pool.Clear();
  reserved.clear();
  reservedMore.clear();
  madeCount.clear();
  ++clears;
}

void ObjectPool::ResetForTests() {
  Clear();
  if (auto* root = objectPool.Get()) eng::DestroyNow(root);
  objectPool = nullptr;
  nameDic.Clear();
  startSclZeroList.clear();
  mapFileName = "library";
}
