#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/result.hpp"
#include "engine/serial/nrbf_schema.hpp"

class PlayerData;
class TreasuresSaveData;
class LevelSaveData;
class FlagSaveData;
class UserSaveData;
class FusionSaveData;
class TalentTreeSaveData;
class RunTimeSaveData;

/// The slot save: one run's progress as one object graph, written as "Save_N.sav" in the save
/// folder. An instance is the root of a slot file; its eight parts are reached through each
/// part's `body`. Main thread only, but for the file writes of the writer thread.
class SaveManager {
 public:
  // The saved form, in this order.
  std::shared_ptr<PlayerData> playerData;
  std::shared_ptr<TreasuresSaveData> treasuresSaveData;
  std::shared_ptr<LevelSaveData> levelSaveData;
  std::shared_ptr<FlagSaveData> flagSaveData;
  std::shared_ptr<UserSaveData> userSaveData;
  std::shared_ptr<FusionSaveData> fusionSaveData;
  std::shared_ptr<TalentTreeSaveData> talentTreeSaveData;
  std::shared_ptr<RunTimeSaveData> runTimeSaveData;

  /// Every part new.
  SaveManager();
  ~SaveManager();

  /// The live slot save; never null (a fresh one from start-up, replaced by each load).
  static std::shared_ptr<SaveManager> body;
  /// Game time (scaled) when the last save started; 0 at start.
  static inline float lastSaveTime = 0;
  /// A slot load is under way: no save starts.
  static inline bool isLoad = false;

  /// The save folder: the persistent data path + "/Datas/SaveData".
  static std::filesystem::path saveFilePath();
  /// "Save_" + slot + ".sav".
  static std::string FileName(int slot);

  /// Saves the current slot. Refused (nothing written) while a slot loads, in "Level_0" (then
  /// `action` runs at once) or during a normal scene change. Otherwise the level record is
  /// gathered and the slot serialised here, the file is written by the writer thread, and at
  /// the first fixed step after the write the global save's summary is updated (only when the
  /// write succeeded) and `action` runs either way. `type` goes to SystemSave::SaveGame. False
  /// when refused during a load or a scene change (then `action` never runs).
  static bool SaveGame(int type, std::function<void()> action);
  /// Saves when `isNow`, or when 30 s of game time have passed since the last save started.
  static void AutoSaveData(bool isNow);
  /// AutoSaveData requests since the last reset, saved or not, by `isNow` ([0] quiet, [1] now).
  /// The callers' tests read them: most quiet requests save nothing, 30 s not having passed.
  static inline int autoSaveRequests[2] = {0, 0};
  /// Loads the current slot: continues its stage (`isRestart` false) or starts a new run on its
  /// lasting progress with game mode `gameMode`. The file is read by SlotFiles::ReadSlot, which
  /// puts its previous copy in the place of a file it refuses. A missing or unreadable slot
  /// shows the tip, logs why and leaves everything as it was. A file that needed repairs or was
  /// changed outside the game is copied aside at once; one restored from its previous copy gets
  /// its summary back in the global save, which is written.
  static void LoadGame(bool isRestart, int gameMode);
  /// Runs after a load read its file, at the next fixed step: mends what the file lacks,
  /// reloads saved treasures from the tables and changes to the scene to play.
  static void LoadCompletion(bool isRestart, int gameMode);

  /// Reads MS-NRBF bytes as a T (see SerializeHelper::DeserializeWithBinary).
  template <class T>
  static eng::Result<std::shared_ptr<T>> DeserializeWithBinary(std::span<const std::uint8_t> data,
                                                               eng::nrbf::Repairs* repairs = nullptr) {
    RegisterTypes();
    return eng::nrbf::Deserialize<T>(data, repairs);
  }
  /// Declares the slot save's classes to the MS-NRBF schema (once; safe to call again).
  static void RegisterTypes();

  /// Mends a slot save read from a file: every missing part, and every missing list or
  /// dictionary in them, is made new (each logged), a negative difficulty becomes 0, and what
  /// the slot's values and names mean is checked (SlotMeaning). Returns the number of mends.
  static int Repair(SaveManager& save, const std::string& where);

  /// Tests' stand-in for whether a normal-mode scene change is under way; unset, the scene
  /// loader says. No save starts during one.
  static inline std::function<bool()> normalSceneChangeInProgress;
  /// Tests' stand-in for the scene change a load ends with; unset, the scene loader's normal
  /// change with a 1 s delay, running `then` once it is made.
  static inline std::function<void(const std::string&, std::function<void()>)> sceneChange;

  /// Waits until the writer thread has written everything asked of it (tests, shutdown).
  static void WaitForWrites();
  /// A fresh body, no save or load under way, no damage marks (tests).
  static void ResetForTests();
};
