#pragma once
#include <functional>

/// The few calls that run up the floors of game/: a subsystem asks the slot save (game/save) to
/// save or to load a slot, and the title asks the wiring (game/wiring) to quit. Those floors put
/// their handlers here as the program starts, so the callers include nothing above them. A call
/// with no handler (a program built without that floor) is logged and does nothing.
class GameRequests {
 public:
  struct Handlers {
    void (*autoSaveData)(bool isNow);
    void (*saveGame)(int type);
    void (*loadGame)(bool isRestart, int gameMode);
    bool (*isLoadingSave)();
    void (*quit)();
    // Leaving from the settings and the pause window's system buttons.
    bool (*saveGameThen)(int type, std::function<void()> action);
    float (*lastSaveTime)();
  };
  static inline Handlers handlers{};  // none until the floors above put theirs

  /// SaveManager::AutoSaveData: saves the slot now, or at the next quiet moment.
  static void AutoSaveData(bool isNow);
  /// SaveManager::SaveGame without a follow-up: saves the slot now (refused where it refuses).
  static void SaveGame(int type);
  /// SaveManager::LoadGame: continues the selected slot, or starts it again when `isRestart`.
  static void LoadGame(bool isRestart, int gameMode);
  /// SaveManager::isLoad: a slot is being loaded.
  static bool IsLoadingSave();
  /// GameQuit::Quit: saves what is pending and ends the program.
  static void Quit();
  /// SaveManager::SaveGame with a follow-up: false when the save is refused during a slot load
  /// or a scene change, and `action` is dropped; in the tutorial stage `action` runs unsaved.
  static bool SaveGameThen(int type, std::function<void()> action);
  /// SaveManager::lastSaveTime: the game clock when the last slot save started; 0 before any.
  static float LastSaveTime();
};
