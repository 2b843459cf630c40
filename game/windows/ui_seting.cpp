/*
 * Runs the settings window: a main page, a key binding page and a language page, which share one
 * list of selectable entries. `ChangeUI` rebuilds that list for the page shown, and keys
 * (`OnFrame`) and taps (`Tap`) both act on it through `Select`, `Step` and `Accept`. Changes go
 * straight into the global settings and bindings, and are written to disk when the window closes,
 * when all defaults are restored or when a restart is asked for. While a row waits for a new key,
 * or a prompt is open, normal navigation is suspended.
 */
#include "game/windows/ui_seting.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/system_save.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/find_button.hpp"
#include "game/ui/slider_bar_pro.hpp"
#include "game/ui/slider_pro.hpp"
#include "game/ui/toggle_pro.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_ctrl_btn_tips.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

// Distance, inclusive, within which a living character other than the player makes `QuitGame`
// leave without saving.
constexpr float kEnemyNear = 10;
// Shown when leaving cannot save: a slot is loading or the scene is changing.
constexpr int kSaveRefusedText = 50012;
// The window is drawn for a 1080-high screen this wide, and scaled to the screen.
constexpr float kContentWidth = 1600;

// Objects of the main page; the code appends the child it needs, such as "/Rate", "/Text" or
// "/Switch".
constexpr const char* kViewRatePath = "Root/View/Grid/ViewRate";
constexpr const char* kWindowPath = "Root/View/Grid/Window";
constexpr const char* kSwapPath = "Root/Main/RL_LT";
constexpr const char* kBgmSliderPath = "Root/Voice/Grid/BGM/Slider";
constexpr const char* kSefSliderPath = "Root/Voice/Grid/SEF/Slider";

SystemSetingSaveData& Seting() { return SystemSetingSaveData::body(); }

// The callers pass 0 for the normal look and 1 for the selected one. A null entry is accepted
// because `lastSelect` is empty after each page change.
void SetButtonState(eng::SceneObject* entry, int state) {
  if (!entry) return;
  if (auto* button = entry->Get<ButtonPro>()) button->SetState(state);
}

// Index into the move binding (up, right, down, left) named by a suffix "W", "D", "S" or "A".
int MoveIndex(const std::string& suffix) {
  if (suffix == "W") return 0;
  if (suffix == "D") return 1;
  if (suffix == "S") return 2;
  if (suffix == "A") return 3;
  return -1;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The keyboard element a row rebinds: the move binding's entry for "arrow_" rows, else element 0
// of the row's binding. Null for a row that binds nothing.
eng::KeyCode* KeyboardKeyOf(const std::string& rowName) {
  constexpr std::string_view kArrow = "arrow_";
  if (rowName.starts_with(kArrow)) {
    // For "arrow_D" the suffix "D" gives index 1, the second entry of the move binding. The result
    // points into the live binding, so writing through it rebinds the key at once.
    const int i = MoveIndex(rowName.substr(kArrow.size()));
    GameInput::KeyArray& move = GameInput::moveKey();
    return i >= 0 && i < static_cast<int>(move.size()) ? &move[static_cast<std::size_t>(i)] : nullptr;
  }
  GameInput::KeyArray* keys = UI_Seting::GetKeyCodeByName(rowName);
  return keys && !keys->empty() ? &keys->front() : nullptr;
}

UI_CtrlBtnTips* KeyHint(eng::SceneObject* row) {
  eng::Transform* t = row ? row->transform.Find("ActKey") : nullptr;
  return t ? t->sceneObject()->Get<UI_CtrlBtnTips>() : nullptr;
}

SliderPro* SliderAt(eng::SceneObject* self, const char* path) {
  eng::Transform* t = self->transform.Find(path);
  return t ? t->sceneObject()->Get<SliderPro>() : nullptr;
}

// Volumes move in steps of 0.1; kept to hundredths so ten steps land on 0 and 1 exactly.
float Hundredths(float v) { return std::round(v * 100.0f) / 100.0f; }

// The widget of type T on the object at `path`; a template without it is logged once a window.
template <class T>
T* WidgetAt(eng::SceneObject* self, const std::string& path, bool& logged) {
  eng::Transform* t = self->transform.Find(path);
  T* widget = t ? t->sceneObject()->Get<T>() : nullptr;
  if (!widget && !logged) {
    eng::LogError("UI_Seting: the template has no widget at \"" + path + "\"");
    logged = true;
  }
  return widget;
}

}  // namespace

// Maps a row name to its live binding, which callers may change in place. The four arrow names
// share the whole move binding, so a caller that wants one direction must pick the entry itself.
// Names that bind nothing, such as "Def", give null.
GameInput::KeyArray* UI_Seting::GetKeyCodeByName(const std::string& name) {
  if (name == "arrow_W" || name == "arrow_D" || name == "arrow_S" || name == "arrow_A") return &GameInput::moveKey();
  if (name == "attack") return &GameInput::attackKey();
  if (name == "jump") return &GameInput::jumpKey();
  if (name == "shot") return &GameInput::shotKey();
  if (name == "dash") return &GameInput::dashKey();
  if (name == "muji") return &GameInput::mujutsuKey();
  if (name == "ninjutsh") return &GameInput::ninjutshKey();
  if (name == "apply") return &GameInput::acceptKey();
  if (name == "cancel") return &GameInput::cancelKey();
  if (name == "interact") return &GameInput::interactKey();
  if (name == "extract") return &GameInput::extractKey();
  if (name == "up") return &GameInput::upArrow();
  if (name == "next") return &GameInput::nextArrow();
  if (name == "map") return &GameInput::mapKey();
  return nullptr;
}

void UI_Seting::init() {
  // Remembers the resolution choice from the first opening; -1 means not taken yet. `Destroy`
  // compares against it to decide whether a restart is needed.
  if (lastViewRate == -1) lastViewRate = Seting().viewSeting.viewRate;
  isShow = true;
  WindowBase::init();
  // Drawn for a 1080-high screen; smaller screens scale it down, larger ones up.
  const float fit = UI_ItemTips::ScreenFit(kContentWidth);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  Refresh();
}

void UI_Seting::OnFirstFrame() {
  // The labels' own text ids have filled them by now; the values go on top again.
  Refresh();
}

void UI_Seting::Refresh() {
  // Drops a wait for a key left over from before. The calls that follow pass 0 or false, which
  // redraws their labels without changing the setting or touching the screen.
  isSetKeyIng = false;
  ChangeUI(SteingType::Main);
  ViewRate(0);
  WindowMode(false);
  SetRTLT(false);
  eng::SceneObject* self = sceneObject();
  const SystemSetingSaveData::GameSeting& volume = Seting().gameSeting;
  if (SliderPro* bgm = SliderAt(self, kBgmSliderPath)) {
    bgm->minValue = 0;
    bgm->maxValue = 1;
    bgm->SetV(volume.bgmVoice);
  }
  if (SliderPro* sef = SliderAt(self, kSefSliderPath)) {
    sef->minValue = 0;
    sef->maxValue = 1;
    sef->SetV(volume.eftVoice);
  }
  UIProcessing::SetText(self, "Root/Main/Language/Text",
                        CFG_Text::GetText(Seting().languages == CFG_Text::Languages::CN ? 4031 : 4032));
}

// Appends the children of one group to `buttonList` in child order, so the order of the calls in
// `ChangeUI` is the order in which the keys walk the entries.
void UI_Seting::AddEntries(const std::string& path) {
  eng::Transform* group = sceneObject()->transform.Find(path);
  if (!group) {
    eng::LogError("UI_Seting: the template has no \"" + path + "\"");
    return;
  }
  for (int i = 0; i < group->childCount(); ++i) {
    eng::SceneObject* entry = group->GetChild(i)->sceneObject();
    SetButtonState(entry, 0);
    if (UIEventListener* listener = UIEventListener::Get(entry)) {
      // The listener holds handles, not raw pointers, and resolves them at the tap, so a click
      // arriving after the window is gone does nothing.
      const eng::Ref<UI_Seting> ref(this);
      const eng::Ref<eng::SceneObject> tapped(entry);
      listener->onClick = [ref, tapped] {
        if (UI_Seting* w = ref.Get()) w->Tap(tapped.Get());
      };
    }
    buttonList.emplace_back(entry);
  }
}

// The list is emptied first because `AddEntries` appends, and `lastSelect` is cleared so that
// `Select` does not restyle an entry of the page being left.
void UI_Seting::ChangeUI(SteingType type) {
  buttonList.clear();
  lastSelect = nullptr;
  steingType = type;
  eng::SceneObject* self = sceneObject();
  UIProcessing::SetActive(self, "Input", type == SteingType::Input);
  UIProcessing::SetActive(self, "Language", type == SteingType::Language);
  UIProcessing::SetActive(self, "Root", type == SteingType::Main);
  switch (type) {
    case SteingType::Input:
      AudioManager::PlayEffect("界面弹出", false, 1);
      initInput();
      break;
    case SteingType::Language:
      AudioManager::PlayEffect("界面弹出", false, 1);
      initLanguage();
      break;
    case SteingType::Main:
      AddEntries("Root/Main");
      AddEntries("Root/View/Grid");
      AddEntries("Root/Voice/Grid");
      ShowSwitches();
      Select(0);
      break;
  }
}

void UI_Seting::initLanguage() {
  buttonList.clear();
  lastSelect = nullptr;
  AddEntries("Language/Grid");
  ShowLanguageMarks();
  Select(0);
}

void UI_Seting::ShowLanguageMarks() {
  // Any language other than CN marks EN, so exactly one of the two marks is on.
  const bool cn = Seting().languages == CFG_Text::Languages::CN;
  for (const auto& [path, on] : {std::pair{"Language/Grid/CN/Mark", cn}, std::pair{"Language/Grid/EN/Mark", !cn}})
    if (auto* mark = WidgetAt<TogglePro>(sceneObject(), path, widgetMissingLogged_))
      mark->SetState(on ? ButtonPro::ButtonState::Press : ButtonPro::ButtonState::Normal);
}

void UI_Seting::ShowSwitches() {
  // Showing the main page again puts its switches in the off look, so they are set each time.
  const SystemSetingSaveData& seting = Seting();
  const std::pair<const char*, bool> switches[] = {{kWindowPath, seting.viewSeting.isFullView},
                                                   {kSwapPath, seting.inputSeting.isChangeRTLT}};
  for (const auto& [entry, on] : switches)
    if (auto* widget = WidgetAt<SliderBarPro>(sceneObject(), std::string(entry) + "/Switch", widgetMissingLogged_))
      widget->SetState(on ? ButtonPro::ButtonState::Press : ButtonPro::ButtonState::Normal);
}

void UI_Seting::Select(int i) {
  // An index outside the list is ignored and the old selection stays. This also covers a page
  // whose list came out empty.
  if (i < 0 || i >= static_cast<int>(buttonList.size())) return;
  index = i;
  // The old entry is reset before the new one is set, so selecting the same entry again still
  // leaves it highlighted.
  SetButtonState(lastSelect.Get(), 0);
  lastSelect = buttonList[static_cast<std::size_t>(i)];
  SetButtonState(lastSelect.Get(), 1);
  if (steingType == SteingType::Input) KeepRowInView();
}

eng::Transform* UI_Seting::RowList() const { return sceneObject()->transform.Find("Input/Rect/Grid"); }

// Scrolls the binding list by whole rows, and only as far as needed to show the selected one.
// `firstShownRow_` carries the scroll position between calls, so moving inside the visible part
// does not shift the list.
void UI_Seting::KeepRowInView() {
  eng::Transform* list = RowList();
  eng::Transform* view = list ? list->parent() : nullptr;
  const auto* grid = list ? list->sceneObject()->Get<eng::UiGrid>() : nullptr;
  const auto* viewRect = view ? view->sceneObject()->Get<eng::UiRect>() : nullptr;
  if (!grid || !viewRect) return;
  const float pitch = grid->cellSize.y + grid->spacing.y;
  // Guards the division below against a grid without a usable cell height.
  if (pitch <= 0) return;
  const int rows = list->childCount();
  // The last visible row needs no gap after it, hence one spacing is added back. With cells of 80,
  // spacing 10, no padding and a view of 720, this is (720 + 10) / 90 = 8.1, so 8 rows.
  const int shown = std::max(1, static_cast<int>((viewRect->size().y - grid->paddingTop + grid->spacing.y) / pitch));
  if (index < firstShownRow_) firstShownRow_ = index;
  // With 8 rows shown from row 0, selecting row 10 makes row 3 the first, so rows 3 to 10 are
  // visible.
  if (index >= firstShownRow_ + shown) firstShownRow_ = index - shown + 1;
  // Keeps the list from scrolling past its end; when every row fits, the upper bound is 0 and the
  // list stays at the top.
  firstShownRow_ = std::clamp(firstShownRow_, 0, std::max(0, rows - shown));
  if (auto* rect = list->sceneObject()->Get<eng::UiRect>())
    rect->SetAnchoredPosition({0, static_cast<float>(firstShownRow_) * pitch});
}

void UI_Seting::ViewRate(int p) {
  auto& view = Seting().viewSeting;
  // Wraps at both ends: +1 from the last entry gives 0, and -1 from 0 gives the last. A step of 0
  // puts a stored value that is out of range back into it, which `Destroy` relies on when it
  // indexes `viewRates`.
  int a = view.viewRate + p;
  if (a >= SystemSetingSaveData::kViewRateCount) a = 0;
  if (a <= -1) a = SystemSetingSaveData::kViewRateCount - 1;
  view.viewRate = a;
  const auto& size = viewRates[static_cast<std::size_t>(a)];
  UIProcessing::SetText(sceneObject(), std::string(kViewRatePath) + "/Rate",
                        std::to_string(size[0]) + "*" + std::to_string(size[1]));
  // The screen is changed only for a real step; a plain redraw must not reset the resolution.
  if (p != 0) UpView();
}

void UI_Seting::WindowMode(bool isChange) {
  auto& view = Seting().viewSeting;
  // Works as a conditional flip: with `isChange` true the result is the opposite of the stored
  // mode, with false it is the stored mode.
  const bool full = view.isFullView != isChange;
  UIProcessing::SetText(sceneObject(), std::string(kWindowPath) + "/Text", CFG_Text::GetText(full ? 4011 : 4010));
  view.isFullView = full;
  ShowSwitches();
  if (isChange) UpView();
}

void UI_Seting::SetRTLT(bool isChange) {
  // A reference into the settings, so the flip below is stored at once.
  bool& swapped = Seting().inputSeting.isChangeRTLT;
  if (isChange) swapped = !swapped;
  UIProcessing::SetText(sceneObject(), std::string(kSwapPath) + "/Rate", CFG_Text::GetText(swapped ? 4058 : 4059));
  ShowSwitches();
}

void UI_Seting::SetBGM(float v) {
  SliderPro* slider = SliderAt(sceneObject(), kBgmSliderPath);
  if (!slider) return;
  // The step is rounded before it reaches the slider, so repeated steps do not pile up float
  // error. The setting is then read back from the slider, which keeps the stored volume equal to
  // what the bar shows.
  slider->SetV(Hundredths(slider->value + v));
  Seting().gameSeting.bgmVoice = slider->value;
  AudioManager::ApplyVoiceSeting(-1, -1);
}

void UI_Seting::SetSEF(float v) {
  SliderPro* slider = SliderAt(sceneObject(), kSefSliderPath);
  if (!slider) return;
  slider->SetV(Hundredths(slider->value + v));
  Seting().gameSeting.eftVoice = slider->value;
  // The click comes after the new volume is stored, and gives the player a sound to judge it by.
  AudioManager::PlayEffect("点击", false, 1);
}

// Applies the stored resolution and window mode to the screen, then sets up the pixel-perfect
// camera again for the new size. A refused resolution is logged and the remaining steps still run.
void UI_Seting::UpView() {
  const auto& view = Seting().viewSeting;
  const auto& size =
      viewRates[static_cast<std::size_t>(std::clamp(view.viewRate, 0, SystemSetingSaveData::kViewRateCount - 1))];
  if (!eng::Screen::SetResolution(size[0], size[1], view.isFullView))
    eng::LogError("UI_Seting: the screen refused " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
  AudioManager::ApplyVoiceSeting(-1, -1);
  // Once now, and once more when a window's new size has settled.
  auto pixelPerfect = [] {
    // The camera is looked up on each run, not captured, because the second run comes later and
    // the scene may have no camera by then.
    if (CameraController* camera = eng::Scene::FindFirst<CameraController>()) camera->initPixelPerfectCamera(1);
  };
  pixelPerfect();
  GameManager::DelayAction(0, pixelPerfect, 1);
}

// Rebuilds the binding page from the config table. Old rows are destroyed at once, from the last
// to the first; the loop ends on the child count, so a deferred destroy would never let it finish.
// The row height and scroll limits also depend on that count being exact.
void UI_Seting::initInput() {
  buttonList.clear();
  lastSelect = nullptr;
  firstShownRow_ = 0;
  eng::Transform* list = RowList();
  if (!list) {
    eng::LogError("UI_Seting: the template has no \"Input/Rect/Grid\"");
    return;
  }
  while (list->childCount() > 0) eng::DestroyNow(list->GetChild(list->childCount() - 1)->sceneObject());
  if (auto* rect = list->sceneObject()->Get<eng::UiRect>()) rect->SetAnchoredPosition({0, 0});

  const eng::Ref<UI_Seting> ref(this);
  auto addRow = [&](const std::string& name) -> eng::SceneObject* {
    eng::SceneObject* row = ObjectPool::Instantiate("InputItem", list->sceneObject());
    if (!row) return nullptr;
    // The name is what later identifies the row: `SetKey` looks up the binding to change by it.
    row->name = name;
    row->transform.SetLocalScale({1, 1, 1});
    row->SetActive(true);
    SetButtonState(row, 0);
    if (UIEventListener* listener = UIEventListener::Get(row)) {
      const eng::Ref<eng::SceneObject> tapped(row);
      listener->onClick = [ref, tapped] {
        if (UI_Seting* w = ref.Get()) w->Tap(tapped.Get());
      };
    }
    buttonList.emplace_back(row);
    return row;
  };

  // The first row restores the default keys instead of binding one, so it has neither a key hint
  // nor a waiting text. `SetKey` recognises it by the name "Def".
  if (eng::SceneObject* def = addRow("Def")) {
    UIProcessing::SetText(def, "Name", CFG_Text::GetText(4052));
    UIProcessing::SetActive(def, "Tips", false);
    UIProcessing::SetActive(def, "ActKey", false);
  }
  const int count = Configs::inputSetings.Count();
  for (int i = 0; i < count; ++i) {
    const auto data = Configs::inputSetings.Item(i);
    if (!data) continue;  // the table logged the broken row
    eng::SceneObject* row = addRow(data->remake);
    if (!row) break;
    UIProcessing::SetText(row, "Name", CFG_Text::GetText(data->nameId));
    // An ordinary row shows its whole binding. A move row would show all four directions that way,
    // so its list is cut down to the one entry.
    std::vector<eng::KeyCode> keys;
    if (GameInput::KeyArray* bound = GetKeyCodeByName(data->remake)) keys = *bound;
    if (Contains(data->remake, "arrow")) {
      const int move = MoveIndex(data->defKey);
      const GameInput::KeyArray& moveKeys = GameInput::moveKey();
      if (move >= 0 && move < static_cast<int>(moveKeys.size())) keys = {moveKeys[static_cast<std::size_t>(move)]};
    }
    if (UI_CtrlBtnTips* hint = KeyHint(row)) hint->init(keys, true);
    UIProcessing::SetActive(row, "Tips", false);
    UIProcessing::SetActive(row, "ActKey", true);
  }
  // The grid's height follows the rows really created, including the "Def" row.
  if (auto* grid = list->sceneObject()->Get<eng::UiGrid>()) Sundries::SetGroupHeight(grid, list->childCount(), 0);
  Select(0);
}

// Writes each row's default key into element 0 of its binding and leaves any further elements
// alone. A row whose default cannot be read keeps its current key. It ends by rebuilding the
// binding page, which also refills `buttonList`, so a caller on another page must restore that
// page afterwards.
void UI_Seting::DefInput() {
  const int count = Configs::inputSetings.Count();
  for (int i = 0; i < count; ++i) {
    const auto data = Configs::inputSetings.Item(i);
    if (!data) continue;
    eng::KeyCode* target = nullptr;
    if (Contains(data->remake, "arrow")) {
      const std::size_t cut = data->remake.find("arrow_");
      if (cut == std::string::npos) continue;
      // 6 is the length of "arrow_": "arrow_S" leaves "S", which is entry 2 of the move binding.
      const int move = MoveIndex(data->remake.substr(cut + 6));
      GameInput::KeyArray& moveKeys = GameInput::moveKey();
      if (move < 0 || move >= static_cast<int>(moveKeys.size())) continue;
      target = &moveKeys[static_cast<std::size_t>(move)];
    } else if (GameInput::KeyArray* keys = GetKeyCodeByName(data->remake); keys && !keys->empty()) {
      target = &keys->front();
    }
    if (!target) continue;
    const auto code = eng::ParseKeyCode(data->defKey);
    if (!code || *code == eng::KeyCode::None) {
      eng::LogError("UI_Seting: InputSetings row " + std::to_string(data->id) + " (\"" + data->remake +
                    "\") names no key as its default (\"" + data->defKey + "\"); its binding stays");
      continue;
    }
    *target = *code;
  }
  initInput();
}

void UI_Seting::AllDef() {
  // `DefInput` leaves the binding rows in `buttonList`. `Refresh` has to come later, both to bring
  // back the main page's entries and to draw the values set in between.
  DefInput();
  auto& seting = Seting();
  seting.viewSeting.isFullView = false;
  seting.gameSeting.eftVoice = 0.5f;
  seting.gameSeting.bgmVoice = 0.5f;
  seting.viewSeting.viewRate = 0;
  Refresh();
  UpView();
  AudioManager::ApplyVoiceSeting(-1, -1);
  SystemSave::SaveSystem();
}

// Serves both ends of a rebind. An item with Escape starts the wait, which is how `Accept` calls
// it; an item with another key binds that key and ends the wait; a null item ends the wait with
// nothing bound. Escape itself can therefore never be bound here.
void UI_Seting::SetKey(eng::SceneObject* item, eng::KeyCode key) {
  if (item && item->name == "Def") {
    DefInput();
    return;
  }
  isSetKeyIng = item != nullptr;
  bool bound = false;
  const std::string keyName = eng::KeyCodeName(key);
  // A pad button, a pointer button (a bound tap would fire on every tap) or a command key ends
  // the wait binding nothing.
  if (Contains(keyName, "Joystick") || Contains(keyName, "Mouse") || Contains(keyName, "Command")) {
    isSetKeyIng = false;
  } else if (isSetKeyIng && key != eng::KeyCode::Escape) {
    // A row that binds nothing gives null; the wait still ends below.
    if (eng::KeyCode* target = KeyboardKeyOf(item->name)) {
      *target = key;
      bound = true;
      eng::Log("UI_Seting: \"" + item->name + "\" is bound to " + keyName);
    }
    isSetKeyIng = false;
  }
  // Remembered so that `OnFrame` skips this frame, in which the press that started the wait is
  // still new.
  if (isSetKeyIng) waitFrame_ = eng::Clock::frameCount;
  // A cancelled wait passes no item, so the selected row is the one whose key hint has to come
  // back.
  if (!item) item = lastSelect.Get();
  if (!item) return;
  // The row shows either its key or the waiting text, never both.
  UIProcessing::SetActive(item, "ActKey", !isSetKeyIng);
  UIProcessing::SetActive(item, "Tips", isSetKeyIng);
  if (bound)
    if (UI_CtrlBtnTips* hint = KeyHint(item)) hint->init({key}, true);
}

// Ends a wait after a tap and restores the selected row's key hint, leaving the binding as it was.
void UI_Seting::EndWaitUnbound() {
  isSetKeyIng = false;
  if (eng::SceneObject* item = lastSelect.Get()) {
    UIProcessing::SetActive(item, "ActKey", true);
    UIProcessing::SetActive(item, "Tips", false);
  }
}

// Carries out the confirm action of an entry according to the page shown. On the main page,
// entries that are only stepped, such as the volumes, do nothing here.
void UI_Seting::Accept(eng::SceneObject* item) {
  if (!item) return;
  const std::string& name = item->name;
  switch (steingType) {
    case SteingType::Main:
      if (name == "Language") {
        ChangeUI(SteingType::Language);
      } else if (name == "Input") {
        ChangeUI(SteingType::Input);
      } else if (name == "Defall") {
        // The defaults are restored only from the prompt's callback. The window may be gone by the
        // time it is answered, so the callback checks the handle first.
        const eng::Ref<UI_Seting> ref(this);
        UI_TipsWindow::Show(
            CFG_Text::GetText(4053), CFG_Text::GetText(63), CFG_Text::GetText(21), CFG_Text::GetText(22),
            [ref] {
              if (UI_Seting* w = ref.Get()) w->AllDef();
            },
            nullptr, "", nullptr);
      }
      break;
    // Escape stands for no key yet: it starts the wait, or restores the defaults on the "Def" row.
    case SteingType::Input: SetKey(item, eng::KeyCode::Escape); break;
    case SteingType::Language:
      if (name == "CN" || name == "EN") {
        Seting().languages = name == "CN" ? CFG_Text::Languages::CN : CFG_Text::Languages::EN;
        ShowLanguageMarks();
        OutGame(4056);
      }
      break;
  }
}

// `dir` is -1 or 1. The window mode and the "RL_LT" swap have two states, so both directions flip
// them; a volume moves by 0.1. Other entries ignore the step.
void UI_Seting::Step(eng::SceneObject* item, int dir) {
  if (!item) return;
  const std::string& name = item->name;
  if (name == "ViewRate")
    ViewRate(dir);
  else if (name == "Window")
    WindowMode(true);
  else if (name == "BGM")
    SetBGM(0.1f * static_cast<float>(dir));
  else if (name == "SEF")
    SetSEF(0.1f * static_cast<float>(dir));
  else if (name == "RL_LT")
    SetRTLT(true);
}

void UI_Seting::Tap(eng::SceneObject* item) {
  // The tap that ended a wait lands on a row as well; it must not start the next wait.
  if (tapEndedWait_) {
    tapEndedWait_ = false;
    return;
  }
  // Taps are ignored while a key is awaited or a prompt is open, as `OnFrame` then handles the
  // input.
  if (!item || isSetKeyIng || UI_TipsWindow::isShow || !WindowBase::isShow) return;
  for (std::size_t i = 0; i < buttonList.size(); ++i) {
    // Matching against the current list also drops taps on objects that do not belong to the page
    // shown.
    if (buttonList[i].Get() != item) continue;
    Select(static_cast<int>(i));
    // A switch entry changes once per tap; its switch takes no taps of its own.
    if (item->name == "Window" || item->name == "RL_LT")
      Step(item, 1);
    else
      Accept(item);
    return;
  }
}

// Marks the cancel and pause keys as used, so that the press that leaves a page or ends a wait is
// not acted on a second time by other code reading these bindings.
void UI_Seting::SwallowClosingPress() {
  GameInput::SetState(GameInput::cancelKey(), GameInput::kSwallowed);
  GameInput::SetState(GameInput::pauseKey(), GameInput::kSwallowed);
  GameInput::SetESC();
}

// Handles one frame of input in a fixed order: an open prompt first, then navigation, or the wait
// for a key when one is running. Each case returns before the next, so one press has one effect.
void UI_Seting::OnFrame() {
  // A new window size refits the window, as it was fitted when it opened.
  const float fit = UI_ItemTips::ScreenFit(kContentWidth);
  if (fit != sceneObject()->transform.localScale.x) sceneObject()->transform.SetLocalScale({fit, fit, fit});
  // The flag must outlive the release, since the click arrives with it. Once the pointer is
  // neither held nor just released it is dropped, or the next real tap would be lost.
  if (tapEndedWait_ && !eng::Pointer::IsHeld() && !eng::Pointer::IsReleased()) tapEndedWait_ = false;
  if (UI_TipsWindow::isShow) {
    AnswerPromptByKey();
    return;
  }
  if (!GameInput::IsReady() || !WindowBase::isShow) return;
  eng::SceneObject* item = lastSelect.Get();
  if (!isSetKeyIng) {
    std::vector<eng::Transform*> list;
    list.reserve(buttonList.size());
    // A row that is gone becomes a null entry instead of being skipped, so positions in this list
    // still match `buttonList`.
    for (const eng::Ref<eng::SceneObject>& entry : buttonList) list.push_back(entry ? &entry->transform : nullptr);
    if (UIHelper::FindButton::Find(list, index, 0, -1, false)) {
      AudioManager::PlayEffect("点击", false, 1);
      Select(index);
      item = lastSelect.Get();
    }
    const GameInput::KeyArray& move = GameInput::moveKey();
    // The move binding is ordered up, right, down, left, so left is entry 3 and right is entry 1.
    // The arrow keys work besides it, whatever is bound.
    const bool left = (move.size() > 3 && GameInput::GetSingleKeyDown(move[3])) ||
                      GameInput::GetSingleKeyDown(eng::KeyCode::LeftArrow);
    const bool right = (move.size() > 1 && GameInput::GetSingleKeyDown(move[1])) ||
                       GameInput::GetSingleKeyDown(eng::KeyCode::RightArrow);
    if (left) Step(item, -1);
    if (right) Step(item, 1);
    // Return and keypad Enter confirm even when the accept binding has been changed to another
    // key.
    if (GameInput::GetKeyDown(GameInput::acceptKey()) || eng::Keys::IsDown(eng::KeyCode::KeypadEnter) ||
        eng::Keys::IsDown(eng::KeyCode::Return)) {
      Accept(item);
      // Accepting may have changed the page or started a wait, so the rest of the frame is
      // skipped.
      return;
    }
    if (GameInput::GetKeyDown(GameInput::cancelKey()) || GameInput::GetKeyDown(GameInput::pauseKey())) {
      // Done before the page changes or the window closes, while the press is still new.
      SwallowClosingPress();
      if (steingType == SteingType::Main) {
        Destroy();
      } else {
        ChangeUI(SteingType::Main);
        AudioManager::PlayEffect("界面关闭", false, 1);
      }
    }
    return;
  }
  // Waiting for a key: the frame that started the wait never binds.
  if (eng::Clock::frameCount == waitFrame_) return;
  const auto touches = eng::Touches::All();
  // A touch that began this frame counts as a tap just like a pointer press.
  const bool tapped = eng::Pointer::IsPressed() || std::any_of(touches.begin(), touches.end(), [](const eng::Touch& t) {
                        return t.phase == eng::TouchPhase::Began;
                      });
  if (!eng::Keys::AnyDown() && !tapped) return;
  // Checked before the search for a key, so the pause binding always cancels the wait and cannot
  // be given to a row. The press is swallowed first; otherwise it could close the page as well.
  if (GameInput::GetKeyDown(GameInput::pauseKey())) {
    SwallowClosingPress();
    SetKey(nullptr, eng::KeyCode::Escape);
    return;
  }
  if (tapped) {
    // The release of this tap will still reach a row as a click, and `Tap` uses the flag to
    // discard it.
    tapEndedWait_ = true;
    EndWaitUnbound();
    return;
  }
  // When several keys go down in the same frame, the first in the table's order is taken.
  for (const eng::KeyCodeEntry& entry : eng::AllKeyCodes()) {
    if (!eng::Keys::IsDown(entry.code)) continue;
    // A pointer button binds nothing but still ends the wait, so its click has to be discarded
    // too.
    if (Contains(std::string(entry.name), "Mouse")) tapEndedWait_ = true;
    SetKey(item, entry.code);
    // The key just bound (say the cancel key's) must not also act this frame.
    GameInput::SetState({entry.code}, GameInput::kSwallowed);
    return;
  }
}

// Saves, then closes the window, unless the resolution differs from the one remembered at opening.
// In that case the restart prompt is shown and the window stays open beneath it, still counted as
// open.
void UI_Seting::Destroy() {
  SystemSave::SaveSystem();
  Sundries::init();
  if (Seting().viewSeting.viewRate != lastViewRate) {
    OutGame(4054);
    return;
  }
  const SystemSetingSaveData& seting = Seting();
  const auto& size = viewRates[static_cast<std::size_t>(seting.viewSeting.viewRate)];
  eng::Log("UI_Seting: closed; music " + eng::FormatFixed(seting.gameSeting.bgmVoice, 2) + ", effects " +
           eng::FormatFixed(seting.gameSeting.eftVoice, 2) + ", " + std::to_string(size[0]) + "x" +
           std::to_string(size[1]) + (seting.viewSeting.isFullView ? " full screen" : " windowed"));
  WindowBase::Destroy();
  isShow = false;
  // Lets `KeysTaken` stay true for the rest of this frame.
  closedFrame_ = eng::Clock::frameCount;
}

void UI_Seting::OnDestroyed() {
  // A window gone with its scene while open no longer counts as open.
  if (isShow && WindowBase::isShow) isShow = false;
}

// Still true in the frame of closing, so code that asks later in that frame does not react to the
// press that closed the window.
bool UI_Seting::KeysTaken() { return isShow || closedFrame_ == eng::Clock::frameCount; }

// Saves first, because the prompt leads to quitting: both of its callbacks are `QuitGame`. The box
// is remembered so that `AnswerPromptByKey` answers this prompt and not another one, such as the
// question about restoring defaults.
void UI_Seting::OutGame(int textId) {
  SystemSave::SaveSystem();
  UI_TipsWindow::Show(CFG_Text::GetText(textId), CFG_Text::GetText(63), CFG_Text::GetText(21), "", QuitGame, QuitGame,
                      "", nullptr);
  restartPrompt_ = UI_TipsWindow::lastShow;
}

void UI_Seting::AnswerPromptByKey() {
  // A one-button box takes only taps; with keys or a pad the prompt would never close.
  UI_TipsWindow* box = restartPrompt_.Get();
  // Acts only while the remembered box is still the latest one shown, is visible and is not
  // already closing.
  if (!box || UI_TipsWindow::lastShow.Get() != box || box->IsClosing() || !box->WindowBase::isShow) return;
  if (!GameInput::IsReady()) return;
  const bool accept = GameInput::GetKeyDown(GameInput::acceptKey()) || eng::Keys::IsDown(eng::KeyCode::Return) ||
                      eng::Keys::IsDown(eng::KeyCode::KeypadEnter);
  // Cancel answers the prompt as well as accept, since both lead to the same result.
  if (!accept && !GameInput::GetKeyDown(GameInput::cancelKey())) return;
  // Quitting can be refused in battle, and the window then keeps running; without this the same
  // press would act on it next.
  GameInput::SetState(GameInput::acceptKey(), GameInput::kSwallowed);
  SwallowClosingPress();
  // Forgotten before the box closes, so it cannot be answered twice.
  restartPrompt_ = nullptr;
  box->Destroy();
  QuitGame();
}

// Looks for a living character other than the player within `kEnemyNear`, measured in a straight
// line; exactly 10 still counts. Without a player the answer is false.
bool UI_Seting::IsEnemyNear() {
  eng::SceneObject* player = BattleManager::PlayerObject();
  if (!player) return false;
  const eng::Vec3 at = player->transform.position();
  for (const eng::Ref<CharacterEntity>& ref : BattleManager::entityList) {
    const CharacterEntity* c = ref.Get();
    // A frozen or idle monster counts; a dead one is no threat.
    if (!c || c->sceneObject() == player || c->isDeath) continue;
    if ((c->transform().position() - at).Length() <= kEnemyNear) return true;
  }
  return false;
}

// Outside battle the game quits at once. In battle with an enemy near it also quits at once,
// without saving the run. Otherwise the run is saved first and the quit is requested from the
// save's callback.
void UI_Seting::QuitGame() {
  const GameManager* manager = GameManager::instance();
  if (manager && manager->managerType == GameManager::ManagerType::Battle) {
    if (IsEnemyNear()) {
      GameRequests::Quit();
      return;
    }
    eng::Clock::timeScale = 1;
    // A false result means the save was not started and the callback will not quit, so the game
    // goes on and the player is told why.
    if (!GameRequests::SaveGameThen(0, [] { GameRequests::Quit(); })) {
      eng::Log("UI_Seting: the slot cannot be saved now (a load or a scene change); not quitting");
      UIManager::FloatTips(CFG_Text::GetText(kSaveRefusedText));
    }
    return;
  }
  GameRequests::Quit();
}
