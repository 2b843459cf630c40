// The generator driver: attempts, their checks, the retries and the ends of the search.
#include "game/levels/level_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/ground_fill.hpp"
#include "game/levels/level_build_errors.hpp"
#include "game/levels/level_catalogues.hpp"
#include "game/levels/level_rows.hpp"
#include "game/levels/level_save_data.hpp"

namespace {

// Attempts that may start one after the other inside one call before the next waits a frame.
constexpr int kAttemptsPerCall = 50;
// Failures of any kind since the last accepted stage that end the search.
constexpr int kFailureCap = 3000;
constexpr int kOverCater = 1000;
constexpr int kMaxExpansions = 100;

// Bumped by every CreateLevel, so a retry scheduled by an earlier call does nothing.
int runToken = 0;

// Searches by name only while the stored reference is empty, so CreateLevel clears it to pick up
// the new scene's object.
eng::SceneObject* Terrain() {
  if (!LevelManager::terrainRoot) LevelManager::terrainRoot = eng::Scene::FindByName("Terrain");
  return LevelManager::terrainRoot.Get();
}

std::string SceneName() { return LevelSaveData::body ? LevelSaveData::body->nowScenenName : std::string(); }

std::string Catalogue() { return LevelManager::scene ? LevelManager::scene->typeName : std::string(); }

void Reject(const std::string& why) { eng::Log("LevelManager: attempt rejected: " + why); }

void DestroyChildrenOf(eng::Transform* t) {
  if (t) Sundries::ChildClear(t, true);
}

struct Box {
  eng::Vec2 center, size;
};

bool Intersect(const Box& a, const Box& b) {
  return std::abs(a.center.x - b.center.x) <= (a.size.x + b.size.x) / 2 &&
         std::abs(a.center.y - b.center.y) <= (a.size.y + b.size.y) / 2;
}

}  // namespace

// Resets what one attempt builds up, in the graph and in the scene. `maxL`, `scene` and the
// failure counters outlive it, because the search goes on with them.
void LevelManager::ClearAttempt() {
  isEndCreate = false;
  nowCount = 0;
  eliteIndex = -1;
  elitePos = {};
  useTileList.clear();
  portaList.clear();
  portaPosList.clear();
  tileList.clear();
  tilePosDic.clear();
  linkDataList.clear();
  findList.clear();
  // The tree is owned from its start, so dropping the start frees the whole graph.
  startLink = nullptr;
  DestroyChildrenOf(MonsterTeam());
  if (eng::SceneObject* terrain = Terrain()) DestroyChildrenOf(&terrain->transform);
  level_build::Clear();
}

// Lays out rooms as data only. A start room is drawn at random, then FindNext expands the best
// frontier room until `findList` is empty; the limits of the scene row judge the result last.
LevelManager::Outcome LevelManager::Grow() {
  ClearAttempt();
  tileList = level_catalogues::Rooms(Catalogue());
  level_rows::Remember(tileList);
  if (!level_rows::Missing().empty()) {
    Reject("room \"" + level_rows::Missing().front() + "\" has no Levels row");
    return Outcome::RuleFailure;
  }
  std::vector<std::shared_ptr<TileData>> starts;
  for (const auto& room : tileList)
    if (level_rows::TileType(*room) == level_rows::kStart) starts.push_back(room);
  if (starts.empty()) {
    Reject("the catalogue \"" + Catalogue() + "\" has no start room");
    return Outcome::RuleFailure;
  }
  startLink = std::make_shared<LinkData>();
  startLink->tileData = starts[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(starts.size())))];
  startLink->locaPos = std::make_shared<MyVector3>();
  startLink->diff = std::make_shared<MyVector3>();
  if (!FindNext(startLink)) {
    Reject("a side of the start room had no room left to choose");
    return Outcome::RuleFailure;
  }
  int expansions = 0;
  while (!findList.empty()) {
    const LinkPtr expanded = findList[BestFrontier()];
    if (!FindNext(expanded)) {
      Reject("a side of \"" + expanded->tileData->name + "\" had no room left to choose");
      return Outcome::RuleFailure;
    }
    // Found again by pointer, since FindNext may have changed the list and with it the index.
    findList.erase(std::find(findList.begin(), findList.end(), expanded));
    // The limit alone rejects nothing: if the 100th expansion empties the frontier, the layout
    // goes on to the rules below.
    if (++expansions == kMaxExpansions) {
      eng::LogError("a");
      break;
    }
  }
  if (!findList.empty()) {
    // Their openings would lead into the void.
    Reject("growth stopped after 100 expansions with " + std::to_string(findList.size()) + " rooms unexpanded");
    return Outcome::RuleFailure;
  }
  const CFGName::Scenes& row = *scene;
  // A `dirCount` of {3, 2} asks for two rooms with openings on three or more sides; missing
  // entries count as 0.
  const int minSides = row.dirCount && !row.dirCount->empty() ? (*row.dirCount)[0] : 0;
  const int minRooms = row.dirCount && row.dirCount->size() > 1 ? (*row.dirCount)[1] : 0;
  int count = 0;
  if (minSides >= 1)
    for (const auto& link : linkDataList) count += dirCount(*link->tileData) >= minSides;
  // With a `maxRate` of 1.5 and a `maxCount` of 10, 15 rooms pass and 16 fail.
  if (eliteIndex == -1 || !isEndCreate || count < minRooms ||
      row.maxRate * static_cast<float>(row.maxCount) < static_cast<float>(nowCount))
    return Outcome::RuleFailure;
  // A true answer from isPassTest means refusal here.
  if (row.isCanCreateBack && isPassTest()) return Outcome::ClosureFailure;
  return Outcome::Accepted;
}

bool LevelManager::GrowLayout() {
  if (!scene) return false;
  return Grow() == Outcome::Accepted;
}

// Builds in the scene only what Grow accepted, then tests build notes, openings, overlaps and
// reach in that order. The kind of failure matters to Run: it decides which counters rise and
// whether the next attempt waits.
LevelManager::Outcome LevelManager::Attempt() {
  if (const Outcome grown = Grow(); grown != Outcome::Accepted) return grown;
  const CFGName::Scenes& row = *scene;
  CreateTile(startLink, nullptr, {0, 0, 0}, 0);
  if (!level_build::Notes().empty()) {
    Reject(level_build::Notes().front());
    return Outcome::RuleFailure;
  }
  if (auto hole = level_catalogues::UnmetOpening(startLink)) {
    Reject(*hole);
    return Outcome::PlaceFailure;
  }
  float maxX = 0;
  if (const auto broken = Overlaps(maxX); broken != OverlapResult::Clear) {
    if (broken == OverlapResult::Unmeasurable) return Outcome::RuleFailure;
    return Outcome::PlaceFailure;
  }
  // Rejects a stage whose rightmost room stands short of `minDis`; 0 or less turns the test off.
  if (row.minDis > 0 && maxX < row.minDis) return Outcome::PlaceFailure;
  return Outcome::Accepted;
}

// Favours many open sides near the origin: three sides at (2, 0) score 300 - 200 = 100, as do two
// sides at (1, 0), and the earlier of them wins. An empty list also yields 0, so the caller tests
// for that first.
std::size_t LevelManager::BestFrontier() {
  std::size_t best = 0;
  float bestScore = -std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < findList.size(); ++i) {
    const LinkData& link = *findList[i];
    const float distance = std::sqrt(static_cast<float>(link.pos.x * link.pos.x + link.pos.y * link.pos.y));
    const float score = static_cast<float>(100 * dirCount(*link.tileData)) - 100.0f * distance;
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

// Measures the painted maps of the built rooms. "Terrain" must exist, which Run tests before it
// starts attempts. `maxX` is complete only when no room was unmeasurable.
LevelManager::OverlapResult LevelManager::Overlaps(float& maxX) {
  std::vector<Box> boxes;
  maxX = 0;
  for (const auto& child : Terrain()->children()) {
    if (child->IsDestroyed()) continue;
    const eng::SceneObject* main = MainPhysics(*child);
    const eng::TileMap* map = main ? main->GetInChildren<eng::TileMap>(true) : nullptr;
    if (!map) {
      Reject("room \"" + child->name + "\" has no main tile map");
      return OverlapResult::Unmeasurable;
    }
    eng::CellPos min;
    const eng::CellPos size = GetTileMapSize(*map->sceneObject(), min);
    const eng::Vec3 at = child->transform.position();
    const eng::CellPos sum{size.x + min.x, size.y + min.y};
    // Whole cells: the centre is truncated toward zero as the room's extent is.
    const int halfWidth = sum.x / 2;
    // Seven rows from -3 up give -3 + 3 = 0, the middle row.
    const int middle = min.y + size.y / 2;
    // One cell is taken off because Intersect counts touching as overlap: two like rooms 10 cells
    // wide may stand 10 apart, while 9 apart they would share a column.
    boxes.push_back({{at.x + static_cast<float>(halfWidth), at.y + static_cast<float>(middle)},
                     {static_cast<float>(size.x - 1), static_cast<float>(size.y - 1)}});
    maxX = std::max(maxX, at.x);
  }
  // Every pair, a box against itself only excluded: two rooms on one place overlap too.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (Intersect(boxes[i], boxes[j])) return OverlapResult::Overlap;
  return OverlapResult::Clear;
}

void LevelManager::PlaceMonsters() {
  eng::SceneObject* terrain = Terrain();
  std::vector<eng::SceneObject*> rooms;
  if (terrain)
    for (const auto& child : terrain->children())
      if (!child->IsDestroyed()) rooms.push_back(child.get());
  // Found once: every room's monsters go under it, and looking walks the whole scene.
  eng::Transform* team = rooms.empty() ? nullptr : MonsterTeam();
  for (eng::SceneObject* room : rooms) CreateMonsters(room, team);
}

// Shared end of an accepted and a fallback stage. The battle set-up comes last, when monsters are
// placed and the ground is trimmed.
void LevelManager::Finish() {
  PlaceMonsters();
  SetBlack();
  if (eng::SceneObject* terrain = Terrain()) ground_fill::Trim(*terrain);
  if (!authoring) BattleManager::initBattleScene(false);
}

// The message has to be logged before the counters it quotes are reset. ClearAttempt then removes
// the rooms of the last attempt, because BuildFallback resets only the graph.
void LevelManager::GiveUp(const char* why) {
  eng::LogError(std::string("LevelManager: ") + why + " in scene \"" + SceneName() + "\" (catalogue \"" + Catalogue() +
                "\") after " + std::to_string(failCount) + " failed attempts, loopCount " + std::to_string(loopCount) +
                "; the stage falls back to a straight chain");
  loopCount = 0;
  failCount = 0;
  ClearAttempt();
  if (level_catalogues::BuildFallback(Catalogue())) {
    ++fallbackCount;
    Finish();
    return;
  }
  eng::LogError("LevelManager: the catalogue \"" + Catalogue() +
                "\" cannot build even the fallback stage; back to \"Login\"");
  if (!authoring) SceneLoader::SceneChange("Login", true, 0, nullptr);
}

// Lets a later call of Run resume the search; the counters are static, so it carries on where it
// stopped. The token is captured by value for the test at the top of Run.
void LevelManager::Schedule(int token) {
  ++waitCount;
  if (onWait) onWait();
  GameManager::DelayAction(
      eng::Clock::frameDelta, [token] { Run(token); }, 1, Terrain());
}

void LevelManager::Run(int token) {
  // If CreateLevel ran again after token 1 was scheduled, `runToken` is 2 and the older search
  // stops here.
  if (token != runToken) return;
  if (!Terrain()) return;  // the scene it was meant for is gone
  // Outside play a wait only counts: the next attempt starts at once.
  for (int started = 0;; ++started) {
    // Reached after 50 attempts without another wait, so the 51st is put off.
    if (started == kAttemptsPerCall) {
      if (!authoring) return Schedule(token);
      ++waitCount;
      if (onWait) onWait();
      started = 0;
    }
    ++attemptCount;
    const Outcome outcome = Attempt();
    if (outcome == Outcome::Accepted) {
      eng::Log("Create:" + std::to_string(loopCount));
      loopCount = 0;
      failCount = 0;
      return Finish();
    }
    ++failCount;
    // A closure failure raises `failCount` alone, so only the 3000 cap can end a search made of
    // such failures.
    if (outcome != Outcome::ClosureFailure) ++loopCount;
    // If the 1000th counted failure is a rule failure, the search goes on until the next placement
    // failure or the cap.
    if (outcome == Outcome::PlaceFailure && loopCount >= kOverCater) {
      eng::LogError("OverCater");
      return GiveUp("the generator gave up (OverCater)");
    }
    if (failCount >= kFailureCap) return GiveUp("3000 failed attempts ended the search");
    // Placement failures wait each time, rule failures when `loopCount` reaches 50, 100 and so on,
    // closure failures not at all.
    const bool waits = outcome == Outcome::PlaceFailure || (outcome == Outcome::RuleFailure && loopCount % 50 == 0);
    if (waits) {
      if (!authoring) return Schedule(token);
      ++waitCount;
      if (onWait) onWait();
      // The loop's increment turns this into 0.
      started = -1;
    }
  }
}

void LevelManager::CreateLevel() {
  ++createCount;
  // Taken before any early return, so even a hand-made stage cancels a retry still pending from an
  // earlier call.
  const int token = ++runToken;
  terrainRoot = nullptr;
  Terrain();
  const std::string name = SceneName();
  scene = Configs::scenes.Item(name);
  if (!scene) eng::Log("LevelManager: the scene \"" + name + "\" has no Scenes row; it runs as a hand-made stage");
  maxL = scene ? scene->maxCount : 0;
  // Without a row, or with a `maxCount` below 1, the rooms already in the scene stay and just
  // receive their monsters.
  if (maxL < 1) {
    PlaceMonsters();
    if (!authoring) BattleManager::initBattleScene(false);
    eng::Log("CreateLevel:Rt");
    return;
  }
  if (!Terrain()) {
    eng::LogError("LevelManager: the scene \"" + name + "\" has no \"Terrain\"; no stage is generated");
    return;
  }
  // Check reads `maxL` through Plan, so it has to follow the assignment above. A failed check
  // still goes through GiveUp, which tries the chain once more before leaving.
  if (!level_catalogues::Check(Catalogue())) return GiveUp("the catalogue failed its check");
  Run(token);
}

// Raises the token instead of zeroing it, so retries scheduled before the reset do nothing.
// Objects in the scene are not destroyed here.
void LevelManager::ResetForTests() {
  ++runToken;
  startLink = nullptr;
  tilePosDic.clear();
  tileList.clear();
  terrainRoot = nullptr;
  maxL = 0;
  portaList.clear();
  portaPosList.clear();
  eliteIndex = -1;
  elitePos = {};
  useTileList.clear();
  nowCount = 0;
  isEndCreate = false;
  findList.clear();
  linkDataList.clear();
  loopCount = 0;
  scene = nullptr;
  authoring = false;
  createCount = loadLevelCount = 0;
  treasureRolls = DropRolls::Game();
  missingStoryRows.clear();
  failCount = 0;
  attemptCount = 0;
  fallbackCount = 0;
  waitCount = 0;
  onWait = nullptr;
  level_rows::Clear();
  level_build::Clear();
  level_catalogues::Clear();
}
