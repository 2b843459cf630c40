#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

namespace eng {
class Camera;
}

/// The game-over screen, opened without a sound on the after layer when the player dies outside
/// the tutorial. It slows time to 0.4 (back to 1 within two seconds), fades every other window
/// and panel of the root canvas out, saves the slot, spills part of the souls at the body and
/// shows how many the player keeps on "Image/LoseText". After 2 s of scaled time it either opens
/// the revival choice ("UI_RelifeItemSelect", the screen stays behind it) or ends the run and
/// changes to the next run's first scene. The template has an inactive "CloseBtn", so no close
/// button is made: the screen never closes by a tap or a key. Main thread only.
class UI_GameOver : public WindowBase {
 public:
  /// Scaled seconds from the opening to the decision.
  static constexpr float kDecisionSec = 2;
  /// The time scale the screen opens with.
  static constexpr float kSlowTimeScale = 0.4f;
  /// The most souls spilled at the body.
  static constexpr int kMaxSpill = 50;

  /// The main camera's pixel-perfect settings, zoomed in while the screen runs; found by `init`.
  eng::Ref<eng::Camera> perfectCamera;
  /// Seconds of scaled time since the screen opened.
  float deathTime = 0;
  /// The decision is made; the screen does nothing more.
  bool stop = false;

  /// Set-up at each opening (see the class comment).
  void init() override;
  /// The zoom step, the clock, the time scale's return and, at 2 s, the decision.
  void OnFrame() override;
  /// The endless mode's end: no score goes anywhere, so the run ends at once (logged) rather
  /// than leaving the screen up for ever; the next run starts in "Level_Chaos_ResetArea".
  void UploadScore();

  /// The souls spilled at the body for `souls` held: min(souls / 2, 50).
  static int SpillCount(int souls);
  /// The kept-souls line for `souls` held: text 201009 with souls / 2 when a soul is spilled,
  /// else "".
  static std::string KeptSoulsText(int souls);
  /// The revival choice is offered: a treasure is worn in a slot 0 to 5, none of the worn ones
  /// was carried through a revival before, and the run is not in the endless mode.
  static bool CanRevive();
  /// Where the next run starts: "Level_Chaos_ResetArea" when the fusion bag has an entry, else
  /// "Level_1".
  static std::string NextRunScene();
  /// Ends the run and starts the next: the normal change to `scene` with a delay of 1 s, then
  /// `BattleManager::GmmeOver`, time scale 1 and the running state.
  static void EndRun(const std::string& scene);
};
