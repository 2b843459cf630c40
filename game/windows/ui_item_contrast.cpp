/*
 * Runs the equipment window that pauses the game, in two forms told apart by whether
 * treasuresDataB is set. The set-up picks the worn piece A and stores B; UpView then redraws
 * slots, panels and layout, stops time and leaves a second pass over the total grid for OnFrame.
 * Slot clicks and Step change A and go back through UpView, while TakeB equips B and closes. The
 * static UpAttrGrid draws two attribute sets side by side and needs no window of this type. Time
 * and game state stay stopped until Destroy puts them back.
 */
#include "game/windows/ui_item_contrast.hpp"

#include <array>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_action.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_seting.hpp"

namespace {

constexpr int kSlots = 6;
// Units the up and down move keys scroll the total grid per frame.
constexpr float kScrollStep = 10;

// The slot that holds `treasure`; -1 when none does.
int SlotOf(const std::shared_ptr<TreasuresData>& treasure) {
  // Compares pointers, not ids: a copy of a worn treasure is in no slot and gives -1.
  if (!treasure) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (TreasuresManager::GetTreasuresData(i) == treasure) return i;
  return -1;
}

// Moves the node in the plane and keeps its own depth.
void Place(eng::Transform* node, eng::Vec3 pos) {
  if (node) node->SetLocalPosition({pos.x, pos.y, node->localPosition.z});
}

void SetActive(eng::Transform* node, bool on) {
  if (node) node->sceneObject()->SetActive(on);
}

}  // namespace

void UI_ItemContrast::init(std::shared_ptr<TreasuresData> treasure, int _uid, bool _isGoods) {
  isErro = false;
  uid = _uid;
  treasuresDataA = nullptr;
  if (treasure) {
    const auto row = treasure->data();
    // A is whatever is worn in the new treasure's slot, and null when that slot is empty or the
    // treasure has no table row.
    treasuresDataA = row ? TreasuresManager::GetTreasuresData(row->type) : nullptr;
  } else {
    // The pause window starts on the first filled slot; only with nothing worn does it become the
    // error view.
    for (int i = 0; i < kSlots && !treasuresDataA; ++i) treasuresDataA = TreasuresManager::GetTreasuresData(i);
    isErro = !treasuresDataA;
  }
  isGoods = _isGoods;
  treasuresDataB = std::move(treasure);
  // The stored extracts' column pushes the pause window 150 further left: fit that too.
  const bool extracts = FlagSaveData::GetFlag("Priests_ON") && !treasuresDataB;
  // With the extracts' column the content counts as 2450 + 300 = 2750 wide, so the scale comes out
  // smaller.
  const float fit = UI_ItemTips::ScreenFit(kContentWidth + (extracts ? 300.0f : 0.0f));
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  UpView();
}

void UI_ItemContrast::UpView() {
  // Goes by treasuresDataA, so A must be set before a redraw for the pressed slot and the arrow to
  // match the panel.
  initGrid();
  eng::Transform& self = sceneObject()->transform;
  const bool hasB = treasuresDataB != nullptr;
  UI_ItemTips* a = tipsA.Get();
  UI_ItemTips* b = tipsB.Get();
  const bool showA = !isErro && treasuresDataA;
  if (a) a->sceneObject()->SetActive(showA);
  if (a && showA) a->Show(treasuresDataA, false, false, false, true, false);
  const bool extracts = FlagSaveData::GetFlag("Priests_ON") && !hasB;
  UIProcessing::SetActive(&self, "Root/ErroTips", isErro);
  UIProcessing::SetActive(&self, "Root/SwitchBtn", !hasB && !isErro);
  UIProcessing::SetActive(&self, "UI_SystemBtns", !hasB);
  UIProcessing::SetActive(&self, "UI_ItemExtractTips", extracts);
  UIProcessing::SetActive(&self, "Root/UI_ItemTipsB/ActKey", !isGoods);
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", false);
    panel->SetBtn("CancelBtn", false);
  }
  if (b) b->sceneObject()->SetActive(hasB);
  if (hasB && b) {
    const eng::Ref<UI_ItemContrast> ref(this);
    if (eng::Transform* back = b->sceneObject()->transform.Find("BackBtn"))
      if (UIEventListener* listener = UIEventListener::Get(back))
        listener->onClick = [ref] {
          if (UI_ItemContrast* w = ref.Get()) w->TakeB();
        };
    // Keys and pads take B as the button does.
    GameInput::AddKeyFastEvent(GameInput::interactKey(), GameAction::Bind<&UI_ItemContrast::TakeB>(this));
    b->Show(treasuresDataB, false, true, isGoods, true, false);
  }
  UIProcessing::SetActive(&self, "Root/EquipArrow", hasB);

  // The extracts' column excludes B, so the three positions are: pause with the column,
  // comparison, and plain pause.
  if (eng::Transform* root = self.Find("Root"))
    root->SetLocalPosition({extracts ? -434.5f : hasB ? -5.0f : -284.0f, 0, 0});
  if (eng::Transform* back = self.Find("Root/Back"))
    if (auto* rect = back->sceneObject()->Get<eng::UiRect>()) rect->SetWidth(hasB ? 1241 : 610);

  // Destroy undoes both this state and the time scale, so the window must be closed through it.
  GameManager::gameState = GameState::Pause;
  eng::Clock::timeScale = 0;
  isShow = true;

  UpAttrGrid();
  // Each redraw restarts the count and replaces the waiting pass, so quick redraws push it back
  // instead of piling up.
  delayCount = 0;
  const eng::Ref<UI_ItemContrast> ref(this);
  upViewAction = [ref] {
    if (UI_ItemContrast* w = ref.Get()) w->UpAttrGrid();
  };
}

// The second set is the total less the worn piece plus B: 100 with 20 worn and 35 on B gives 115.
// Both sets are built as separate objects, so the player's own total is not touched. Without B
// they are equal and the grid shows no change.
void UI_ItemContrast::UpAttrGrid() {
  TreasuresAttr current;
  current += PlayerData::treasuresAttr();
  TreasuresAttr next;
  next += PlayerData::treasuresAttr();
  if (treasuresDataB) {
    const auto row = treasuresDataB->data();
    const auto worn = row ? TreasuresManager::GetTreasuresData(row->type) : nullptr;
    if (worn && worn->attr) next -= *worn->attr;
    if (treasuresDataB->attr) next += *treasuresDataB->attr;
  }
  // The limits come after the swap. With a limit of 100, a raw 120 less 20 stays at 100; limiting
  // first would give 80.
  TreasuresManager::ChekcAttr(current);
  TreasuresManager::ChekcAttr(next);
  UpAttrGrid(attrGrid.Get(), current, next);
}

void UI_ItemContrast::UpAttrGrid(eng::UiRect* attrGrid, const TreasuresAttr& treasuresAttr,
                                 const TreasuresAttr& newTreasuresAttr) {
  if (!attrGrid) return;
  eng::Transform* grid = &attrGrid->sceneObject()->transform;
  // The drawing position: y falls below zero as sections are added, and the grid's final height is
  // read from it. Sections must therefore be laid out in the order they appear.
  eng::Vec3 pos{0, -5, 0};
  UI_ItemTips::SetAttrAndDash(treasuresAttr, nullptr, nullptr, TreasuresManager::GetDashDataList(), grid->Find("Attrs"),
                              nullptr, pos, &newTreasuresAttr);
  pos.y -= 10;

  // The worn shuriken with its own extra skill.
  const auto shuriken = TreasuresManager::GetTreasuresData(1);
  const auto shurikenRow = shuriken ? shuriken->data() : nullptr;
  eng::Transform* shurikenBox = grid->Find("Shuriken");
  // The box is hidden when slot 1 is empty, and the fusion part below then takes its place.
  SetActive(shurikenBox, shurikenRow != nullptr);
  if (shurikenRow && shurikenBox) {
    pos.y -= 10;
    Place(shurikenBox, pos);
    UI_ItemTips::SetShuriken(shurikenBox, shuriken.get(), treasuresAttr, BulletData(shurikenRow->effetID, shuriken->lv),
                             pos, &newTreasuresAttr);
    pos.y -= 30;
    const auto& hits = shuriken->hitActionDataList;
    // The shuriken's first extra skill is the one drawn, and its entry may be null.
    const bool hasHit = !hits.empty() && hits[0];
    eng::Transform* skill = shurikenBox->Find("Skill");
    SetActive(skill, hasHit);
    if (hasHit) {
      float y = 0;
      UI_ItemTips::SetExSkill(*shuriken, treasuresAttr, *hits[0], skill, false, true, pos, y, &newTreasuresAttr, false);
    }
    pos.y -= 10;
  }

  // The shuriken carried by fusion.
  const auto fusion = FusionSaveData::GetEquip(1);
  eng::Transform* fusionBox = grid->Find("ShurikenFusionSkill");
  SetActive(fusionBox, fusion != nullptr);
  if (fusion && fusionBox) {
    // Moves back up by 60 to sit close under the worn shuriken; without one there is no gap to
    // close and the box shows its own title.
    if (shurikenRow) pos.y += 60;
    Place(fusionBox, pos);
    const auto& hits = fusion->hitActionDataList;
    if (!hits.empty() && hits[0]) {
      float y = 0;
      UI_ItemTips::SetExSkill(*fusion, treasuresAttr, *hits[0], fusionBox, false, true, pos, y, &newTreasuresAttr,
                              false);
    }
    pos.y -= 40;
    UIProcessing::SetActive(fusionBox, "Title", !shurikenRow);
  }

  // The skill slots: the weapon's with the comparison, the others without.
  struct SkillSlot {
    int slot;
    const char* box;
    bool compared;
    bool fusion;
  };
  // Listed in drawing order, not slot order: each fusion slot follows its base slot, 2 after 0 and
  // 3 after 1.
  static constexpr std::array<SkillSlot, 4> kSkillSlots{{{0, "SkillA", true, false},
                                                         {2, "SkillC", false, true},
                                                         {1, "SkillB", false, false},
                                                         {3, "SkillD", false, true}}};
  if (eng::Transform* mainSkills = grid->Find("MainSkills")) {
    // Hidden up front because the loop below skips unusable slots without touching their boxes.
    for (const SkillSlot& s : kSkillSlots) UIProcessing::SetActive(mainSkills, s.box, false);
    Place(mainSkills, {pos.x, pos.y - 45, 0});
    // Positions inside "MainSkills" count from its own origin; the depth used is added to the
    // outer position once, at the end, and only if a skill was drawn.
    eng::Vec3 inner{0, 0, 0};
    bool any = false;
    auto& skills = PlayerData::skillDic();
    for (const SkillSlot& s : kSkillSlots) {
      const auto* skill = skills.Find(s.slot);
      eng::Transform* box = mainSkills->Find(s.box);
      if (!skill || !*skill || !(*skill)->treasuresSkill || !box) continue;
      inner.y -= 10;
      box->sceneObject()->SetActive(true);
      UI_ItemTips::SetSkill(box, **skill, treasuresAttr, inner, s.compared ? &newTreasuresAttr : nullptr, s.fusion);
      any = true;
    }
    mainSkills->sceneObject()->SetActive(any);
    if (any) {
      inner.y -= 45;
      pos.y += inner.y;
    }
  }

  // The worn extra skills (the shurikens' own are shown with their shuriken).
  const auto& list = TreasuresManager::hitActList();
  if (eng::Transform* exSkills = grid->Find("ExSkills")) {
    Place(exSkills, pos);
    if (!list.empty()) pos.y -= 160;
    // Child 0 is not a skill box: list entry 0 goes to child 1, entry 1 to child 2, and so on.
    const int boxes = exSkills->childCount() - 1;
    std::size_t needed = 0;
    for (const auto& e : list)
      if (e && e->id > 4000) ++needed;
    // Entries with ids up to 4000 are not drawn but still use up a box. With four boxes, an entry
    // at position 5 does not fit even if an earlier box stays hidden, and the shortage is logged.
    std::size_t fits = 0;
    for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(std::max(0, boxes)); ++i)
      if (list[i] && list[i]->id > 4000) ++fits;
    if (fits < needed) UI_ItemTips::LogShortGrid(exSkills, needed, fits);
    float y = 0;
    bool shown = false;
    // Used for skills whose owner no longer exists, since the skill holds its treasure by a weak
    // pointer.
    const TreasuresData unknown;
    for (int c = 1; c <= boxes; ++c) {
      eng::Transform* box = exSkills->GetChild(c);
      const std::size_t e = static_cast<std::size_t>(c - 1);
      const bool show = e < list.size() && list[e] && list[e]->id > 4000;
      box->sceneObject()->SetActive(show);
      if (!show) continue;
      // y carries the depth of the boxes drawn so far, so a skipped entry leaves no hole.
      Place(box, {0, -45 - y, 0});
      const auto owner = list[e]->treasuresData.lock();
      UI_ItemTips::SetExSkill(owner ? *owner : unknown, treasuresAttr, *list[e], box, false, true, pos, y, nullptr,
                              false);
      shown = true;
    }
    exSkills->sceneObject()->SetActive(shown);
  }

  // A position of -800 becomes -815 here and gives a height of 815.
  pos.y -= 15;
  attrGrid->SetSize({540, -pos.y});
}

void UI_ItemContrast::initGrid() {
  eng::Transform& self = sceneObject()->transform;
  eng::Transform* grid = self.Find("Root/Grid");
  eng::Transform* arrow = self.Find("Root/Arrow");
  const int slotA = SlotOf(treasuresDataA);
  const eng::Ref<UI_ItemContrast> ref(this);
  for (int i = 0; grid && i < grid->childCount(); ++i) {
    eng::SceneObject* button = grid->GetChild(i)->sceneObject();
    UIEventListener* listener = UIEventListener::Get(button);
    // Clicks are wired afresh on each redraw; clearing first keeps a slot that has become empty
    // from reacting with its old handler.
    if (listener) listener->onClick = nullptr;
    const bool worn = TreasuresManager::GetTreasuresData(i) != nullptr;
    ButtonPro::ButtonState state = worn ? ButtonPro::ButtonState::Normal : ButtonPro::ButtonState::Disabled;
    if (!isErro) {
      if (worn && listener)
        listener->onClick = [ref, i] {
          UI_ItemContrast* w = ref.Get();
          if (!w) return;
          // The slot is read at the time of the click, so A is what is worn then, not what was
          // worn when the button was wired.
          w->treasuresDataA = TreasuresManager::GetTreasuresData(i);
          AudioManager::PlayEffect("点击", false, 1);
          w->UpView();
        };
      if (i == slotA) {
        state = ButtonPro::ButtonState::Press;
        if (auto* rect = arrow ? arrow->sceneObject()->Get<eng::UiRect>() : nullptr) {
          // The height is matched in world space, as button and arrow have different parents. The
          // anchored x is set afterwards with the y read back, which keeps that height.
          eng::Vec3 at = arrow->position();
          at.y = button->transform.position().y;
          arrow->SetPosition(at);
          rect->SetAnchoredPosition({-135, rect->anchoredPosition().y});
        }
      }
    }
    // A plain listener, or none, makes the cast null and the button keeps its look.
    if (auto* look = dynamic_cast<ButtonPro*>(listener)) look->SetState(static_cast<int>(state));
  }
  SetActive(arrow, !isErro);
}

void UI_ItemContrast::Destroy() {
  isShow = false;
  eng::Clock::timeScale = 1;
  GameManager::gameState = GameState::Run;
  GameInput::RemoveKeyFastEvent(GameInput::interactKey());
  WindowBase::Destroy();
}

void UI_ItemContrast::CloseShown() {
  // The table entry can outlast its window, so the handle is resolved and its type checked before
  // closing.
  if (const WindowTable::Entry* e = UIManager::windows.Find("UI_ItemContrast"))
    if (auto* w = dynamic_cast<UI_ItemContrast*>(e->window.Get())) {
      w->Destroy();
      return;
    }
  isShow = false;
}

void UI_ItemContrast::OnFrame() {
  if (upViewAction && ++delayCount >= 5) {
    // Taken out and cleared before it runs, so a pass that schedules another would not have it
    // wiped. A moved-from function has no defined content, hence the explicit null.
    std::function<void()> rebuild = std::move(upViewAction);
    upViewAction = nullptr;
    rebuild();
  }
  // Stands after the delayed pass, which therefore still runs while the settings window has the
  // keys.
  if (UI_Seting::KeysTaken()) return;
  const GameInput::KeyArray& move = GameInput::moveKey();
  float dy = 0;
  if (move.size() > 2 && GameInput::GetKey(move[0], true))
    dy = kScrollStep;
  else if (move.size() > 2 && GameInput::GetKey(move[2], true))
    dy = -kScrollStep;
  if (eng::UiRect* grid = attrGrid.Get(); grid && dy != 0) {
    // The scroll view clamps the content, so the keys stop at either end.
    eng::Transform* parent = grid->sceneObject()->transform.parent();
    eng::UiScroll* scroll = parent ? parent->sceneObject()->GetInParent<eng::UiScroll>() : nullptr;
    // The scroll view is used only if this grid is its content; otherwise the grid is moved
    // directly, without limits.
    if (scroll && scroll->content.Get() == grid)
      scroll->MoveContent({0, dy});
    else
      grid->SetAnchoredPosition(grid->anchoredPosition() + eng::Vec2{0, dy});
  }
  if (treasuresDataB || isErro) return;
  int dir = 0;
  if (GameInput::GetKeyDown(GameInput::upArrow())) dir = -1;
  // Tested second, so with both keys down in one frame the step goes forward.
  if (GameInput::GetKeyDown(GameInput::nextArrow())) dir = 1;
  if (dir != 0) Step(dir);
}

void UI_ItemContrast::TakeB() {
  // An own reference keeps B alive until the end, whatever the calls below release. The closing
  // check stops a second press from taking B twice.
  const std::shared_ptr<TreasuresData> b = treasuresDataB;
  if (!b || IsClosing()) return;
  if (isGoods) {
    Npc_ShopMaster* shop = Npc_ShopMaster::instance();
    // Payment comes before anything is worn or removed, so a refusal leaves the window open and
    // the goods in place.
    if (!shop || !shop->Buy(b, true)) return;
  }
  TreasuresManager::Add(b, true);
  TreasuresManager::RemoveTreasuresEntity(uid);
  Destroy();
}

void UI_ItemContrast::Step(int dir) {
  const int from = SlotOf(treasuresDataA);
  // A is no longer in a slot, so there is no place to step from.
  if (from < 0) return;
  // With slots 0, 2 and 5 worn and A in 2, a step forward passes 3 and 4 and lands on 5; another
  // step runs off the end and changes nothing.
  for (int i = from + dir; i >= 0 && i < kSlots; i += dir) {
    if (auto next = TreasuresManager::GetTreasuresData(i)) {
      treasuresDataA = std::move(next);
      UpView();
      AudioManager::PlayEffect("点击", false, 1);
      return;
    }
  }
}
