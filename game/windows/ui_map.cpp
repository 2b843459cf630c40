/*
 * Runs the map window: it fits and fills the view, freezes the game, animates the warp line and
 * carries out the warp. initMap stops the clock and Destroy starts it again, so the two must pair
 * up. UpEfet keeps the line's length in `l` between calls and starts over when the target changes.
 * A warp goes on after the window has closed, as a chain of delayed steps: Warp takes control
 * away, Teleport moves the player, ControlBack returns control. The steps hold handles and look
 * the player up again each time.
 */
#include "game/windows/ui_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_mini_map.hpp"

namespace {

// While the tip of the line lies inside this box around the view's centre (its own units) and
// short of the current portal, the line grows this many units a real second, in ten steps a frame.
constexpr float kLineBoxX = 2480, kLineBoxY = 1230;
constexpr float kLineGrowth = 1000;
constexpr int kLineSteps = 10;
constexpr float kLineWidth = 100;

// The two delays follow each other: the player is moved 0.5 after the warp begins and gets control
// back 0.2 later, 0.7 in all.
constexpr float kWarpDelay = 0.5f, kControlDelay = 0.2f, kWarpLift = 0.05f;

// Room around the view inside the window: the title above it, a margin around it.
constexpr float kTitleHeight = 64, kMargin = 16;

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* s = o.Get()) s->SetActive(on);
}

// The player may have died or been removed during the delay, so the handle is resolved and checked
// again before use.
void ControlBack(const eng::Ref<CharacterEntity>& who) {
  CharacterEntity* c = who.Get();
  if (!c || c->isDeath) {
    eng::Log("UI_Map: the player is gone; the warp gives no control back");
    return;
  }
  if (c->rigidbodyCtrl) c->rigidbodyCtrl->isCanCtrl = true;
  c->SetState(eng::Name());
}

void Teleport(const eng::Ref<CharacterEntity>& who, const eng::Ref<PortalEntity>& to) {
  CharacterEntity* c = who.Get();
  const PortalEntity* p = to.Get();
  if (!c || c->isDeath || !p) {
    eng::Log("UI_Map: the player or the target portal is gone; the warp is dropped");
    return;
  }
  const eng::Vec3 at = p->transform().position();
  // Clears the speed before the move, so that the player does not arrive still carrying the motion
  // from the old place.
  if (eng::Body* body = c->selfRigidbody.Get()) body->SetVelocity({0, 0});
  // Set slightly above the portal's position: a portal at y 2 puts the player at 2.05, while the
  // effect stays at 2.
  c->transform().SetPosition(at + eng::Vec3{0, kWarpLift, 0});
  if (eng::SceneObject* eft = ObjectPool::Instantiate("SEF_Warp")) eft->transform.SetPosition(at);
  GameManager::DelayAction(
      kControlDelay, [who] { ControlBack(who); }, 1);
}

}  // namespace

void UI_Map::init() {
  WindowBase::init();
  gameTime = 0;
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", false);
    panel->SetBtn("CancelBtn", false);
  }
}

void UI_Map::FitView() {
  UI_MiniMap* view = miniMap.Get();
  auto* rect = view ? view->sceneObject()->Get<eng::UiRect>() : nullptr;
  eng::SceneObject* parent = view ? view->sceneObject()->parent() : nullptr;
  auto* area = parent ? parent->Get<eng::UiRect>() : nullptr;
  if (!rect || !area) return;
  const eng::Vec2 room{area->width() - 2 * kMargin, area->height() - kTitleHeight - 2 * kMargin};
  // The smaller ratio makes the whole view fit without distortion. An area of 1280 by 720 leaves
  // 1248 by 624; a view of 2496 by 1248 would get 0.5. The floor of 0.01 keeps the scale positive
  // when the area is smaller than title and margins.
  const float k = std::max(0.01f, std::min(room.x / UI_MiniMap::kViewWidth, room.y / UI_MiniMap::kViewHeight));
  rect->transform().SetLocalScale({k, k, 1});
  // Half the title's height downwards, here 32, centres the view in the space left under the
  // title.
  rect->SetAnchoredPosition({0, -kTitleHeight / 2});
}

void UI_Map::initMap(bool isWarp) {
  FitView();
  if (UI_MiniMap* view = miniMap.Get()) view->initMap(isWarp);
  eng::Clock::timeScale = 0;
  GameManager::gameState = GameState::Pause;
  const LevelSaveData* level = LevelSaveData::body.get();
  // Without a level or its scene data the title is cleared, so the template's text does not stay.
  UIProcessing::SetText(sceneObject(), "Root/Title/Text",
                        level && level->sceneData ? CFG_Text::GetText(level->sceneData->sceneNameID) : "");
  SetActive(startEft, isWarp);
  SetActive(endEft, isWarp);
  SetActive(startPoint, isWarp);
}

void UI_Map::Destroy() {
  // Sets the speed to 1 outright and does not restore an earlier value.
  eng::Clock::timeScale = 1;
  GameManager::gameState = GameState::Run;
  WindowBase::Destroy();
}

void UI_Map::OnFrame() {
  // Uses the unscaled step, since the scaled one is 0 while the window holds the game.
  gameTime += eng::Clock::unscaledDelta;
  if (eng::UiImage* line = lineRender.Get(); line && line->material)
    line->material->SetFloat(eng::Material::kGameTime, gameTime);
}

bool UI_Map::UpEfet(eng::Vec3 startPos, eng::Vec3 endPos, bool isShow) {
  SetActive(startEft, isShow);
  SetActive(endEft, isShow);
  SetActive(startPoint, isShow);
  eng::SceneObject* from = startEft.Get();
  eng::SceneObject* to = endEft.Get();
  if (!isShow || !from || !to) return false;
  // A new target starts a new line.
  if (endPos != lastPos) {
    lastPos = endPos;
    l = 0;
  }
  // The names run crosswise: `startEft`, which carries the line, sits at the target, and `endEft`
  // at the current portal.
  from->transform.SetPosition(endPos);
  if (eng::SceneObject* mark = startPoint.Get()) mark->transform.SetPosition(endPos);
  to->transform.SetPosition(startPos);
  // Read after both positions are set. Length and angle are worked out in local units, which are
  // also the units of the line's size.
  const eng::Vec3 a = from->transform.localPosition, b = to->transform.localPosition;
  from->transform.SetLocalEulerAngles({0, 0, MyMathf::GetDirectionB(a, b, false) + 180});
  const float dist = eng::Vec2{a.x - b.x, a.y - b.y}.Length();
  eng::Transform* lineNode = from->transform.Find("Line");
  auto* line = lineNode ? lineNode->sceneObject()->Get<eng::UiRect>() : nullptr;
  eng::UiRect* probe = tempPosRect.Get();
  const eng::SceneObject* tip = posTra.Get();
  // Each pass grows the line, then moves the probe to the new tip, and the next pass tests that
  // place. Small steps keep the line from shooting far past the box in one frame. The first pass
  // uses the probe's place from the previous call; without a probe the box test passes and the
  // distance alone sets the limit.
  for (int i = 0; i < kLineSteps; ++i) {
    const eng::Vec2 at = probe ? probe->anchoredPosition() : eng::Vec2{};
    if (std::fabs(at.x) < kLineBoxX && std::fabs(at.y) < kLineBoxY && l < dist)
      l += eng::Clock::unscaledDelta * kLineGrowth;
    if (l > dist) l = dist;
    if (line) line->SetSize({kLineWidth, l});
    if (probe && tip) probe->transform().SetPosition(tip->transform.position());
  }
  return l != 0;
}

void UI_Map::Warp() {
  UI_MiniMap* view = miniMap.Get();
  if (!view) return;
  const int n = static_cast<int>(view->portalList.size());
  // Rejects the current portal, no choice (negative) and an index past the list; the window stays
  // open for another pick.
  if (view->targetPortaIndex == view->portaNowIndex || view->targetPortaIndex < 0 || view->targetPortaIndex >= n) {
    AudioManager::PlayEffect("错误", false, 1);
    return;
  }
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  if (!player || player->isDeath) {
    eng::Log("UI_Map: no living player to warp");
    return;
  }
  if (player->rigidbodyCtrl) player->rigidbodyCtrl->isCanCtrl = false;
  player->SetState("Warp");
  if (eng::SceneObject* eft = ObjectPool::Instantiate("SEF_WarpDown"))
    eft->transform.SetPosition(player->transform().position() + eng::Vec3{0, player->selfSize.y * 0.5f, 0});
  // Handles are captured instead of pointers, and `this` is not captured, because the step runs
  // after the window is closed and player or portal may be gone by then.
  eng::Ref<CharacterEntity> who(player);
  eng::Ref<PortalEntity> to(view->portalList[static_cast<std::size_t>(view->targetPortaIndex)]);
  GameManager::DelayAction(
      kWarpDelay, [who, to] { Teleport(who, to); }, 1);
  UIManager::CloseLastWindow(false);
  // Marks the interact key as used up, so the press is not also read as an interaction at the
  // portal once the window is gone.
  GameInput::SetState(GameInput::interactKey(), GameInput::kSwallowed);
  AudioManager::PlayEffect("符文传送", false, 1);
}
