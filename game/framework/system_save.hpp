#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "game/framework/system_seting_save_data.hpp"

/// The global save: the one file that belongs to the installation rather than to a run. It
/// holds the settings, the selected slot and a record and a summary per slot, and is written
/// as the MS-NRBF graph "SystemSave.data" in the save folder. Main thread only.
class SystemSave {
 public:
  /// The record of a slot's last save.
  class SaveData {
   public:
    std::int32_t index = -1;
    bool isBattle = false;  // saved while the scene's manager type was Battle
  };
  /// The summary of a slot that the save-slot window shows.
  class UseData {
   public:
    std::string playTime;        // local time of the last save, "yyyy/MM/dd HH:mm"
    std::int32_t maxLevel = -1;  // the slot's highest unlocked difficulty level
    std::int32_t fusionNum = 0;  // treasures in the slot's fusion bags
    float gameVer = 0;           // version of the build that saved
  };

  std::shared_ptr<SystemSetingSaveData> systemSetingSaveData;
  std::int32_t selectSaveDataIndex = 0;  // 0 to kSlotCount - 1
  /// Slot → record of its last save; an entry exists once the slot has been saved.
  std::shared_ptr<eng::Dictionary<std::int32_t, std::shared_ptr<SaveData>>> saveDic;
  /// Slot → the player has passed a stage exit in it.
  std::shared_ptr<eng::Dictionary<std::int32_t, bool>> useState;
  /// Slot → summary; may be null in a file from before summaries existed.
  std::shared_ptr<eng::Dictionary<std::int32_t, std::shared_ptr<UseData>>> useDic;

  /// Default settings, slot 0 and three empty dictionaries.
  SystemSave();

  /// The live global save; never null in normal use (a fresh one exists from start-up).
  /// LoadSystem replaces it, so do not keep references into it across scene starts.
  static std::shared_ptr<SystemSave> body;

  static constexpr const char* kFileName = "SystemSave.data";
  /// The save slots, "Save_0.sav" to "Save_5.sav".
  static constexpr std::int32_t kSlotCount = 6;
  /// Copies of damaged files kept aside ("SystemSave.data.bad", ".bad.1", ".bad.2").
  static constexpr int kKeptCopies = 3;
  /// The save folder: the persistent data path + "/Datas/SaveData".
  static std::filesystem::path saveFilePath();
  /// The save folder + "/SystemSave.data".
  static std::filesystem::path FilePath();

  /// Reads "SystemSave.data" into `body` (first thing at every scene start). The first call for
  /// a save folder removes the temporary files that interrupted writes of earlier runs left in
  /// it (logged). No file: `body` stays as it is, silently. A file that cannot be read (empty,
  /// truncated, corrupt, another root type) is logged as an error and `body` stays as it is,
  /// unless its previous copy reads: then that copy takes its place (logged) and is loaded.
  /// A file that reads only with repairs (a member missing, unknown or of the wrong kind, a
  /// value out of range, a slot list entry the game cannot make: RepairSlotLists) becomes
  /// `body` with each repair logged. Either way the file counts as damaged: it is kept until the
  /// player next saves (see SaveSystem), and a copy of it is kept aside at once (".bad", as
  /// SaveSystem names them). A file from before settings existed (null settings) gets default
  /// ones; that is no damage. A file whose digest does not match is logged as changed outside the
  /// game, copied aside and read as usual. The first call for a save folder then runs
  /// `findSlotFiles`.
  static void LoadSystem();
  /// The screen mode of the global save on disk (or of its previous copy), read without loading
  /// it and without a log line: the program asks before its window opens, and the first scene's
  /// LoadSystem reports what is wrong with the file. A resolution index out of range reads as
  /// 0. None when neither file reads.
  static std::optional<SystemSetingSaveData::ViewSeting> PeekViewSeting();
  /// Writes `body` as "SystemSave.data", replacing the old file atomically, with its digest
  /// (eng::WriteSaveFile). A file on disk that read whole at the last load, or that this process
  /// wrote, becomes the previous copy ("SystemSave.data.prev"). When the file on disk was damaged
  /// at the last load it is first copied aside (KeepCopyAside: ".bad", ".bad.1", ".bad.2", the
  /// newest three). False (logged) when nothing was written.
  static bool SaveSystem();
  /// A write nobody asked for (the title's write after it opens): skipped, with a log line,
  /// while the file on disk is damaged, so a damaged file waits for the player's save.
  static bool SaveSystemAuto();
  /// After a slot save: updates slot `index`'s summary (time, difficulty, fusion count,
  /// version) and record, writes the global save, then runs `action` if set. `type` is unused.
  /// A slot without a summary gets one here rather than failing.
  static void SaveGame(int index, int type, const std::function<void()>& action);
  /// The record of slot `index`'s last save; null when the slot has never been saved.
  static std::shared_ptr<SaveData> GetSaveData(int index);
  /// A first start of the installation, which asks for the language: the selected slot is -1,
  /// or the save folder holds no global save (nor its previous copy) and, when LoadSystem last
  /// looked, no slot file. A folder holding only a slot file is a player's, whose global save
  /// was lost; the title takes them to their slot.
  static bool IsFirstStart();
  /// Set by game/save, which knows the slot files: compares each slot file with its summary,
  /// rebuilds the summaries that are missing or older than their file, writes the global save
  /// when it rebuilt one, and returns how many slot files the save folder holds.
  static inline std::function<int()> findSlotFiles;

  /// Makes the slot lists of a global save read from a file mean what the game can make: an
  /// entry of `saveDic`, `useState` or `useDic` under a key that is no slot (0 to kSlotCount - 1),
  /// or with no value, is dropped; a record whose `index` is not its key gets its key; a summary's
  /// `maxLevel` below -1, negative `fusionNum` or a `gameVer` that is negative or no number is set
  /// to -1 or 0. Values a player could have made are left. Returns one line per fix, naming the
  /// slot; empty when nothing was wrong.
  std::vector<std::string> RepairSlotLists();

  /// Reads MS-NRBF bytes as a T (a null root gives null; another root type is an error); what
  /// the read had to mend goes to `repairs` when given.
  template <class T>
  static eng::Result<std::shared_ptr<T>> DeserializeWithBinary(std::span<const std::uint8_t> data,
                                                               eng::nrbf::Repairs* repairs = nullptr) {
    RegisterTypes();
    return eng::nrbf::Deserialize<T>(data, repairs);
  }
  /// Declares the global save's classes to the MS-NRBF schema. Safe to call again: it
  /// registers once (the schema asserts on a class registered twice).
  static void RegisterTypes();

  /// True while the file on disk failed to load and has not been replaced since.
  static bool IsFileUnreadable();
  /// True while the file on disk failed to load or loaded only with repairs, and has not been
  /// replaced since.
  static bool IsFileDamaged();

  /// What a slot summary reads besides the slot's difficulty unlock and fusion count: the
  /// version number (unset: kVerNum) and the clock (unset: the system clock).
  /// Fills the slot's highest difficulty and fusion count from the live slot save, which lives
  /// above this file (game/save sets it as the program starts).
  static inline std::function<void(UseData&)> slotSummarySource;
  static inline std::function<float()> verNumSource;
  static inline std::function<std::chrono::system_clock::time_point()> clockSource;
  static constexpr float kVerNum = 0.97f;

  /// A fresh body, no damage mark, no clock or version source, save folders not yet opened (tests).
  static void ResetForTests();

 private:
  /// LoadSystem's read of the file.
  static void LoadFile();
};
