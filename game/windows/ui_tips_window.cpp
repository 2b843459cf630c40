/*
 * Runs the modal box as a small state machine around the static isShow and lastShow. Show opens or
 * refills the window, stores the two actions and starts a short input delay; OnFrame then waits
 * for that delay and for the show animation before it reads a tap or a key. Either answer goes
 * through Answer, which closes the box with Destroy and only then runs the chosen action. Destroy
 * undoes what Show set on the touch panel, and OnDestroyed clears the flag when the box goes away
 * without an answer.
 */
#include "game/windows/ui_tips_window.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"

namespace {

// The primary pointer went down this frame: the first mouse button or a finger.
bool PointerPressed() {
  if (eng::Pointer::IsPressed()) return true;
  for (const eng::Touch& t : eng::Touches::All())
    if (t.phase == eng::TouchPhase::Began) return true;
  return false;
}

void SetLabel(const eng::Ref<eng::SceneObject>& button, const std::string& text) {
  if (eng::SceneObject* b = button.Get()) UIProcessing::SetText(&b->transform, "R_Text", text);
}

}  // namespace

void UI_TipsWindow::Show(const std::string& message, const std::string& titleText, const std::string& applyString,
                         const std::string& cancelString, std::function<void()> applyAction,
                         std::function<void()> cancelAction, const std::string&, std::function<void()>) {
  // A box still playing its hide animation is handed back now, so this one opens afresh
  // instead of being refilled and then put away.
  if (UI_TipsWindow* closing = lastShow.Get(); closing && closing->IsClosing())
    UIAnimeManager::Stop(closing->sceneObject());

  // Set before the window is made, so code that runs during its creation already finds a box open;
  // taken back if none could be made.
  isShow = true;
  UI_TipsWindow* box = UIManager::AddWindow<UI_TipsWindow>("UI_TipsWindow", UILayers::LAST_LAYER, true);
  if (!box) {
    isShow = false;
    return;
  }
  eng::SceneObject* obj = box->sceneObject();
  obj->transform.SetLocalPosition({});
  if (auto* rect = obj->Get<eng::UiRect>()) {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
  }
  obj->transform.SetLocalScale({1, 1, 1});

  lastShow = box;
  if (eng::UiLabel* l = box->text.Get()) l->SetText(message);
  if (eng::UiLabel* l = box->title.Get()) l->SetText(titleText);
  box->apply = std::move(applyAction);
  box->cancel = std::move(cancelAction);
  // A box given an apply action but no cancel text is also a single prompt, and the tap still runs
  // that action.
  box->isOne = (!box->apply && !box->cancel) ? true : cancelString.empty();
  UIProcessing::SetActive(obj, "NextTips", box->isOne);

  for (const eng::Ref<eng::SceneObject>* b : {&box->applyBtn, &box->cancelBtn})
    if (eng::SceneObject* o = b->Get()) o->SetActive(false);
  SetLabel(box->applyBtn, applyString);
  SetLabel(box->cancelBtn, cancelString);

  GameInput::RemoveKeyFastEvent(GameInput::acceptKey());
  GameInput::RemoveKeyFastEvent(GameInput::cancelKey());
  box->delyTime = 0.05f;
  obj->transform.SetLocalScale({1.25f, 1.25f, 1.25f});

  UI_GameInput* panel = UI_GameInput::instance();
  if (panel && !box->isOne) {
    panel->SetBtn("AcceptBtn", true);
    panel->SetBtn("CancelBtn", true);
  }
  if (panel) panel->ShowArrow(-1, {0, 0});
}

void UI_TipsWindow::UPText(const std::string&, const std::string& cancelString) {
  UI_TipsWindow* box = lastShow.Get();
  if (!box) return;
  if (eng::SceneObject* b = box->cancelBtn.Get()) UIProcessing::SetText(&b->transform, "Text", cancelString);
}

void UI_TipsWindow::Destroy() {
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", false);
    panel->SetBtn("CancelBtn", false);
  }
  GameInput::RemoveKeyFastEvent(GameInput::acceptKey());
  GameInput::RemoveKeyFastEvent(GameInput::cancelKey());
  isShow = false;
  WindowBase::Close();
}

void UI_TipsWindow::OnFrame() {
  // Only the open box reads input: not one that is closing, nor an older one.
  if (!isShow || lastShow.Get() != this || IsClosing()) return;
  if (delyTime > 0) {
    // Scaled time may stand still under the box, so each frame counts for at least 1/60 s; the
    // 0.05 s delay then runs out after about three frames instead of never.
    delyTime -= std::max(eng::Clock::frameDelta, 1.0f / 60.0f);
    return;
  }
  if (!WindowBase::isShow) return;  // still playing its show animation: it could not close yet
  if (isOne) {
    if (PointerPressed()) {
      GameInput::SetState(GameInput::acceptKey(), GameInput::kSwallowed);
      Answer(true);
    }
    return;
  }
  if (GameInput::GetKeyDown(GameInput::acceptKey())) {
    // Marked before Answer runs the action, which may open something that reads the accept key in
    // this same frame.
    GameInput::SetState(GameInput::acceptKey(), GameInput::kSwallowed);
    Answer(true);
    return;
  }
  if (GameInput::GetKeyDown(GameInput::cancelKey()) || GameInput::GetKeyDown(GameInput::pauseKey())) {
    GameInput::SetState(GameInput::cancelKey(), GameInput::kSwallowed);
    Answer(false);
  }
}

void UI_TipsWindow::OnDestroyed() {
  // The flag is static and outlives the box, so it must not stay set after the open one is gone.
  // An older box destroyed while a newer one is alive leaves it alone.
  if (isShow && (!lastShow.IsAlive() || lastShow.Get() == this)) isShow = false;
}

void UI_TipsWindow::Answer(bool confirm) {
  // Taken first: the action may show the box again with new actions.
  std::function<void()> action = confirm ? apply : cancel;
  // Closing comes before the action: if the action calls Show, a Destroy afterwards would clear
  // the new box's flag and hide its touch buttons.
  Destroy();
  if (action) action();
}
