/*
 * Shows guide texts as a timed chain, along with a picture of the keys they speak of. ShowText
 * puts up one text and queues either a fade or the next id from NextText, which uses stageIndex to
 * tell where the chain ends. OnCreate starts the first chain after a delay; Play and UpText start
 * others. Queued actions hold references, so they do nothing once their object is gone.
 */
#include "game/windows/ui_guide.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/windows/input_hints.hpp"
#include "game/windows/ui_ctrl_btn_tips.hpp"

namespace {

constexpr const char* kFade = "UI_GuideFade";

}  // namespace

// 0 means the chain ends. In stage 0 the text 200002 leads to 200003, which ends it; 200005 ends
// it from stage 8 on, and 200119 only in stages 8 and 9.
int UI_Guide::NextText(int id, int stage) {
  bool ends = false;
  if (stage < 8)
    ends = id == 200003;
  else if (stage <= 9)
    ends = id == 200005 || id == 200007 || id == 200119;
  else
    ends = id == 200005 || id == 200007;
  return ends ? 0 : id + 1;
}

void UI_Guide::OnCreate() {
  SetInstance(this);
  stageIndex = 0;
  const eng::Ref<UI_Guide> self(this);
  GameManager::DelayAction(
      kStartDelay,
      [self] {
        if (UI_Guide* g = self.Get()) {
          g->ShowText(kFirstText);
          g->ChangeGuide(0);
        }
      },
      1, this);
}

void UI_Guide::OnDestroyed() { SetInstance(nullptr); }

// stageIndex is not set here although NextText depends on it: 200004 leads to 200005 and stops
// there only if stageIndex is already 8 or more.
void UI_Guide::Play(int index) {
  if (index == 8) ShowText(200004);
  if (index == 9) ShowText(200119);
  if (index == 10) ShowText(200006);
}

void UI_Guide::UpText(int id) {
  if (UI_Guide* g = instance()) g->ShowText(id);
}

void UI_Guide::ShowText(int id) {
  eng::UiLabel* label = textUI.Get();
  if (!label) return;
  label->SetText(InputHints::Fill(CFG_Text::GetText(id)));
  // The fade acts on the label's parent, so what sits beside the text fades with it; a label
  // without a parent fades alone.
  eng::SceneObject* line = label->sceneObject()->transform.parent()
                               ? label->sceneObject()->transform.parent()->sceneObject()
                               : label->sceneObject();
  const eng::Ref<eng::SceneObject> lineRef(line);
  auto fade = [lineRef] {
    if (eng::SceneObject* o = lineRef.Get()) UIAnimeManager::Play(kFade, o);
  };
  if (id >= kWarpHintFirst && id <= kWarpHintLast) {
    GameManager::DelayByKeyAction("GuideFade", kWarpHintSec, fade, 1, false, this);
  } else {
    // Worked out when the text appears, so a later change of stageIndex does not alter the step
    // already queued.
    const int next = NextText(id, stageIndex);
    const eng::Ref<UI_Guide> self(this);
    if (next == 0)
      GameManager::DelayByKeyAction("GuideFade", kTextSec, fade, 1, false, this);
    else
      GameManager::DelayByKeyAction(
          "Next", kTextSec,
          [self, next] {
            if (UI_Guide* g = self.Get()) g->ShowText(next);
          },
          1, false, this);
  }
  // A fade still running from an earlier text would dim this one, so it is stopped and the full
  // alpha restored.
  UIAnimeManager::Stop(line);
  if (auto* group = line->Get<eng::UiGroupAlpha>()) group->alpha = 1;
}

void UI_Guide::ChangeGuide(int index) {
  eng::Transform* root = sceneObject()->transform.Find("Root");
  if (!root) return;
  const auto& pictures = root->sceneObject()->children();
  // The pictures show keyboard and pad keys; on a touch screen the hint text names the button.
  if (InputHints::Current() == InputHints::Device::Touch) index = -1;
  // An index of -1 matches no picture, so the loop switches them all off and the range test after
  // it ends the call.
  for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i]->SetActive(static_cast<int>(i) == index);
  if (index < 0 || index >= static_cast<int>(pictures.size())) return;
  eng::Transform& shown = pictures[static_cast<std::size_t>(index)]->transform;
  // The move keys have no binding of their own to name, so their pictures take the move binding's.
  const GameInput::KeyArray& move = GameInput::moveKey();  // up, right, down, left
  const std::pair<const char*, std::size_t> moveKeys[] = {
      {"Pc/Key_A/Text", 3}, {"Pc/Key_D/Text", 1}, {"Key_S/Text", 2}};
  for (const auto& [path, entry] : moveKeys) {
    eng::Transform* t = shown.Find(path);
    auto* tips = t ? t->sceneObject()->Get<UI_CtrlBtnTips>() : nullptr;
    // A path the picture lacks, or a binding too short for the entry, leaves that key as it is.
    if (tips && entry < move.size()) tips->init({move[entry]}, false);
  }
  if (index != 0) return;
  const bool pad = GameInput::isJoycon();
  if (eng::Transform* pc = shown.Find("Pc")) pc->sceneObject()->SetActive(!pad);
  if (eng::Transform* ctrl = shown.Find("Ctrl")) ctrl->sceneObject()->SetActive(pad);
}
