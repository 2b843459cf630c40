/*
 * Lets the player pick one worn treasure to carry into the next cycle, then ends the cycle. Select
 * changes treasuresDataA and UpView redraws both panels and the slot buttons from it. The carried
 * copy is not stored: GetNewTreasuresData builds it for display and again on confirmation.
 * GameClear has two parts, an immediate one that hides the interface and stops control, and a
 * delayed one that records the clear and saves.
 */
#include "game/windows/ui_fusion_item.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

constexpr int kSlots = 6;
// Dash effects a treasure rolls by rank: the cut keeps one more than its new rank rolls.
constexpr int kDashCount[kSlots] = {0, 0, 1, 2, 3, 4};
constexpr float kClearDelaySec = 4.25f;

// The row's type doubles as the slot index; -1 means no treasure or no config row, and then Step
// does nothing and no button is shown as selected.
int SlotOf(const std::shared_ptr<TreasuresData>& t) {
  const auto row = t ? t->data() : nullptr;
  return row ? row->type : -1;
}

}  // namespace

std::shared_ptr<TreasuresData> UI_FusionItem::GetNewTreasuresData(const TreasuresData& treasuresData, int b) {
  std::shared_ptr<TreasuresData> c = treasuresData.Copy();
  // A treasure already at or below the target level is carried whole, as a plain copy.
  if (b >= c->lv) return c;
  // b indexes kDashCount below, so it must not be negative.
  b = std::max(b, 0);
  // Lowered before GetAttrCount and GetAttr are called, so whatever they read from the copy is
  // already at the new rank.
  c->lv = b;
  const int n = c->GetAttrCount();
  if (c->isDamnation && n < c->damnationIndex) c->damnationIndex = n;

  eng::List<int> ids;
  eng::List<int> states;
  for (std::size_t i = 0; i < c->attrIDList.size(); ++i) {
    const int id = c->attrIDList[i];
    // The comparison includes n, so one line more than the count is kept: n = 3 keeps indexes 0 to
    // 3, four lines.
    if (static_cast<int>(i) <= n) {
      int state = i < c->attrStateList.size() ? c->attrStateList[i] : 2;
      // Taken before the call, so the list stores the original state whatever GetAttr does with
      // its argument. A line without a stored state counts as 2.
      const int kept = state;
      if (c->attr) c->attr->SetAttr(id, TreasuresData::GetAttr(id, static_cast<int>(i), *c, state));
      ids.Add(id);
      states.Add(kept);
    } else if (c->attr) {
      // A dropped line's value is zeroed as well, since removing its id from the list would leave
      // the value in attr.
      c->attr->SetAttr(id, 0);
    }
  }
  c->attrIDList = std::move(ids);
  c->attrStateList = std::move(states);

  // The copy shares its records with the worn treasure, which must keep its own levels: the
  // kept ones are new records at the new rank.
  if (!c->dashList.empty()) {
    // At b = 3 the table gives 2, so 3 dashes are kept; at b = 0 one is. A null entry within that
    // range is skipped without a later one taking its place.
    const std::size_t keep = static_cast<std::size_t>(kDashCount[b] + 1);
    eng::List<std::shared_ptr<TreasuresDashData>> dashes;
    for (std::size_t i = 0; i < c->dashList.size() && i < keep; ++i)
      if (c->dashList[i]) dashes.Add(std::make_shared<TreasuresDashData>(c->dashList[i]->id(), b));
    c->dashList = std::move(dashes);
  }
  if (!c->hitActionDataList.empty()) {
    const auto row = c->data();
    const int type = row ? row->type : -1;
    // Type 1 keeps all its hit actions. The others keep one from rank 2 up, and type 4 keeps one
    // more: two at b = 2, one at b = 1, where other types keep none.
    const std::size_t keep =
        type == 1 ? c->hitActionDataList.size() : static_cast<std::size_t>((b >= 2 ? 1 : 0) + (type == 4 ? 1 : 0));
    eng::List<std::shared_ptr<HitActionData>> hits;
    for (std::size_t i = 0; i < c->hitActionDataList.size() && i < keep; ++i)
      if (c->hitActionDataList[i]) hits.Add(std::make_shared<HitActionData>(c->hitActionDataList[i]->id, b, c));
    c->hitActionDataList = std::move(hits);
  }
  return c;
}

std::shared_ptr<TreasuresData> UI_FusionItem::GetNewTreasuresData(const TreasuresData& treasuresData) {
  return GetNewTreasuresData(treasuresData, UserSaveData::body->gameBalance());
}

void UI_FusionItem::OnEnabled() {
  WindowBase::OnEnabled();
  // The music is stopped on the first enable only; later ones leave it alone.
  if (wasEnabled_) return;
  wasEnabled_ = true;
  AudioManager::StopBGM(2);
}

void UI_FusionItem::init() {
  WindowBase::init();
  treasuresDataA = nullptr;
  // Stops at the first worn slot, so the lowest one is selected when the window opens.
  for (int i = 0; i < kSlots && !treasuresDataA; ++i) treasuresDataA = TreasuresManager::GetTreasuresData(i);
  const float fit = UI_ItemTips::ScreenFit(1500);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  if (treasuresDataA) {
    UpView();
    return;
  }
  eng::Log("UI_FusionItem: nothing is worn; the cycle ends without a fusion");
  GameClear();
}

void UI_FusionItem::Destroy() { WindowBase::Destroy(); }

void UI_FusionItem::UpView() {
  if (!treasuresDataA) return;
  const auto b = GetNewTreasuresData(*treasuresDataA);
  if (UI_ItemTips* a = itemTipsA.Get()) a->Show(treasuresDataA, false, true, false, true, true);
  if (UI_ItemTips* tipsB = itemTipsB.Get()) tipsB->Show(b, false, true, false, true, true);
  initGrid();
}

void UI_FusionItem::initGrid() {
  eng::Transform* grid = sceneObject()->transform.Find("Grid");
  const int selected = SlotOf(treasuresDataA);
  // The click callbacks hold a handle instead of the window itself, so a tap that comes after the
  // window is gone does nothing.
  const eng::Ref<UI_FusionItem> ref(this);
  for (int i = 0; grid && i < grid->childCount() && i < kSlots; ++i) {
    eng::SceneObject* button = grid->GetChild(i)->sceneObject();
    UIEventListener* listener = UIEventListener::Get(button);
    const bool worn = TreasuresManager::GetTreasuresData(i) != nullptr;
    // A phone has no item keys here: a tap on a worn slot does what stepping to it does.
    if (listener)
      listener->onClick = [ref, i] {
        if (UI_FusionItem* w = ref.Get()) w->Select(i);
      };
    const auto state = !worn           ? ButtonPro::ButtonState::Disabled
                       : i == selected ? ButtonPro::ButtonState::Press
                                       : ButtonPro::ButtonState::Normal;
    // A listener that is not a ButtonPro still takes clicks but has no state to show.
    if (auto* look = dynamic_cast<ButtonPro*>(listener)) look->SetState(static_cast<int>(state));
  }
}

// Taps and key steps both end here, so the guards cover both. Choosing the treasure already shown
// returns early, with no redraw and no sound.
void UI_FusionItem::Select(int slot) {
  if (UI_TipsWindow::isShow || IsClosing()) return;
  auto t = TreasuresManager::GetTreasuresData(slot);
  if (!t || t == treasuresDataA) return;
  treasuresDataA = std::move(t);
  UpView();
  AudioManager::PlayEffect("点击", false, 1);
}

// Passes over empty slots and stops at either end without wrapping: with slots 0 and 3 worn, a
// step of 1 from 0 tries 1 and 2, then selects 3. dir must not be 0, or the loop would never
// advance.
void UI_FusionItem::Step(int dir) {
  const int from = SlotOf(treasuresDataA);
  if (from < 0) return;
  for (int i = from + dir; i >= 0 && i < kSlots; i += dir)
    if (TreasuresManager::GetTreasuresData(i)) {
      Select(i);
      return;
    }
}

void UI_FusionItem::OnFrame() {
  if (UI_TipsWindow::isShow || !treasuresDataA || IsClosing()) return;
  int dir = 0;
  // If both keys go down in one frame, the next-item key wins because it is read last.
  if (GameInput::GetKeyDown(GameInput::upArrow())) dir = -1;
  if (GameInput::GetKeyDown(GameInput::nextArrow())) dir = 1;
  if (dir != 0) Step(dir);
  if (!GameInput::GetKey(GameInput::acceptKey())) return;
  const eng::Ref<UI_FusionItem> ref(this);
  UI_TipsWindow::Show(CFG_Text::GetText(104003), CFG_Text::GetText(63), CFG_Text::GetText(21), CFG_Text::GetText(22),
                      [ref] {
                        UI_FusionItem* w = ref.Get();
                        // The answer comes in a later frame, so the window and its treasure are
                        // checked again.
                        if (!w || !w->treasuresDataA) return;
                        // A fresh copy: what the panel showed may have been redrawn since.
                        FusionSaveData::Add(GetNewTreasuresData(*w->treasuresDataA));
                        GameClear();
                      });
}

void UI_FusionItem::GameClear() {
  ++gameClearCount;
  eng::Log("UI_FusionItem: the cycle is cleared");
  if (eng::UiRect* root = UIManager::canvas()) root->sceneObject()->SetActive(false);
  if (CameraController* camera = CameraController::instance()) camera->GameClaer();
  AudioManager::PlayEffect("轮回提示前段", false, 1);
  // With the windows hidden a pause window would be invisible and stop the wait: the game
  // counts as over until the next scene, and the player stands still.
  GameManager::gameState = GameState::gameOver;
  if (PlayerController* pc = PlayerController::instance())
    if (CharacterEntity* player = pc->entity.Get(); player && player->rigidbodyCtrl)
      player->rigidbodyCtrl->isCanCtrl = false;
  // The delayed part captures nothing, so it does not depend on the window that started it. The
  // order matters: ClaerGame runs first and the save last, so the save is taken after the clear is
  // recorded and the run has ended. A clear screen that cannot be made is only logged, and the
  // remaining steps still run.
  GameManager::DelayAction(kClearDelaySec, [] {
    UserSaveData::ClaerGame();
    if (CameraController* camera = CameraController::instance()) camera->StopEFT();
    if (!ObjectPool::Instantiate("UI_CanvasClaerGame", nullptr))
      eng::LogError("UI_FusionItem: the clear screen \"UI_CanvasClaerGame\" cannot be made");
    AudioManager::PlayEffect("轮回提示音", false, 1);
    BattleManager::GmmeOver();
    // The slot starts the next cycle if the game ends on the clear screen.
    GameRequests::AutoSaveData(true);
  });
}
