#pragma once
#include <memory>

#include "game/framework/save_body.hpp"

/// The run's lasting progress: the game mode and the endless mode's layer and wave rules. Its
/// field order is the slot-save format.
class RunTimeSaveData {
 public:
  enum class GameMode { normal = 0, endlees = 1, speedRun = 2 };

  /// Waves started in the current endless layer.
  int nowWave = 0;
  /// Waves of the current endless layer.
  int maxWave = 0;
  /// Seconds left until the next wave starts or, once the last wave has started, until the
  /// player dies for not clearing the layer; -1 after `init` and on a cleared layer.
  float countDown = 0;
  GameMode gameMode = GameMode::normal;
  /// Endless layers entered in this run.
  int layerCount = 0;

  /// The live run progress of the slot.
  static inline const SaveBody<RunTimeSaveData> body{};

  /// The endless layer's scene type 1 to 6: ten layers each, 6 from layer 61 on.
  int sceneTypeIndex() const;
  /// A boss layer: `layerCount` a multiple of 10 (0 included).
  bool isBoss() const { return layerCount % 10 == 0; }
  /// A run is set up: no layer yet and no countdown; the game mode stays.
  void init();
  /// Enters the next endless layer: counts it, resets the waves and sets the first countdown.
  void NextLayer();
  /// Starts the next wave: counts it and restarts the countdown (longer for the last wave).
  void NextWave();
};
