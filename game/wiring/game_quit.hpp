#pragma once

/// Ending the game on purpose, from the title's "Quit" or the window's close button. What is
/// waiting to be saved is saved first: the global save's pending write runs at once and slot
/// files still being written are waited for. Closing the window in a battle scene also saves the
/// slot first, unless an enemy is within 10 units (a save then would let a player escape a
/// fight), as the pause window's quit does. Main thread only.
class GameQuit {
 public:
  /// Saves what is pending, logs "Quit" and asks the main loop to stop.
  static void Quit();
  /// The window's close button: true when the program may end at once (after the pending
  /// saves); false when a slot save was started, which ends the program when it is done.
  static bool OnWindowClose();
  /// Makes the window's close button go through OnWindowClose (start-up).
  static void Install();
};
