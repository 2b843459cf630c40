/*
 * Runs a dialogue as a walk over row ids. `Show` prepares the screen, `StartText` sets the range,
 * and `SetText` works through rows until one has to wait for the player. `OnFrame` then counts
 * down the short delay and turns a press into `Next`, which shows the following row or calls
 * `Hide`. `current_` names the open dialogue and is given up as soon as closing starts, while the
 * object itself lives on for its fade.
 */
#include "game/levels/ui_story.hpp"

#include <charconv>
#include <vector>

#include "engine/anim/clip_player.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

// The bubble stands this far over the speaker's position (world units).
const eng::Vec3 kBubbleOffset{0, 3, 0};

CharacterEntity* Player() {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

void SetPlayerControl(bool on) {
  if (CharacterEntity* p = Player(); p && p->rigidbodyCtrl) p->rigidbodyCtrl->isCanCtrl = on;
}

// The scene object a speaker code follows; null for an unknown code (`known` false) or an
// absent object.
eng::SceneObject* Speaker(const std::string& code, bool& known) {
  known = true;
  if (code == "PLAYER") {
    // Tried in this order, the first name found wins, so a "PlayerTimeLine" object takes the
    // bubble ahead of the character itself.
    for (const char* name : {"PlayerTimeLine", "PlayerChar", "PlayerChar(Clone)"})
      if (eng::SceneObject* o = eng::Scene::FindByName(name)) return o;
    return nullptr;
  }
  if (code == "SHOP") return eng::Scene::FindByName("ShopMaster");
  if (code == "PRST") return eng::Scene::FindByName("Priests");
  if (code == "BOSS_1") return eng::Scene::FindByName("Rogue_Boss(Clone)");
  known = false;
  return nullptr;
}

// The primary pointer went down this frame: the first mouse button or a finger.
bool PointerPressed() {
  if (eng::Pointer::IsPressed()) return true;
  for (const eng::Touch& t : eng::Touches::All())
    if (t.phase == eng::TouchPhase::Began) return true;
  return false;
}

// Null when the label is gone or has no parent; `SetActive` below accepts that null, so callers
// need no check of their own.
eng::SceneObject* Bubble(const eng::Ref<eng::UiLabel>& label) {
  eng::UiLabel* l = label.Get();
  eng::Transform* parent = l ? l->sceneObject()->transform.parent() : nullptr;
  return parent ? parent->sceneObject() : nullptr;
}

void SetActive(eng::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// The other UI objects beside the dialogue under its parent, active ones only.
std::vector<eng::SceneObject*> Siblings(eng::SceneObject& self) {
  std::vector<eng::SceneObject*> out;
  eng::Transform* parent = self.transform.parent();
  if (!parent) return out;
  for (int i = 0; i < parent->childCount(); ++i) {
    eng::SceneObject* o = parent->GetChild(i)->sceneObject();
    if (o != &self && o->IsActiveSelf()) out.push_back(o);
  }
  return out;
}

}  // namespace

UI_Story* UI_Story::instance() {
  // `init` runs on a throwaway object because it touches only static state: the lasting dialogue
  // is the one placed from the template. When that fails, `current_` stays empty, null is returned
  // and the next call tries again.
  if (!current_.IsAlive()) {
    UI_Story fresh;
    fresh.init();
  }
  return current_.Get();
}

bool UI_Story::init() {
  eng::SceneObject* obj = UIManager::Add("UI_Story", UILayers::FLOAT_LAYER);
  if (!obj) return true;  // logged by the window manager or the pool
  UI_Story* story = obj->Get<UI_Story>();
  if (!story) {
    eng::LogError("UI_Story: the template \"UI_Story\" has no UI_Story");
    eng::DestroyNow(obj);
    return true;
  }
  // Both records of the instance are set together here and cleared together in `Hide`; changing
  // one alone would let them disagree.
  current_ = story;
  SetInstance(story);
  return true;
}

void UI_Story::LogOnce(const std::string& key, const std::string& message) {
  // `insert` reports true only for a new key, so a speaker missing from twenty rows is logged
  // once, not twenty times.
  if (reported_.insert(key).second) eng::LogError("UI_Story: " + message);
}

void UI_Story::Show(bool _isFast) {
  // Kept for `Hide`, which must close the way this opened: the siblings are faded back in only if
  // they were faded out here.
  isFast = _isFast;
  if (!isFast) {
    for (eng::SceneObject* o : Siblings(*sceneObject())) UIAnimeManager::Play("UI_Fade_Out", o);
    if (eng::ClipPlayer* a = anime.Get()) a->Play("UI_Story_Show");
  }
  startIndex = endIndex = 0;
  SetActive(Bubble(textUIA), false);
  SetActive(Bubble(textUIB), false);
  SetActive(nextBtn.Get(), false);
  isEnd = false;
  // Holds off presses between opening and the first row; `SetText` replaces it with `kRowDelay`
  // once a row waits.
  delayTime = 999;
  if (UI_ItemTips* tips = UI_ItemTips::instance()) tips->Hide();
  SetPlayerControl(false);
  isShow = true;
  if (UI_GameInput* panel = UI_GameInput::instance()) panel->ChangeType(-1);
}

void UI_Story::StartText(int start, int end) {
  startIndex = start;
  endIndex = end;
  SetText(start);
}

void UI_Story::Next() {
  // With rows 5 to 7, at row 6 the test 7 < 7 fails and row 7 is shown; at row 7 the test 7 < 8
  // holds and the dialogue closes.
  if (endIndex < nowId + 1)
    Hide();
  else
    SetText(nowId + 1);
}

void UI_Story::SetText(int id) {
  // Rows that follow at once (and rows passed over) go on here rather than by recursion.
  for (;;) {
    // A dialogue that has closed ignores further rows, so a late call cannot put a bubble back up.
    if (isEnd) return;
    // Set before the lookup, so a missing row still counts as passed and the walk moves on from
    // it.
    nowId = id;
    auto found = Configs::storyText.Lookup(std::to_string(id));
    if (!found) {
      LogOnce("row " + std::to_string(id),
              "no StoryText row " + std::to_string(id) + " (" + found.Error() + "); the row is passed over");
    } else {
      const CFGName::StoryText& row = *found.Value();
      if (row.textStr == "SHOW_TIPS_WINDOW") {
        int messageId = 0;
        const char* first = row.charName.data();
        const char* last = first + row.charName.size();
        const auto [end, err] = std::from_chars(first, last, messageId);
        // The whole text must be a number: for "12a" parsing stops at the "a", `end` differs from
        // `last`, and the row is passed over instead of showing message 12.
        if (row.charName.empty() || err != std::errc() || end != last) {
          LogOnce("tips " + std::to_string(id), "StoryText row " + std::to_string(id) + ": message id \"" +
                                                    row.charName + "\" is no number; the row is passed over");
        } else {
          UI_TipsWindow::Show(CFG_Text::GetText(messageId), CFG_Text::GetText(10008), CFG_Text::GetText(21), "");
          // Remembered so that `OnFrame` closes by key only the box this dialogue opened, not one
          // from elsewhere.
          box_ = UI_TipsWindow::lastShow;
          AudioManager::PlayEffect("等级提升属性", false, 1);
          break;
        }
      } else if (row.textStr == "SEF_HEAL") {
        if (CharacterEntity* p = Player()) {
          if (eng::SceneObject* fx = ObjectPool::Instantiate("SEF_Heal_Holy"))
            fx->transform.SetPosition(p->sceneObject()->transform.position());
          AudioManager::PlayEffect("治愈魔法", false, 1);
          p->Heal(p->hpMax());
        }
        // The heal row waits for a press like a spoken line, even without a player; the bubble of
        // the row before stays up meanwhile.
        break;
      } else if (row.textStr == "ANIME(MUJI)") {
        if (CharacterEntity* p = Player()) {
          p->SetState(eng::Name("Attack"));
          // The delayed action holds a weak reference, since the character may be destroyed within
          // the 0.4 s. It also checks that a dialogue is still up, or a character already handed
          // back to the player would be put into the story pose.
          eng::Ref<CharacterEntity> ref = p;
          GameManager::DelayAction(0.4f, [ref] {
            if (CharacterEntity* c = ref.Get(); c && UI_Story::isShow) c->SetState(eng::Name("STORY_AttackReday"));
          });
        }
      } else if (row.textStr == "BOSS_1(ATTACK)") {
        if (eng::SceneObject* boss = eng::Scene::FindByName("Rogue_Boss(Clone)"))
          if (CharacterEntity* c = boss->Get<CharacterEntity>()) c->SetState(eng::Name("Rogue_Attack_Story"));
      } else if (ShowLine(id, row.textId, row.isShake, row.charName)) {
        break;
      }
    }
    // A command that follows at once, or a row passed over.
    if (endIndex < nowId + 1) {
      Hide();
      return;
    }
    id = nowId + 1;
  }
  // Only a row that waits gets here. Restarting the delay keeps the press that brought this row
  // from also skipping it, and the mark stays hidden until the delay has run out.
  delayTime = kRowDelay;
  SetActive(nextBtn.Get(), false);
}

bool UI_Story::ShowLine(int id, int textId, bool isShake, const std::string& charName) {
  bool known = false;
  eng::SceneObject* speaker = Speaker(charName, known);
  if (!known) {
    LogOnce("speaker " + charName,
            "StoryText row " + std::to_string(id) + ": unknown speaker \"" + charName + "\"; its rows are passed over");
    return false;
  }
  if (!speaker) {
    LogOnce("absent " + charName, "StoryText row " + std::to_string(id) + ": the speaker \"" + charName +
                                      "\" is not in the scene; its rows are passed over");
    return false;
  }
  eng::Vec2 screen;
  // The right bubble needs both a valid screen position and one past the middle: on a screen 1920
  // wide, x = 1200 takes `textUIB`, x = 960 takes `textUIA`. A speaker that cannot be projected
  // also gets `textUIA`.
  const bool onRight = UIHelper::SceneToScreen(speaker->transform.position(), screen) &&
                       screen.x > static_cast<float>(eng::Screen::width()) / 2;
  eng::UiLabel* label = (onRight ? textUIB : textUIA).Get();
  eng::SceneObject* used = Bubble(onRight ? textUIB : textUIA);
  SetActive(Bubble(onRight ? textUIA : textUIB), false);
  if (!label || !used) {
    LogOnce("template", "the template \"UI_Story\" lacks a bubble");
    return false;
  }
  used->SetActive(true);
  // The mark sits in the corner of the bubble that speaks.
  if (eng::SceneObject* next = nextBtn.Get(); next && next->transform.parent() != &used->transform)
    next->transform.SetParent(used, eng::ParentMode::KeepLocal);
  label->SetText(CFG_Text::GetText(textId));
  // The bubble may still follow the speaker of an earlier row, so that link is dropped before the
  // new one is made.
  UIHelper::FollowSceneTarget::Remove(used);
  UIHelper::FollowSceneTarget::Follow(speaker, used, kBubbleOffset, nullptr, nullptr);
  if (isShake) UIHelper::Shake::Add(used, 0.3f, {-10, -5}, {10, 5});
  return true;
}

void UI_Story::OnFrame() {
  if (isEnd) return;
  // Read before the key handling below, which may close the box. The old value then still blocks
  // advancing in this frame, and `tipsWasOpen_` blocks it in the next.
  const bool tipsOpen = UI_TipsWindow::isShow;
  // The box a row opened takes only taps; the accept key closes it too, or a keyboard or pad
  // player could not go on.
  if (UI_TipsWindow* box = box_.Get(); box && tipsOpen && UI_TipsWindow::lastShow.Get() == box && !box->IsClosing() &&
                                       GameInput::GetKeyDown(GameInput::acceptKey())) {
    GameInput::SetState(GameInput::acceptKey(), GameInput::kSwallowed);
    box->Destroy();
    box_ = nullptr;
  }
  // At 0.016 s a frame, a delay of 0.1 is used up in the seventh frame and the eighth is the first
  // to take a press.
  if (delayTime > 0) {
    delayTime -= eng::Clock::frameDelta;
  } else {
    SetActive(nextBtn.Get(), true);
    // The accept key advances too, so keyboard and pad players are not stuck.
    const bool pressed = PointerPressed() || GameInput::GetKeyDown(GameInput::acceptKey());
    if (pressed && !tipsOpen && !tipsWasOpen_) {
      GameInput::SetState(GameInput::acceptKey(), GameInput::kSwallowed);
      Next();
    }
  }
  tipsWasOpen_ = tipsOpen;
  // Control is taken again each frame in case something else gave it back. `Next` may have just
  // closed the dialogue, and then the control returned by `Hide` must stay with the player.
  if (!isEnd) SetPlayerControl(false);
}

void UI_Story::Hide() {
  if (isEnd) return;
  eng::Log("UI_Story: the dialogue closes");
  if (UI_GameInput* panel = UI_GameInput::instance()) panel->ChangeType(0);
  // Moved out first and run as the very last step, so it runs once and finds the dialogue fully
  // closed. It may open another: `instance()` then makes a new object, and the `isShow` that
  // `Show` sets is not overwritten by the lines above the call.
  std::function<void()> action = std::move(endAction);
  endAction = nullptr;
  isEnd = true;
  // A Show from now on gets a fresh dialogue, not this closing one.
  if (current_.Get() == this) {
    current_ = nullptr;
    SetInstance(nullptr);
  }
  // The object can go with its scene before the delay ends, so the delayed call checks a weak
  // reference instead of keeping a pointer.
  eng::Ref<eng::SceneObject> self = sceneObject();
  const auto destroy = [self] {
    if (eng::SceneObject* o = self.Get()) eng::DestroyNow(o);
  };
  if (isFast) {
    GameManager::DelayAction(kFastCloseTime, destroy, 1, sceneObject());
  } else {
    for (eng::SceneObject* o : Siblings(*sceneObject())) UIAnimeManager::Play("UI_Fade_In", o);
    UIAnimeManager::Play("UI_Fade_Out", sceneObject());
    if (eng::ClipPlayer* a = anime.Get()) a->Play("UI_Story_Hide");
    GameManager::DelayAction(kCloseTime, destroy, 1, sceneObject());
  }
  // Both bubbles stop following now, ahead of the delayed destruction, as either may have been
  // used during the dialogue.
  if (eng::SceneObject* b = Bubble(textUIA)) UIHelper::FollowSceneTarget::Remove(b);
  if (eng::SceneObject* b = Bubble(textUIB)) UIHelper::FollowSceneTarget::Remove(b);
  SetActive(nextBtn.Get(), false);
  SetPlayerControl(true);
  if (CameraController* cam = CameraController::instance())
    if (PlayerController* pc = PlayerController::instance()) cam->lookTarget = pc->sceneObject();
  isShow = false;
  if (action) action();
}

void UI_Story::OnDestroyed() {
  // Gone with its scene while still up: nothing shows a dialogue any more.
  if (!isEnd && current_.Get() == this) isShow = false;
}

void UI_Story::ResetForTests() {
  // Only the reference is dropped; a dialogue object still in the scene is not destroyed here.
  current_ = nullptr;
  reported_.clear();
  isShow = false;
  ResetInstanceForTests();
}
