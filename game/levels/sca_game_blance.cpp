/*
 * Trigger events count the player's colliders and raise or lower the prompt, and the prompt's key
 * action flips the selection flag. Each frame reads that flag to step the difficulty in the user
 * save, redraw the labels and arrows, and ease the camera zoom. The flag changes here only through
 * SetSelect, which switches the player's control and the camera target along with it, so the three
 * stay in step.
 */
#include "game/levels/sca_game_blance.hpp"

#include <algorithm>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

constexpr int kLeaveText = 104049;
constexpr int kEnterText = 104050;
constexpr int kTitleText = 104051;
constexpr float kZoomRate = 2;  // zoom units a second

}  // namespace

void SCA_GameBlance::OnEnabled() {
  // The setup belongs to the first enabling only; a statue enabled again keeps its labels and its
  // hidden or shown state.
  if (started_) return;
  started_ = true;
  const LevelSaveData* level = LevelSaveData::body.get();
  if (level && level->isEndless) {
    // The endless mode sets the difficulty by its layers.
    eng::SceneObject* parent = sceneObject()->parent();
    (parent ? parent : sceneObject())->SetActive(false);
    return;
  }
  // Raises a slot that has unlocked nothing to 1, so levels 0 and 1 can be selected from the
  // start.
  if (UserSaveData::body && UserSaveData::body->unLockGameBalance <= 0) UserSaveData::body->unLockGameBalance = 1;
  UpView();
}

void SCA_GameBlance::UpView() {
  const int level = UserSaveData::body ? UserSaveData::body->gameBalance() : 0;
  // Only the index into the mark names is clamped. The description below is looked up by the
  // unclamped level, so a level without a row is logged and shows an empty text.
  const int mark = std::clamp(level, 0, static_cast<int>(TreasuresData::LV_NAME.size()) - 1);
  if (eng::UiLabel* title = titleText.Get())
    title->SetText(CFG_Text::GetText(kTitleText) + " " + TreasuresData::LV_NAME[static_cast<std::size_t>(mark)]);
  if (eng::UiLabel* desc = descText.Get()) {
    auto row = Configs::gameBalance.Item(level);
    if (!row) eng::LogError("SCA_GameBlance: no GameBalance row " + std::to_string(level));
    desc->SetText(row ? CFG_Text::GetText(row->desc) : "");
  }
}

void SCA_GameBlance::initKey() {
  // The condition goes through a handle instead of a bare this, and tests it before reading
  // isShow, since the prompt may ask after the statue is gone.
  const eng::Ref<SCA_GameBlance> self(this);
  InteractPrompt::Arm(
      isShow, [self] { return self.Get() && self.Get()->isShow; }, isSelect ? kLeaveText : kEnterText, sceneObject(),
      {0, -0.5f, 0}, GameAction::Bind<&SCA_GameBlance::Interact>(this));
}

void SCA_GameBlance::Hide() { InteractPrompt::Disarm(isShow); }

void SCA_GameBlance::SetSelect(bool on, bool moveCamera) {
  isSelect = on;
  CharacterEntity* player = InteractPrompt::Player();
  if (player && player->rigidbodyCtrl) player->rigidbodyCtrl->isCanCtrl = !on;
  if (!moveCamera) return;
  CameraController* camera = CameraController::instance();
  if (!camera) return;
  eng::Transform* pos = sceneObject()->transform.Find("CameraPos");
  if (on && !pos) eng::LogError("SCA_GameBlance: \"" + sceneObject()->name + "\" has no child \"CameraPos\"");
  // A missing "CameraPos" falls through to the player, so selection still works without the close
  // view.
  if (on && pos)
    camera->SetTarget(pos->sceneObject());
  else if (player)
    camera->SetTarget(player->sceneObject());
}

void SCA_GameBlance::Interact() {
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || !InteractPrompt::OnGround(*player) || UIManager::windowCount > 0) return;
  SetSelect(!isSelect, true);
  eng::Log(std::string("SCA_GameBlance: ") + (isSelect ? "selecting" : "selection left") + " at level " +
           std::to_string(UserSaveData::body ? UserSaveData::body->gameBalance() : 0));
  // The prompt's text depends on isSelect, which has just flipped, so the key action is removed
  // and the prompt armed again with the other text.
  GameInput::RemoveKeyFastEvent(GameInput::interactKey());
  initKey();
}

void SCA_GameBlance::OnFrame() {
  if (UIManager::windowCount > 0) {
    // A window takes the player out of selection, with the camera and the controls.
    if (isSelect) SetSelect(false, true);
  } else if (InteractPrompt::ShouldRearm(isShow)) {
    initKey();
  }

  UserSaveData* user = UserSaveData::body.get();
  if (isSelect && user && GameInput::IsReady()) {
    const int level = user->gameBalance();
    UIProcessing::SetActive(sceneObject(), "SCA_GameBlance_Arrow/R_Arrow", level < user->unLockGameBalance);
    UIProcessing::SetActive(sceneObject(), "SCA_GameBlance_Arrow/L_Arrow", level > 0);
    const GameInput::KeyArray& move = GameInput::moveKey();  // up, right, down, left
    int next = level;
    if (move.size() >= 4) {
      if (GameInput::GetSingleKeyDown(move[1])) ++next;
      if (GameInput::GetSingleKeyDown(move[3])) --next;
    }
    // At level 0 the left key gives -1, which is clamped back to 0; next then equals level and
    // nothing is written or logged. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    next = std::clamp(next, 0, std::max(user->unLockGameBalance, 0));
    if (next != level) {
      user->gameBalance(next);
      eng::Log("SCA_GameBlance: difficulty " + std::to_string(next));
    }
    UpView();
  }
  UIProcessing::SetActive(sceneObject(), "SCA_GameBlance_Arrow", isSelect);

  const float step = kZoomRate * eng::Clock::frameDelta;
  if (isSelect)
    cameraZoom = std::min(cameraZoom + step, kSelectZoom);
  else
    cameraZoom = std::max(cameraZoom - step, 1.0f);
  // Only a change goes to the camera, so a statue at rest leaves the zoom to others.
  if (cameraZoom == sentZoom_) return;
  sentZoom_ = cameraZoom;
  if (CameraController* camera = CameraController::instance()) camera->initPixelPerfectCamera(cameraZoom);
}

void SCA_GameBlance::OnTriggerBegin(eng::Collider& other) {
  if (!InteractPrompt::IsPlayer(other)) return;
  // The player may enter with several colliders. Only the change from 0 to 1 arms the prompt, and
  // only the change back to 0 in OnTriggerEnd takes it down.
  if (playerColliders_++ == 0 && !isShow) initKey();
}

void SCA_GameBlance::OnTriggerEnd(eng::Collider& other) {
  // The zero test keeps an unmatched end, such as one after OnDisabled reset the count, from
  // driving it negative.
  if (!InteractPrompt::IsPlayer(other) || playerColliders_ == 0) return;
  if (--playerColliders_ == 0) Hide();
}

const std::vector<eng::Name>* SCA_GameBlance::TriggerTags() const {
  // Static, because the caller receives a pointer that has to outlive this call.
  static const std::vector<eng::Name> tags{terrain_tags::CharEntity()};
  return &tags;
}

void SCA_GameBlance::OnDisabled() {
  // A disabled statue hears no trigger ends: nobody is inside any more, and nobody selects.
  playerColliders_ = 0;
  Hide();
  if (!isSelect) return;
  SetSelect(false, true);
  // Both values are set together and sent at once, so the view snaps back to 1 without the easing
  // that OnFrame does.
  cameraZoom = sentZoom_ = 1;
  if (CameraController* camera = CameraController::instance()) camera->initPixelPerfectCamera(cameraZoom);
}
