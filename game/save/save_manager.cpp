#include "game/save/save_manager.hpp"

#include <atomic>
#include <system_error>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "engine/serial/nrbf_copy.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/serialize_helper.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/save/save_writer.hpp"
#include "game/save/slot_files.hpp"
#include "game/save/slot_meaning.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/ui/ui_manager.hpp"

namespace fs = std::filesystem;

std::shared_ptr<SaveManager> SaveManager::body = std::make_shared<SaveManager>();

namespace {

template <class T, std::shared_ptr<T> SaveManager::*Part>
std::shared_ptr<T>& LivePart() {
  return (*SaveManager::body).*Part;
}

// From here on every part's body, and the global save's slot summary, read the live slot save.
[[maybe_unused]] const bool slotSaveBound = [] {
  SaveBody<PlayerData>::find = &LivePart<PlayerData, &SaveManager::playerData>;
  SaveBody<TreasuresSaveData>::find = &LivePart<TreasuresSaveData, &SaveManager::treasuresSaveData>;
  SaveBody<LevelSaveData>::find = &LivePart<LevelSaveData, &SaveManager::levelSaveData>;
  SaveBody<FlagSaveData>::find = &LivePart<FlagSaveData, &SaveManager::flagSaveData>;
  SaveBody<UserSaveData>::find = &LivePart<UserSaveData, &SaveManager::userSaveData>;
  SaveBody<FusionSaveData>::find = &LivePart<FusionSaveData, &SaveManager::fusionSaveData>;
  SaveBody<TalentTreeSaveData>::find = &LivePart<TalentTreeSaveData, &SaveManager::talentTreeSaveData>;
  SaveBody<RunTimeSaveData>::find = &LivePart<RunTimeSaveData, &SaveManager::runTimeSaveData>;
  SystemSave::slotSummarySource = [](SystemSave::UseData& use) { SlotFiles::FillSummary(*SaveManager::body, use); };
  SystemSave::findSlotFiles = &SlotFiles::FindSlots;
  return true;
}();

}  // namespace

namespace {

constexpr const char* kBrokenTip = "存档文件损坏，读取失败";

bool SceneChanging() {
  return SaveManager::normalSceneChangeInProgress ? SaveManager::normalSceneChangeInProgress()
                                                  : SceneLoader::IsChanging();
}

// A load that cannot go on: the title stays as it was.
void LoadFailed(const std::string& why) {
  UIManager::FloatTips(kBrokenTip);
  eng::LogError(why);
  SaveManager::isLoad = false;
}

// The scene a loaded slot plays next.
std::string SceneToPlay(const SaveManager& save, bool isRestart) {
  if (isRestart) return save.fusionSaveData->treasureBagDic.empty() ? "Level_1" : "Level_Chaos_ResetArea";
  const std::string& saved = save.levelSaveData->secenName;
  return saved == "Level_Chaos" ? "Level_Chaos_ResetArea" : saved;
}

// Completes a save at the fixed step after its write: the summary only when the file was
// written, the follow-up either way.
void SaveFinished(int slot, int type, bool written, const std::function<void()>& action) {
  auto then = [action] {
    eng::Log("---SaveEnd---");
    if (action) action();
  };
  if (!written) {
    eng::LogError("SaveManager: slot " + std::to_string(slot) + " was not saved; its old file and summary stay");
    then();
    return;
  }
  SlotFiles::Mark(slot, SlotFiles::State::Whole);
  SystemSave::SaveGame(slot, type, then);
}

// A copy of the slot save for the writer to serialise, in storage kept from save to save so that
// a warm save allocates next to nothing.
struct SlotCopy {
  eng::nrbf::GraphCopier copier;
  std::atomic<bool> inUse{false};  // a queued job has not yet serialised it
};

// Storage no job is reading: a save asked while another is queued fills a copy of its own.
std::shared_ptr<SlotCopy> FreeSlotCopy() {
  static std::vector<std::shared_ptr<SlotCopy>> kept;
  for (const auto& copy : kept)
    if (!copy->inUse.load(std::memory_order_acquire)) return copy;
  kept.push_back(std::make_shared<SlotCopy>());
  return kept.back();
}

// What a load found in the file, kept for the next save: a repaired file goes aside at once (a
// changed one went at the read), a whole one becomes the previous copy; a file put back from its
// previous copy gets its summary back, so the title tells of the save actually loaded.
void KeepWhatTheLoadFound(int slot, const SlotFiles::Read& read, bool repaired) {
  SlotFiles::Mark(slot, repaired || read.changed ? SlotFiles::State::Damaged : SlotFiles::State::Whole);
  const fs::path file = SaveManager::saveFilePath() / SaveManager::FileName(slot);
  if (repaired) (void)eng::KeepCopyAside(file, ".bad", SystemSave::kKeptCopies);
  if (read.restored) {
    SlotFiles::RebuildSummary(slot, read);
    SystemSave::SaveSystem();
  }
}

}  // namespace

SaveManager::SaveManager()
    : playerData(std::make_shared<PlayerData>()),
      treasuresSaveData(std::make_shared<TreasuresSaveData>()),
      levelSaveData(std::make_shared<LevelSaveData>()),
      flagSaveData(std::make_shared<FlagSaveData>()),
      userSaveData(std::make_shared<UserSaveData>()),
      fusionSaveData(std::make_shared<FusionSaveData>()),
      talentTreeSaveData(std::make_shared<TalentTreeSaveData>()),
      runTimeSaveData(std::make_shared<RunTimeSaveData>()) {}

SaveManager::~SaveManager() = default;

fs::path SaveManager::saveFilePath() { return SystemSave::saveFilePath(); }

std::string SaveManager::FileName(int slot) { return "Save_" + std::to_string(slot) + ".sav"; }

bool SaveManager::SaveGame(int type, std::function<void()> action) {
  const LevelSaveData* level = LevelSaveData::body.get();
  if (level && level->nowScenenName == "Level_0") {
    if (action) action();
    return true;
  }
  if (isLoad || SceneChanging()) return false;
  RegisterTypes();
  const int slot = SystemSave::body ? SystemSave::body->selectSaveDataIndex : 0;
  eng::Log("---SaveStart---");
  if (!body->levelSaveData) body->levelSaveData = std::make_shared<LevelSaveData>();
  body->levelSaveData->SaveData();
  // A player who carried buffs into this stage holds them on the character; the run data gets
  // the very list back, so the slot never stores a missing one.
  PlayerData::UpBuff();
  // The state is copied here, on the main thread, so the writer never reads live data; the
  // writer serialises the copy (the same bytes). Where no copy can be made (a type the schema
  // does not know) the bytes are made here, which logs why.
  SaveWriter::Job job;
  std::shared_ptr<SlotCopy> copy = FreeSlotCopy();
  copy->inUse.store(true, std::memory_order_relaxed);
  if (auto root = eng::nrbf::CopyGraph(body, copy->copier)) {
    job.make = [copy, root = root.Value()](std::vector<std::uint8_t>& bytes) {
      SerializeHelper::SerializeToBinary(root, bytes);
      copy->inUse.store(false, std::memory_order_release);
    };
  } else {
    copy->inUse.store(false, std::memory_order_relaxed);
    job.bytes = SaveWriter::TakeBuffer();
    SerializeHelper::SerializeToBinary(body, job.bytes);
  }

  auto written = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<CallBack> entry = CallBackManager::AddCallBack(
      [slot, type, written, action](CallData&) { SaveFinished(slot, type, written->load(), action); });
  job.file = saveFilePath() / FileName(slot);
  job.keepOld = SlotFiles::StateOf(slot) == SlotFiles::State::Damaged;
  job.keepPrevious = SlotFiles::StateOf(slot) == SlotFiles::State::Whole;
  job.done = [written, entry](bool ok) {
    written->store(ok);
    entry->isEnd.store(true, std::memory_order_release);
  };
  SaveWriter::Write(std::move(job));
  lastSaveTime = eng::Clock::time;
  return true;
}

void SaveManager::AutoSaveData(bool isNow) {
  ++autoSaveRequests[isNow ? 1 : 0];
  if (isNow || eng::Clock::time - lastSaveTime >= 30.0f) SaveGame(1, nullptr);
}

void SaveManager::LoadGame(bool isRestart, int gameMode) {
  RegisterTypes();
  const int slot = SystemSave::body ? SystemSave::body->selectSaveDataIndex : 0;
  isLoad = true;
  const fs::path file = saveFilePath() / FileName(slot);
  const std::string where = eng::Paths::ForMessage(file);

  SlotFiles::Read read = SlotFiles::ReadSlot(slot);
  if (read.outcome == SlotFiles::Read::Outcome::Missing) {
    LoadFailed("没有存档文件");
    return;
  }
  if (read.outcome == SlotFiles::Read::Outcome::Refused) {
    SlotFiles::Mark(slot, SlotFiles::State::Damaged);
    LoadFailed("SaveManager: " + read.error + "; it is left as it is");
    return;
  }
  const eng::nrbf::Repairs& repairs = read.repairs;
  std::shared_ptr<SaveManager> save = read.save;
  for (const eng::nrbf::Repair& repair : repairs) eng::LogError("SaveManager: " + where + ": " + repair.Text());
  const int mends = Repair(*save, where);
  const bool repaired = !repairs.empty() || mends > 0;
  if (repaired) eng::LogError("SaveManager: " + where + " needed repairs; a copy of it is kept aside");
  KeepWhatTheLoadFound(slot, read, repaired);
  const std::string scene = SceneToPlay(*save, isRestart);
  if (!eng::Scenes::Exists(scene)) {
    SlotFiles::Mark(slot, SlotFiles::State::Damaged);  // a stage this build cannot play is still the player's
    LoadFailed("SaveManager: " + where + " plays the scene \"" + eng::QuoteForMessage(scene) +
               "\", which does not exist");
    return;
  }

  GameManager::gameState = GameState::Load;
  if (eng::Scenes::Exists("LoadingScene")) eng::Scenes::Load("LoadingScene");
  std::shared_ptr<CallBack> entry =
      CallBackManager::AddCallBack([isRestart, gameMode](CallData&) { LoadCompletion(isRestart, gameMode); });
  body = std::move(save);
  entry->isEnd.store(true, std::memory_order_release);
}

void SaveManager::LoadCompletion(bool isRestart, int gameMode) {
  Repair(*body, "the loaded slot");
  for (int type = 0; type <= 5; ++type)
    if (auto* bag = body->fusionSaveData->treasureBagDic.Find(type))
      for (const auto& t : *bag)
        if (t) t->ReLoad();
  for (const auto& [slot, t] : body->treasuresSaveData->treasureDic)
    if (t) t->ReLoad();
  // The dash list is not saved: left as it was, the loaded run's dash effects would not act.
  TreasuresManager::GetDashDataList();

  LevelSaveData& level = *body->levelSaveData;
  if (isRestart) {
    body->runTimeSaveData->gameMode = static_cast<RunTimeSaveData::GameMode>(gameMode);
    level.Claer();
  } else {
    LevelSaveData::isLoad = true;
  }
  const std::string scene = SceneToPlay(*body, isRestart);
  auto then = [] {
    isLoad = false;
    GameManager::gameState = GameState::Run;
  };
  if (sceneChange) {
    sceneChange(scene, then);
    return;
  }
  if (!SceneLoader::SceneChange(scene, false, 1, then)) {
    // Refused (logged by the loader) or another change runs: the load still ends.
    eng::LogError("SaveManager: the change to the scene \"" + scene + "\" did not start");
    then();
  }
}

int SaveManager::Repair(SaveManager& save, const std::string& where) {
  int mends = 0;
  auto mend = [&](auto& part, const char* name) {
    if (part) return;
    part = std::make_shared<typename std::decay_t<decltype(part)>::element_type>();
    eng::LogError("SaveManager: " + where + " has no " + name + "; a new one is made");
    ++mends;
  };
  mend(save.playerData, "playerData");
  mend(save.treasuresSaveData, "treasuresSaveData");
  mend(save.levelSaveData, "levelSaveData");
  mend(save.flagSaveData, "flagSaveData");
  mend(save.userSaveData, "userSaveData");
  mend(save.fusionSaveData, "fusionSaveData");
  mend(save.talentTreeSaveData, "talentTreeSaveData");
  mend(save.runTimeSaveData, "runTimeSaveData");
  // Lists and dictionaries held by value cannot be null; the shared ones can.
  if (!save.playerData->buffList) {
    save.playerData->buffList = std::make_shared<eng::List<std::shared_ptr<BattleBuff>>>();
    eng::LogError("SaveManager: " + where + " has no playerData.buffList; a new one is made");
    ++mends;
  }
  if (!save.treasuresSaveData->treasuresAttr) {
    save.treasuresSaveData->treasuresAttr = std::make_shared<TreasuresAttr>();
    eng::LogError("SaveManager: " + where + " has no treasuresSaveData.treasuresAttr; a new one is made");
    ++mends;
  }
  if (!save.levelSaveData->assetDic) {
    save.levelSaveData->assetDic = std::make_shared<eng::Dictionary<int, int>>();
    eng::LogError("SaveManager: " + where + " has no levelSaveData.assetDic; a new one is made");
    ++mends;
  }
  for (const auto& c : save.levelSaveData->characterList)
    if (c && c->entityData && !c->entityData->buffList) {
      c->entityData->SharedBuffList();
      eng::LogError("SaveManager: " + where + " has a character without a buff list; a new one is made");
      ++mends;
    }
  if (save.userSaveData->_gameBalance < 0) {
    eng::LogError("SaveManager: " + where + " has the difficulty " + std::to_string(save.userSaveData->_gameBalance) +
                  "; it becomes 0");
    save.userSaveData->_gameBalance = 0;
    ++mends;
  }
  mends += SlotMeaning::Check(save, where);
  return mends;
}

void SaveManager::WaitForWrites() { SaveWriter::Wait(); }

void SaveManager::ResetForTests() {
  WaitForWrites();
  body = std::make_shared<SaveManager>();
  lastSaveTime = 0;
  isLoad = false;
  autoSaveRequests[0] = autoSaveRequests[1] = 0;
  SlotFiles::ResetForTests();
  normalSceneChangeInProgress = nullptr;
  sceneChange = nullptr;
}
