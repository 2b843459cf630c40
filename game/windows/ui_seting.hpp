#pragma once
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/input/key_code.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/system_seting_save_data.hpp"
#include "game/ui/window_base.hpp"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng
class UI_TipsWindow;

/// The settings window, opened from the title's "Seting" and from the pause window's "Option".
/// Three pages: the main page "Root" (language entry, shoulder-button swap, resolution, window
/// mode, music and effect volume, the key page and the reset to defaults), the language page
/// "Language" (Chinese or English, then a restart) and the key page "Input" (a "Def" row that
/// restores the default keys, then one "InputItem" row per row of the table InputSetings). It is
/// driven by keys (the touch panel's arrows and accept and cancel buttons on a phone); a tap on
/// an entry selects it and accepts, and a tap on a switch entry ("Window", "RL_LT") changes it
/// once. The switches and the language toggles only show the settings. What it changes lives in
/// the global save's settings, written when it closes. A resolution change or a language change
/// can only end in the restart prompt.
///
/// The template has no show or hide animation (it opens over the pause window, which stops
/// time) and refuses the window manager's key closing: cancel walks back through the pages here.
/// Main thread only.
class UI_Seting : public WindowBase {
 public:
  enum class SteingType { Main = 0, Language = 1, Input = 2 };

  /// The settings window is open; the window manager and the pause window take no keys then.
  static inline bool isShow = false;
  /// The entries of the page shown, in navigation order.
  std::vector<eng::Ref<eng::SceneObject>> buttonList;
  /// The selected entry of `buttonList`.
  int index = 0;
  /// The entry shown as selected.
  eng::Ref<eng::SceneObject> lastSelect;
  SteingType steingType = SteingType::Main;
  /// A key row waits for a new key.
  bool isSetKeyIng = false;
  /// The resolution index when the window opened; -1 until then.
  int lastViewRate = -1;
  /// The resolutions by index, width and height.
  static constexpr const auto& viewRates = SystemSetingSaveData::kViewRates;

  /// Refreshes everything on the main page (also at each opening of a pooled window).
  void init() override;
  /// Writes the global save and closes, or shows the restart prompt after a resolution change.
  void Destroy() override;

  void ChangeUI(SteingType type);
  void Select(int i);
  /// Steps the resolution by `p` (wrapping round the list); a step applies it.
  void ViewRate(int p);
  /// Shows the window mode; with `isChange` switches it and applies it.
  void WindowMode(bool isChange);
  /// Shows the shoulder-button swap; with `isChange` switches it.
  void SetRTLT(bool isChange);
  /// Moves the music volume by `v` (held to 0..1 by the slider) and applies the volumes.
  void SetBGM(float v);
  /// Moves the effect volume by `v` and plays the click at the new volume.
  void SetSEF(float v);
  /// Rebuilds the key page's rows from the table.
  void initInput();
  void initLanguage();
  /// Every row's keyboard key back to the table's default, then the rows again. A default that
  /// names no key is logged with the row's id and leaves that binding alone.
  void DefInput();
  /// The confirmed reset: default keys, windowed, volumes 0.5, resolution 0; applied and saved.
  /// The swap and the language stay.
  void AllDef();
  /// A key for the row `item` (null: the selected one). On "Def" the defaults. Otherwise a
  /// wait starts (Escape), or the key is bound to element 0 of the row's binding and the wait
  /// ends; a gamepad button, a pointer button or a command key ends the wait binding nothing.
  void SetKey(eng::SceneObject* item, eng::KeyCode key);
  /// The binding a row's action name stands for; null for a name that is none.
  static GameInput::KeyArray* GetKeyCodeByName(const std::string& name);
  /// Applies the resolution and window mode, the volumes and the camera's zoom.
  void UpView();
  /// Writes the global save and shows the restart prompt with text `textId`; its only way out
  /// quits (QuitGame).
  void OutGame(int textId);

  /// The restart prompt's action: in a battle with an enemy within 10 units it quits at once,
  /// unsaved; in a battle without, it saves the slot and quits once the save is done (a save
  /// refused during a load or a scene change drops the quit and says so); elsewhere it quits.
  static void QuitGame();
  /// Some character other than the player's is within 10 units of the player (battle scenes).
  static bool IsEnemyNear();
  /// The settings are open, or closed during this frame: the press that closed them acts on
  /// nothing else.
  static bool KeysTaken();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  /// init's work without the base set-up.
  void Refresh();
  /// The children of the entry group at `path` (all of them, in order), each in the normal look.
  void AddEntries(const std::string& path);
  /// The selected entry's action on accept (or a tap).
  void Accept(eng::SceneObject* item);
  /// Left (-1) or right (1) on the selected entry.
  void Step(eng::SceneObject* item, int dir);
  /// A tap on the entry `item`: selects it and accepts.
  void Tap(eng::SceneObject* item);
  /// The key page's row list "Input/Rect/Grid".
  eng::Transform* RowList() const;
  /// Moves the row list so the selected row lies inside its view.
  void KeepRowInView();
  /// The language page's toggles: the chosen language's on, the other off.
  void ShowLanguageMarks();
  /// The main page's switches follow the window mode and the shoulder-button swap.
  void ShowSwitches();
  /// The wait ended without a binding.
  void EndWaitUnbound();
  /// The restart prompt answered by the accept or cancel key (it quits either way).
  void AnswerPromptByKey();
  /// Swallows this frame's cancel, pause and Escape presses.
  static void SwallowClosingPress();

  int waitFrame_ = -1;         // the frame the wait started: it never binds
  int firstShownRow_ = 0;      // the key page's first row in view
  bool tapEndedWait_ = false;  // the pointer press that ended a wait must not start another
  bool widgetMissingLogged_ = false;
  eng::Ref<UI_TipsWindow> restartPrompt_;
  static inline int closedFrame_ = -1;
};
