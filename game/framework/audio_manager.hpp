#pragma once

/// Music and sound effects. Thin until the audio issue: start-up makes sure it exists and asks
/// for the scene's default music.
class AudioManager {
 public:
  /// Makes sure the audio manager exists (created from its template on first use).
  static void EnsureInstance();
  /// The scene's default music: the battle scene's row music, "大地图" in map scenes.
  static void DefaultBGM();
};
