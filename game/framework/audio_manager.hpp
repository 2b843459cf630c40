#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/routine.hpp"
#include "game/config/json_data.hpp"
#include "game/framework/instance_base.hpp"

/// Music and sound effects for the whole run. Made once from the template "AudioManager" (a
/// child "BGM" with the music source, a child "EF" with the effect sources) the first time it
/// is asked for, and kept across scene loads. Music is asked for by music name through the
/// table "Config/MusicConfig"; effects by clip name, searched in "Audio/Effects" and its
/// fall-back folders. Volumes come from the player's settings. Main thread only.
class AudioManager : public InstanceBase<AudioManager> {
 public:
  /// The music source: the one on the child "BGM".
  static inline eng::Ref<eng::SoundSource> bgmSource;
  /// The effect sources: those under "EF" in child order, then every "SEV" added when all were
  /// busy. None until the first set-up; never shortened.
  static inline std::optional<std::vector<eng::Ref<eng::SoundSource>>> efSource;
  /// The file name of the music last asked for (not necessarily audible yet); "" after a stop.
  static inline std::string lastBGM;
  /// Music name to file name.
  static inline JsonData musicConfig;

  /// Creation hook: makes the manager from its template, keeps it across scenes. False (logged)
  /// when the template cannot be made, which ends further attempts for the run.
  bool init() override;
  /// Reads the music table, finds the sources and applies the volume settings.
  void initConfig();
  /// A second manager placed in a scene removes itself; the first one sets itself up.
  void OnCreate() override;

  /// -1 takes the stored setting, -2 leaves that volume as it is; otherwise the music source
  /// gets `bgmV` and every effect source `eftV`.
  static void ApplyVoiceSeting(float bgmV, float eftV);
  /// The scene's default music: a battle scene's row music, "大地图" on the map, else no change.
  static void DefaultBGM();
  /// The music named by the scene row of the stage in play, or null without a row; the level
  /// record (game/levels) gives it when the stage pieces register their types.
  static inline const std::string* (*stageMusic)() = nullptr;
  /// Switches to the music named `bgm`: at once when `isFast`, else fading out and in at `spd`
  /// volume units per second of game time. The music already asked for is not restarted.
  static void PlayBGM(const std::string& bgm, bool isFast, float spd);
  /// Fades the music out at `spd` and forgets it.
  static void StopBGM(float spd);
  /// Pauses the music, or lets it play on.
  static void PauseBGM(bool isPause);
  /// The effect clip named `se` from "Audio/Effects/" or its fall-back folders, null when no
  /// folder has it. Each name is searched once; `firstMiss`, when given, tells whether this call
  /// was the search that found nothing.
  static std::shared_ptr<eng::SoundClip> FindEffect(const std::string& se, bool* firstMiss = nullptr);
  /// Plays the effect clip named `se` (FindEffect) at `v` times the effect volume setting;
  /// "找不到音效:" is logged the first time a name is missing.
  static void PlayEffect(const std::string& se, bool isLoop, float v);
  /// The same for a loaded clip. Dropped silently before the manager has been set up.
  static void PlayEffect(const std::shared_ptr<eng::SoundClip>& clip, bool isLoop, float v);
  /// Fades out (speed 2, on the scene's game manager) and stops every playing effect named `se`.
  static void StopEffect(const std::string& se);

  /// Forgets every class-wide state (tests).
  static void ResetForTests();

 private:
  eng::Routine ChangeBGM(std::string path, float spd);
  static eng::Routine FadeOutEffect(eng::Ref<eng::SoundSource> source, float spd);
};
