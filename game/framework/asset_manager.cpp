#include "game/framework/asset_manager.hpp"

#include <algorithm>

#include "engine/assets/scenes.hpp"
#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"

namespace {

constexpr float kSpawnStepSec = 0.1f;  // between delayed pickups
constexpr float kCoinPower = 10;
constexpr int kSoulKind = 10;

// The scene a delayed pickup was asked in must still be the active one when it is due. This is
// what the level record reports as the current scene's name.
const std::string& SceneName() { return eng::Scenes::ActiveName(); }

const char* Name(AssetType type) { return type == AssetType::gold ? "gold" : type == AssetType::soul ? "soul" : "?"; }

}  // namespace

void AssetManager::init(bool _isInit) {
  if (isInit && !_isInit) return;
  for (int key = 0; key <= 2; ++key) asset->Add(key, 0);  // Add keeps an amount already held
  isInit = true;
}

void AssetManager::Clear(AssetType assetType) { asset->Set(static_cast<int>(assetType), 0); }

void AssetManager::AddAsset(AssetType type, int num) {
  int* counter = asset->Find(static_cast<int>(type));
  if (!counter) {
    eng::LogError(std::string("AssetManager: the wallet has no ") + Name(type) + " yet (AddAsset " +
                  std::to_string(num) + " before init)");
    return;
  }
  // Wraps like the 32-bit counter it is, without undefined behaviour.
  *counter = static_cast<int>(static_cast<unsigned>(*counter) + static_cast<unsigned>(num));
  // A snapshot, so a listener may add or remove listeners; in a list that keeps its capacity,
  // as pickups pay in every step.
  static eng::ScratchLists<AssetListener> snapshots;
  const auto listeners = snapshots.Take();
  eng::AssignKeepingRoom(*listeners, upEventList.begin(), upEventList.end());
  for (const AssetListener& l : *listeners) {
    if (l.IsTargetGone() || !l.run) continue;
    if (std::find(upEventList.begin(), upEventList.end(), l) == upEventList.end()) continue;
    l.run(type, num);
  }
  std::erase_if(upEventList, [](const AssetListener& l) { return l.IsTargetGone(); });
}

int AssetManager::GetAsset(AssetType type) {
  if (const int* counter = asset->Find(static_cast<int>(type))) return *counter;
  eng::LogError(std::string("AssetManager: the wallet has no ") + Name(type) + " yet (GetAsset before init)");
  return 0;
}

void AssetManager::AddEvent(const AssetListener& action) {
  if (std::find(upEventList.begin(), upEventList.end(), action) == upEventList.end()) upEventList.push_back(action);
}

void AssetManager::RemoveEvent(const AssetListener& action) {
  if (auto it = std::find(upEventList.begin(), upEventList.end(), action); it != upEventList.end())
    upEventList.erase(it);
}

std::string AssetManager::GetPrice(int num) {
  const std::string text = std::to_string(num);
  const std::size_t sign = num < 0 ? 1 : 0;
  const std::size_t digits = text.size() - sign;
  std::string out = text.substr(0, sign);
  for (std::size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += text[sign + i];
  }
  return out;
}

eng::SceneObject* AssetManager::root() {
  if (eng::SceneObject* cached = _root.Get()) return cached;
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  eng::Transform* coins = battleObjects ? battleObjects->transform.Find("Coins") : nullptr;
  _root = coins ? coins->sceneObject() : nullptr;
  return _root.Get();
}

void AssetManager::Spawn(eng::Vec3 pos, int kind, float power) {
  eng::SceneObject* carrier = ObjectPool::Instantiate("CoinBase", root());
  if (!carrier) return;  // the pool logged the missing template
  carrier->transform.SetPosition(pos + eng::Vec3{0, 1, 0});
  if (!initPickup || !initPickup(carrier, kind, power)) {
    eng::LogError("AssetManager: the template CoinBase has no GoldEntity");
    ObjectPool::Return(carrier);
  }
}

void AssetManager::CreateSoul(int num, eng::Vec3 pos, bool isDelay, float pow) {
  const std::string& scene = SceneName();
  for (int k = 0; k < num; ++k) {
    if (!isDelay) {
      Spawn(pos, kSoulKind, pow);
      continue;
    }
    GameManager::DelayAction(static_cast<float>(k) * kSpawnStepSec, [scene, pos, pow] {
      if (SceneName() == scene) Spawn(pos, kSoulKind, pow);
    });
  }
}

std::array<int, 4> AssetManager::Split(int num, int nextCount) {
  ENG_ASSERT(nextCount >= 10, "CreateCoin: nextCount below 10 would merge fewer than ten coins into one");
  if (num <= 0) return {0, 0, 0, 0};
  // In closed form what taking out one hundred at a time gives: rounds run while the tens left
  // would be more than 11, that is while 120 or more remain.
  const int hundreds = num >= 120 ? (num - 120) / 100 + 1 : 0;
  const int rest = num - hundreds * 100;
  // Kind-3 coins pile up to nextCount + 1; one more turns ten of them into a kind-4 coin, and
  // after that every further ten do the same.
  const int most = nextCount + 1;
  const int top = hundreds <= most ? 0 : 1 + (hundreds - most - 1) / 10;
  return {rest % 10, rest / 10, hundreds - top * 10, top};
}

void AssetManager::CreateCoin(int num, eng::Vec3 pos, bool isDelay, int nextCount) {
  std::array<int, 4> counts = Split(num, nextCount);
  if (counts[3] > kMaxTopCoins) {
    const int excess = (counts[3] - kMaxTopCoins) * 1000;
    eng::LogError("CreateCoin: " + std::to_string(num) + " gold is more than pickups carry; " + std::to_string(excess) +
                  " go straight into the wallet");
    counts[3] = kMaxTopCoins;
    AddAsset(AssetType::gold, excess);
  }
  const std::string& scene = SceneName();
  float delay = 0;
  for (int kind = 1; kind <= 4; ++kind) {
    for (int i = 0; i < counts[static_cast<std::size_t>(kind - 1)]; ++i) {
      if (!isDelay) {
        Spawn(pos, kind, kCoinPower);
        continue;
      }
      GameManager::DelayAction(delay, [scene, pos, kind] {
        if (SceneName() == scene) Spawn(pos, kind, kCoinPower);
      });
      delay += kSpawnStepSec;
    }
  }
}

void AssetManager::ResetForTests() {
  asset = std::make_shared<eng::Dictionary<int, int>>();
  isInit = false;
  upEventList.clear();
  _root = nullptr;
}
