#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/key_code.hpp"
#include "game/config/cfg_text.hpp"

/// The player's settings inside the global save: screen, volumes, key bindings and language.
/// Saved with the global save; its structures are value types written inline, members in the
/// order declared here.
class SystemSetingSaveData {
 public:
  /// Screen mode.
  struct ViewSeting {
    std::int32_t viewRate = 0;  // index into the settings window's list of resolutions (kViewRateCount)
    bool isFullView = false;
  };
  /// Volumes, 0 to 1.
  struct GameSeting {
    float bgmVoice = 0.5f;
    float eftVoice = 0.5f;
  };
  /// Key bindings. Every array but `moveKey` holds three codes: the keyboard and touch key,
  /// the key for a gamepad whose name contains "xbox", the key for any other gamepad.
  /// `moveKey` holds four keyboard keys: up, right, down, left.
  struct InputSeting {
    std::vector<eng::KeyCode> moveKey;
    std::vector<eng::KeyCode> jumpKey;
    std::vector<eng::KeyCode> dashKey;
    std::vector<eng::KeyCode> attackKey;
    std::vector<eng::KeyCode> shotKey;
    std::vector<eng::KeyCode> mujutsuKey;
    std::vector<eng::KeyCode> ninjutshKey;
    std::vector<eng::KeyCode> acceptKey;
    std::vector<eng::KeyCode> interactKey;
    std::vector<eng::KeyCode> cancelKey;
    std::vector<eng::KeyCode> pauseKey;
    std::vector<eng::KeyCode> mapKey;
    std::vector<eng::KeyCode> extractKey;
    std::vector<eng::KeyCode> resetGame;
    std::vector<eng::KeyCode> upArrow;
    std::vector<eng::KeyCode> nextArrow;
    bool isChangeRTLT = false;  // the shoulder-trigger swap the settings window shows

    /// The default bindings.
    static InputSeting Default();
    /// Every binding array, in declared order, with its member name.
    struct Binding {
      const char* name;
      std::vector<eng::KeyCode> InputSeting::*field;
    };
    static const std::vector<Binding>& Bindings();
  };

  /// The resolutions the settings window offers (1600x900, 1920x1080, 2560x1440, 4096x2160, 1280x720).
  static constexpr std::int32_t kViewRateCount = 5;
  /// Those resolutions, width and height in pixels, by `viewRate`.
  static constexpr std::array<std::array<int, 2>, kViewRateCount> kViewRates = {
      {{1600, 900}, {1920, 1080}, {2560, 1440}, {4096, 2160}, {1280, 720}}};

  ViewSeting viewSeting;
  GameSeting gameSeting;
  InputSeting inputSeting;
  CFG_Text::Languages languages = CFG_Text::Languages::CN;

  /// Default settings: window mode, resolution 0, volumes 0.5, the default bindings, Chinese.
  SystemSetingSaveData();

  /// The live settings, those of the live global save (`SystemSave::body`); a global save
  /// read from disk takes effect at once. Valid until the global save is replaced.
  static SystemSetingSaveData& body();

  /// Makes settings read from a file safe to use: a binding array of the wrong length is cut
  /// to length or filled up with the default codes, a key code the engine does not know (None
  /// included) becomes that entry's default, a volume outside 0 to 1 (or NaN) is brought back
  /// into range, and a resolution index or language that names none is made the default (0,
  /// CN). Returns one line per fix, the member with the value found and the value made; empty
  /// when nothing was wrong.
  std::vector<std::string> Repair();
};
