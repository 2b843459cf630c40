/*
 * Moves single lines of treasures (an extra skill, a dash effect or an attribute) into the saved
 * extract list, and back out into other treasures. isInjection picks the direction. Extraction
 * runs from SelectTarget, which fills extractData, through Confirm and a prompt to AddExtract;
 * injection runs from SelectInjectionTarget, which previews on a copy, through ShowTotals and
 * ConfirmInjection to Inject. The steps share selectExtractIndex, the place in the stored list,
 * and subIndex, the treasure line to overwrite. Second passes over the layout wait in upViewAction
 * for the next OnFrame. Outside injection the window pauses the game, and Destroy resumes it.
 */
#include "game/windows/ui_item_extract.hpp"

#include <algorithm>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/number_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/find_button.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

std::string T(int id) { return CFG_Text::GetText(id); }

eng::Transform* Child(eng::Transform* t, const std::string& path) { return t ? t->Find(path) : nullptr; }

void Show(eng::Transform* t, bool shown) {
  if (t) t->sceneObject()->SetActive(shown);
}

float Height(eng::Transform* t) {
  auto* rect = t ? t->sceneObject()->Get<eng::UiRect>() : nullptr;
  return rect ? rect->height() : 0;
}

void Resize(eng::Transform* t, float w, float h) {
  if (auto* rect = t ? t->sceneObject()->Get<eng::UiRect>() : nullptr) Sundries::SetRectTransformSize(rect, {w, h});
}

float TextHeight(eng::Transform* t, const std::string& path) {
  eng::UiLabel* label = UIProcessing::GetText(t, path);
  return label ? label->preferredHeight() : 0;
}

// The on-screen arrows: none while the stored list is open (its rows take taps), else up and down.
void ShowArrows(bool listOpen) {
  if (UI_GameInput* panel = UI_GameInput::instance()) panel->ShowArrow(listOpen ? -1 : 1, {-961, 4});
}

// The one set attribute of an extract's set: its id and value.
TreasuresAttr::DataBody FirstAttr(const TreasuresAttr& set) {
  // Returns on the first round of the loop; an empty set gives a default body.
  for (const TreasuresAttr::DataBody& d : set.GetAttrDic()) return d;
  return {};
}

}  // namespace

// False means the window could not be added, and nothing has been paused or changed.
bool UI_ItemExtract::Open(const std::shared_ptr<TreasuresData>& treasuresData, int eUid) {
  auto* w = UIManager::AddWindow<UI_ItemExtract>("UI_ItemExtract", UILayers::WINDOW_LAYER, true);
  if (!w) return false;
  w->init(treasuresData, eUid, false, true);
  return true;
}

void UI_ItemExtract::init(std::shared_ptr<TreasuresData> _treasuresData, int _uid, bool _isInjection,
                          bool isInitSelect) {
  uid = _uid;
  treasuresData = std::move(_treasuresData);
  isInjection = _isInjection;
  if (isInitSelect) selectExtractIndex = 0;
  // Both may still refer to rows or lines of the treasure shown before, so they are dropped before
  // the redraw builds new ones.
  upViewAction = nullptr;
  targetItemDataList.clear();
  // Embedded in the injection window, the panel takes that window's scale.
  if (!isInjection) {
    const float fit = UI_ItemTips::ScreenFit(kContentWidth);
    sceneObject()->transform.SetLocalScale({fit, fit, fit});
  }
  UpView();
  // The injection redraw does not create extractData, while the extraction redraw makes its own.
  // This empty one holds nothing to store.
  if (isInjection) extractData = std::make_shared<LevelSaveData::ExtractData>();
  if (!isInjection) {
    GameManager::gameState = GameState::Pause;
    eng::Clock::timeScale = 0;
  }
  // Comes after the redraw because the arrows depend on whether the totals panel is showing.
  initKey();
  if (!isInjection) ShowOverlapUI(false);
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", false);
    panel->SetBtn("CancelBtn", false);
  }
}

// Redraws the treasure's panel and collects its visible lines as the choices. Skills go in before
// attributes, so a skill is highlighted first if there is one. The collected pointers belong to
// the panel's children, so the list is rebuilt on each redraw.
void UI_ItemExtract::UpView() {
  if (isInjection) {
    UpInjectionView();
    return;
  }
  if (eng::UiRect* end = endTips.Get(); end && attrGridRoot.Get()) end->sceneObject()->SetActive(false);
  itemList.clear();
  UI_ItemTips* tips = itemTipsA.Get();
  if (!tips || !treasuresData) return;
  tips->Show(treasuresData, false, false, false, true, false);
  eng::Transform* root = tips->sceneObject()->transform.Find("Root");
  const auto row = treasuresData->data();
  // A shuriken's extra skill belongs to the shuriken: it is never offered.
  // Only what the panel shows: a hidden section's lines may be left over from an earlier treasure.
  if (eng::Transform* skills = Child(root, "ExSkills");
      skills && skills->sceneObject()->IsActiveSelf() && row && row->type != 1)
    for (const auto& c : skills->sceneObject()->children())
      if (c->IsActiveSelf()) itemList.push_back(&c->transform);
  if (eng::Transform* attrs = Child(root, "Attrs"); attrs && attrs->sceneObject()->IsActiveSelf())
    for (const auto& c : attrs->sceneObject()->children())
      if (c->IsActiveSelf()) itemList.push_back(&c->transform);
  isErro = false;
  selectIndex = 0;
  extractData = std::make_shared<LevelSaveData::ExtractData>();
  if (itemList.empty()) {
    // Nothing to take: no highlight and an empty target; confirming stores nothing.
    if (eng::UiRect* frame = selectTargetA.Get()) frame->sceneObject()->SetActive(false);
    targetRoot = sceneObject()->transform.Find("Target");
    Show(Child(targetRoot, "ExSkills"), false);
    Show(Child(targetRoot, "Attrs"), false);
    return;
  }
  // An earlier treasure with nothing to take may have left the frame hidden.
  if (eng::UiRect* frame = selectTargetA.Get()) frame->sceneObject()->SetActive(true);
  SelectTarget(itemList.front(), true);
}

// Highlights a line and makes it the pending extract. The line's parent name tells the kind and
// its position among its siblings is the index into the treasure's data, so the panel's children
// must stay in data order: the third line under "ExSkills" is hitActionDataList[2].
void UI_ItemExtract::SelectTarget(eng::Transform* target, bool isFast) {
  if (isInjection) {
    SelectInjectionTarget(target, isFast);
    return;
  }
  if (!target) return;
  Frame(selectTargetA.Get(), target);
  {
    targetRoot = sceneObject()->transform.Find("Target");
    // A new object for each selection, so it holds one kind at a time. Reusing the old one would
    // leave a skill set after moving on to an attribute.
    extractData = std::make_shared<LevelSaveData::ExtractData>();
    eng::Transform* skills = Child(targetRoot, "ExSkills");
    eng::Transform* attrs = Child(targetRoot, "Attrs");
    Show(skills, false);
    Show(attrs, false);
    const int at = target->GetSiblingIndex();
    // The height for an attribute or dash line; a skill uses its own height plus 120.
    float height = 250;
    const std::string parent = target->parent() ? target->parent()->sceneObject()->name : "";
    if (parent == "ExSkills" && at < static_cast<int>(treasuresData->hitActionDataList.Count())) {
      height = SetExSkill(treasuresData->hitActionDataList[static_cast<std::size_t>(at)], skills, false) + 120;
      Show(skills, true);
    } else if (parent == "Attrs") {
      std::shared_ptr<TreasuresDashData> dash;
      // Lines under "Attrs" are dash effects while the dash list reaches that far, and attributes
      // otherwise.
      if (treasuresData->dashList.Count() > 0 && at < static_cast<int>(treasuresData->dashList.Count()))
        dash = treasuresData->dashList[static_cast<std::size_t>(at)];
      SetAttr(attrs, at, nullptr, dash, false);
    }
    Resize(targetRoot, 600, height);
  }
  // The second pass runs with isFast false, so it does not schedule a third.
  if (isFast) SelectAgainNextFrame(target);
}

// Fills a skill box and returns its height, which callers use to size the surrounding panel; 0
// means there was no box or no table row. Unless drawing for injection, it also records the skill
// as the pending extract.
float UI_ItemExtract::SetExSkill(const std::shared_ptr<HitActionData>& hitData, eng::Transform* skillTransform,
                                 bool _isInjection) {
  const auto row = hitData ? hitData->data() : nullptr;
  if (!skillTransform || !row) return 0;
  const int id = hitData->id;
  UIProcessing::SetSpirit(skillTransform, "Icon", "Image/Icon/Skills/" + row->icon);
  UIProcessing::SetText(skillTransform, "Name", T(id < 4000 ? 55 : 54) + " - " + T(row->nameID));
  UIProcessing::SetText(skillTransform, "Icon/Lv", "Lv.1");
  UIProcessing::SetText(skillTransform, "Desc", hitData->Describe(-1, nullptr, nullptr) + T(3008));
  UIProcessing::SetText(skillTransform, "SkilType", T(2011 + row->cdType));
  if (id > 4000) {
    std::string cd = FloatText(row->cd) + "/S";
    const float now = hitData->GetCD(nullptr);
    // The current cooldown is added in brackets only when it differs from the table: with 6.5
    // against a base of 8, "(6.5/S)" follows the base value.
    if (now != row->cd) cd += "(" + eng::FormatFixed(now, 1) + "/S)";
    UIProcessing::SetText(skillTransform, "CDTime", cd);
  }
  UIProcessing::SetActive(skillTransform, "CDTime", id > 4000);
  // A description 90 high gives 90 + 60 = 150, plus 25 for the cooldown line and 10, so 185. A
  // short one without a cooldown is held to 120 and gives 130.
  const float h = std::max(TextHeight(skillTransform, "Desc") + 60, 120.0f) + (id > 4000 ? 25.0f : 0.0f) + 10;
  if (auto* rect = skillTransform->sceneObject()->Get<eng::UiRect>()) Resize(skillTransform, rect->width(), h);
  // Drawing stored extracts goes through UpRoot, which passes true, so it leaves the player's
  // choice alone.
  if (!_isInjection && extractData) extractData->hitAction = hitData;
  return h;
}

// Shows one attribute or dash effect on the grid's first line. A dash effect takes precedence;
// otherwise the value comes from the treasure at `index` during extraction, or from `subAttr` for
// a stored extract. Extraction also records what is shown in extractData.
void UI_ItemExtract::SetAttr(eng::Transform* attrGrid, int index, const std::shared_ptr<TreasuresAttr>& subAttr,
                             const std::shared_ptr<TreasuresDashData>& dashData, bool _isInjection) {
  if (!attrGrid || attrGrid->childCount() == 0) return;
  eng::Transform* line = attrGrid->GetChild(0);
  if (auto* rect = line->sceneObject()->Get<eng::UiRect>()) rect->SetAnchoredPosition({40, -5});
  eng::UiLabel* text = line->sceneObject()->Get<eng::UiLabel>();
  bool gridShown = false;
  if (dashData) {
    if (text) text->SetText(dashData->Describe(-1, nullptr, nullptr) + "\n" + T(3008));
    if (!_isInjection && extractData) extractData->dashData = dashData;
    UIProcessing::SetSpirit(line, "Icon", "Image/Icon/Tips/Icon_2");
    gridShown = true;
    isShow = true;
  } else {
    float v = 0;
    if (!_isInjection && treasuresData && treasuresData->attr && index >= 0 &&
        index < static_cast<int>(treasuresData->attrIDList.Count())) {
      const TreasuresAttr::DataBody body =
          treasuresData->attr->GetAttrBody(treasuresData->attrIDList[static_cast<std::size_t>(index)]);
      if (text) text->SetText(body.name + T(65));
      // The extract gets a set of its own with just this attribute, so it shares nothing with the
      // treasure, which is removed later.
      auto set = std::make_shared<TreasuresAttr>();
      set->SetAttr(body.id, body.v);
      if (extractData) extractData->attr = set;
      v = body.v;
    } else if (subAttr) {
      const TreasuresAttr::DataBody body = FirstAttr(*subAttr);
      if (text) text->SetText(body.name + T(65));
      v = body.v;
    }
    if (_isInjection) isShow = true;
    // Zero counts with the negative values here.
    UIProcessing::SetSpirit(line, "Icon", v > 0 ? "Image/Icon/Tips/Icon_2" : "Image/Icon/Tips/Icon_3");
    gridShown = (treasuresData && treasuresData->attrIDList.Count() > 0) || subAttr != nullptr;
  }
  line->sceneObject()->SetActive(true);
  attrGrid->sceneObject()->SetActive(gridShown);
}

// Draws a stored extract into a row or panel and returns its height, which initTargetGrid needs
// for spacing. A skill is tested first; an attribute or dash effect keeps the fixed 200.
float UI_ItemExtract::UpRoot(eng::Transform* root, const LevelSaveData::ExtractData& extract) {
  eng::Transform* skills = Child(root, "ExSkills");
  eng::Transform* attrs = Child(root, "Attrs");
  Show(skills, false);
  Show(attrs, false);
  float h = 200;
  if (extract.hitAction) {
    h = SetExSkill(extract.hitAction, skills, true) + 120;
    Show(skills, true);
  } else {
    SetAttr(attrs, 0, extract.attr, extract.dashData, true);
  }
  Resize(root, 600, h);
  return h;
}

// Fills the stored list's rows and works out where each should end up. Positions and scales are
// stored as goals, and OnFrame moves the rows towards them. It also points targetRoot at the
// selected row, which callers use for the arrows.
void UI_ItemExtract::initTargetGrid() {
  eng::UiRect* grid = targetGrid.Get();
  if (!grid) return;
  const auto& list = LevelSaveData::body->extractList;
  const int count = static_cast<int>(list.Count());
  targetItemDataList.clear();
  float offset = 0;
  int i = 0;
  const eng::Ref<UI_ItemExtract> self(this);
  for (const auto& child : grid->sceneObject()->children()) {
    eng::Transform* row = &child->transform;
    // Rows beyond the stored extracts are hidden and get no goal.
    if (i >= count) {
      row->sceneObject()->SetActive(false);
      ++i;
      continue;
    }
    row->sceneObject()->SetActive(true);
    const bool selected = i == selectExtractIndex;
    // The selected row is drawn at full size and the others at 0.7, which also shortens the space
    // they take.
    const float s = selected ? 1.0f : 0.7f;
    targetItemDataList.push_back({{0, offset, 0}, {s, s, 1}, row});
    const auto& extract = list[static_cast<std::size_t>(i)];
    const float h = extract ? UpRoot(row, *extract) : 200;
    if (selected) {
      targetRoot = row;
      // Shifts the whole grid against the selected row's offset to bring that row to a fixed
      // place. For a row at -320 with height 200 during extraction: -400 + 100 + 320 = 20.
      ctPos = {0, (isInjection ? -500.0f : -400.0f) + h * 0.5f - offset, 0};
    }
    Show(Child(row, "Title/R_Arrow"), false);
    Show(Child(row, "Title/L_Arrow"), false);
    if (UIEventListener* listener = UIEventListener::Get(Child(row, "BackBtn")))
      listener->onClick = [self, i] {
        UI_ItemExtract* w = self.Get();
        if (!w) return;
        // The first tap selects a row. A tap on the row already selected asks to store the
        // extract, but does nothing during injection.
        if (w->selectExtractIndex != i) {
          w->selectExtractIndex = i;
          if (w->isInjection)
            w->UpView();
          else
            w->ChangeOverlapUI();
          AudioManager::PlayEffect("点击", false, 1);
        } else if (!w->isInjection) {
          w->AskToExtract();
        }
      };
    // A selected first row 300 high moves the next to -320; that one, 200 high at 0.7, moves the
    // third to -320 - 160 = -480.
    offset -= 20 + h * s;
    ++i;
  }
}

void UI_ItemExtract::ShowOverlapUI(bool show) {
  isShowOverlapUI = show;
  UIProcessing::SetActive(sceneObject(), "OverlapUI", show);
  if (show) {
    // The list opens on its first entry, whatever was selected before.
    selectExtractIndex = 0;
    ChangeOverlapUI();
  }
  ShowArrows(show);
}

void UI_ItemExtract::ChangeOverlapUI() {
  const int count = static_cast<int>(LevelSaveData::body->extractList.Count());
  // The inner max keeps the bounds in order for an empty list, where the index becomes 0.
  selectExtractIndex = std::clamp(selectExtractIndex, 0, std::max(0, count - 1));
  // Hides the arrows on the rows and sets targetRoot, so it must run before the arrows of the
  // selected row are shown.
  initTargetGrid();
  if (targetRoot) {
    Show(Child(targetRoot, "Title/R_Arrow"), selectExtractIndex < count - 1);
    Show(Child(targetRoot, "Title/L_Arrow"), selectExtractIndex > 0);
  }
  // Shows the pending extract next to the stored ones, so the player can compare before giving one
  // up.
  if (extractData)
    if (eng::Transform* now = sceneObject()->transform.Find("OverlapUI/NowTarget")) UpRoot(now, *extractData);
}

// Stores the pending extract and uses up the treasure it came from. At the limit the selected
// stored extract makes room: with five of five stored and index 2 selected, that one is erased and
// the new one goes to the end at index 4. Confirm opens the list first in that case, so the player
// has chosen which one to lose.
void UI_ItemExtract::AddExtract() {
  auto& list = LevelSaveData::body->extractList;
  if (static_cast<int>(list.Count()) >= UserSaveData::maxExtractCount() && selectExtractIndex >= 0 &&
      selectExtractIndex < static_cast<int>(list.Count()))
    list.erase(list.begin() + selectExtractIndex);
  list.Add(extractData);
  eng::Log("UI_ItemExtract: extracted " +
           std::string(extractData->hitAction  ? "an extra skill"
                       : extractData->dashData ? "a dash effect"
                                               : "an attribute") +
           (treasuresData ? " of treasure " + std::to_string(treasuresData->id) : std::string()) + "; " +
           std::to_string(list.Count()) + " stored");
  TreasuresManager::RemoveTreasuresEntity(uid);
  AudioManager::PlayEffect("分解", false, 1);
  UIManager::FloatTips(T(50001));
  // Destroy closes just the list while this is set, so it must be cleared for the window itself to
  // close.
  isShowOverlapUI = false;
  Destroy();
}

// Asks before storing. Both answers go through a handle and do nothing if the window is gone;
// declining wires the buttons and arrows again.
void UI_ItemExtract::AskToExtract() {
  const eng::Ref<UI_ItemExtract> self(this);
  UI_TipsWindow::Show(
      T(40001), T(63), T(21), T(22),
      [self] {
        if (UI_ItemExtract* w = self.Get()) {
          w->isShowOverlapUI = false;
          w->AddExtract();
        }
      },
      [self] {
        if (UI_ItemExtract* w = self.Get()) w->initKey();
      });
}

void UI_ItemExtract::Confirm() {
  if (isInjection) return;
  // Dropped before the prompt or the list opens, so the accept key's fast event cannot fire behind
  // them.
  GameInput::RemoveKeyFastEvent(GameInput::acceptKey());
  // A treasure with nothing to take stores nothing.
  if (!extractData || (!extractData->hitAction && !extractData->attr && !extractData->dashData)) return;
  // With the list full, the player first picks the extract to replace; that choice then leads to
  // the same prompt.
  if (static_cast<int>(LevelSaveData::body->extractList.Count()) >= UserSaveData::maxExtractCount()) {
    ShowOverlapUI(true);
    // The press that confirmed must not confirm the list's choice too.
    for (eng::KeyCode code : GameInput::acceptKey()) GameInput::keyState[code] = -1;
    return;
  }
  AskToExtract();
}

// Wires the buttons and on-screen arrows for the current state. Injection has two buttons in turn:
// the one on panel A opens the totals and the one on the totals panel asks for confirmation. It is
// called again whenever the list, the totals or a prompt closes.
void UI_ItemExtract::initKey() {
  const eng::Ref<UI_ItemExtract> self(this);
  if (isInjection) {
    if (eng::UiRect* end = endTips.Get())
      if (UIEventListener* listener = UIEventListener::Get(end->sceneObject()->transform.Find("BackBtn")))
        listener->onClick = [self] {
          if (UI_ItemExtract* w = self.Get()) w->ConfirmInjection();
        };
    if (UI_ItemTips* a = itemTipsA.Get())
      if (UIEventListener* listener = UIEventListener::Get(a->sceneObject()->transform.Find("BackBtn")))
        listener->onClick = [self] {
          if (UI_ItemExtract* w = self.Get()) w->ShowTotals();
        };
    // The arrows are hidden while the totals are up.
    const bool confirming = endTips.Get() && endTips->sceneObject()->IsActiveSelf();
    if (UI_GameInput* panel = UI_GameInput::instance()) panel->ShowArrow(confirming ? -1 : 1, {-1106, 4});
    return;
  }
  if (UIEventListener* listener = UIEventListener::Get(sceneObject()->transform.Find("Target/BackBtn")))
    listener->onClick = [self] {
      if (UI_ItemExtract* w = self.Get()) w->Confirm();
    };
  ShowArrows(isShowOverlapUI);
}

void UI_ItemExtract::Destroy() {
  // With the stored list open, closing takes two calls: this one goes back to the treasure and the
  // next one closes the window.
  if (isShowOverlapUI) {
    ShowOverlapUI(false);
    initKey();
    return;
  }
  // Embedded in the injection window, the panel did not stop time and so does not restart it.
  if (!isInjection) {
    eng::Clock::timeScale = 1;
    GameManager::gameState = GameState::Run;
  }
  GameInput::RemoveKeyFastEvent(GameInput::acceptKey());
  if (UI_GameInput* panel = UI_GameInput::instance()) panel->ShowArrow(-1, {-961, 4});
  WindowBase::Destroy();
}

// Runs the waiting second pass, eases the stored rows and then handles the keys for whichever view
// is on top: totals, stored list or the treasure's lines. Each of the first two returns before the
// next, so one press does not act on two views.
void UI_ItemExtract::OnFrame() {
  if (upViewAction) {
    // Taken out and cleared first, so anything the pass schedules waits for the next frame and is
    // not lost.
    std::function<void()> redraw = std::move(upViewAction);
    upViewAction = nullptr;
    redraw();
  }
  // Keys and easing stop unless exactly one window is open, so another window on top does not
  // share its presses with this one.
  if (UIManager::windowCount != 1 || IsClosing()) return;
  if (!targetItemDataList.empty()) {
    // A frame time of almost nothing counts as 1/60 s, so the rows still move. Each frame then
    // covers 10/60, about a sixth, of the way left; the limit of 1 keeps frames over 0.1 s from
    // overshooting.
    const float dt = eng::Clock::frameDelta <= 0.001f ? 1.0f / 60 : eng::Clock::frameDelta;
    const float t = std::min(1.0f, 10 * dt);
    if (eng::UiRect* grid = targetGrid.Get()) {
      const eng::Vec3 at = grid->sceneObject()->transform.localPosition;
      grid->sceneObject()->transform.SetLocalPosition(at + (ctPos - at) * t);
    }
    for (TargetItemData& d : targetItemDataList) {
      if (!d.transform) continue;
      d.transform->SetLocalPosition(d.transform->localPosition + (d.pos - d.transform->localPosition) * t);
      d.transform->SetLocalScale(d.transform->localScale + (d.scl - d.transform->localScale) * t);
    }
  }
  const GameInput::KeyArray& move = GameInput::moveKey();
  if (isInjection && move.size() > 3) {
    const int count = static_cast<int>(LevelSaveData::body->extractList.Count());
    int step = 0;
    if (GameInput::GetKeyDown(move[1]))
      step = 1;
    else if (GameInput::GetKeyDown(move[3]))
      step = -1;
    if (step != 0 && count > 0) {
      // May step outside the list for a moment; the redraw brings it back into range before it is
      // used. That redraw also hides the totals.
      selectExtractIndex += step;
      UpView();
      AudioManager::PlayEffect("点击", false, 1);
    }
    if (eng::UiRect* end = endTips.Get(); end && end->sceneObject()->IsActiveSelf()) {
      if (GameInput::GetKeyDown(GameInput::cancelKey())) {
        end->sceneObject()->SetActive(false);
        initKey();
      } else if (eng::UiRect* grid = attrGridRoot.Get()) {
        eng::Transform& t = grid->sceneObject()->transform;
        eng::Vec3 at = t.localPosition;
        if (GameInput::GetKey(move[0])) at.y += 10;
        if (GameInput::GetKey(move[2])) at.y -= 10;
        t.SetLocalPosition(at);
      }
      // While the totals are shown, the line selection and accept key below stay out of reach.
      return;
    }
  }
  if (isShowOverlapUI) {
    const int count = static_cast<int>(LevelSaveData::body->extractList.Count());
    // The ends are checked first, so a press at the last entry neither redraws nor plays the
    // sound.
    if (move.size() > 3 && GameInput::GetKeyDown(move[1]) && selectExtractIndex < count - 1) {
      ++selectExtractIndex;
      ChangeOverlapUI();
      AudioManager::PlayEffect("点击", false, 1);
    } else if (move.size() > 3 && GameInput::GetKeyDown(move[3]) && selectExtractIndex > 0) {
      --selectExtractIndex;
      ChangeOverlapUI();
      AudioManager::PlayEffect("点击", false, 1);
    }
    // Goes back to the treasure without closing the window or storing anything.
    if (GameInput::GetKeyDown(GameInput::cancelKey()) || GameInput::GetKeyDown(GameInput::pauseKey())) {
      ShowOverlapUI(false);
      initKey();
    } else if (GameInput::GetKeyDown(GameInput::acceptKey())) {
      AskToExtract();
    }
    return;
  }
  if (GameInput::GetKeyDown(GameInput::cancelKey()) || GameInput::GetKeyDown(GameInput::pauseKey())) {
    UIManager::CloseLastWindow(true);
    return;
  }
  if (isErro || itemList.empty()) return;
  const int was = selectIndex;
  // The search updates selectIndex itself; comparing with the old value keeps a frame without
  // movement from selecting the line again.
  if (eng::Transform* line = UIHelper::FindButton::Find(itemList, selectIndex, 0, -1, false);
      line && was != selectIndex) {
    SelectTarget(line, true);
    AudioManager::PlayEffect("点击", false, 1);
  }
  // Keys confirm as the button does: the extraction, or the injection's totals.
  if (GameInput::GetKeyDown(GameInput::acceptKey())) {
    if (isInjection)
      ShowTotals();
    else
      Confirm();
  }
}

void UI_ItemExtract::Frame(eng::UiRect* frame, eng::Transform* target) const {
  if (!frame || !target) return;
  const float h = Height(target);
  eng::Vec3 at = frame->sceneObject()->transform.position();
  at.y = target->position().y + (15 + (h >= 110 ? 5.0f : 2.0f)) * frame->sceneObject()->transform.lossyScale().y;
  frame->sceneObject()->transform.SetPosition(at);
  frame->SetHeight(h + (h >= 110 ? 40.0f : 35.0f));
}

// Says whether the selected extract can go into this treasure: -1 when it can, 0 for a refusal
// without text, otherwise the id of the text that gives the reason. It relies on itemList already
// holding the lines that fit and on selectExtractIndex being in range, so UpInjectionView does
// both first.
int UI_ItemExtract::InjectionRefusal() const {
  const auto& list = LevelSaveData::body->extractList;
  if (list.Count() == 0) return 3005;
  const auto& extract = list[static_cast<std::size_t>(selectExtractIndex)];
  if (!extract || !treasuresData) return 0;
  const auto row = treasuresData->data();
  const int type = row ? row->type : -1;
  if (extract->hitAction) {
    // Duplicates are looked for before the fitting lines count, so a treasure with a suitable line
    // is still refused if it already has this skill.
    for (const auto& h : treasuresData->hitActionDataList)
      if (h && h->id == extract->hitAction->id) return 3007;
  } else if (extract->dashData) {
    for (const auto& d : treasuresData->dashList)
      if (d && d->id() == extract->dashData->id()) return 3007;
  } else if (extract->attr && treasuresData->attr) {
    const int id = FirstAttr(*extract->attr).id;
    // An attribute counts as present when its value is not zero.
    if (treasuresData->attr->GetAttr(id) != 0) return 3007;
  }
  if (!itemList.empty()) return -1;
  // No line fits, so the reason follows from the kind of extract and the treasure's type; a pair
  // without a text of its own gives 0.
  if (extract->hitAction) return type == 1 ? 3001 : 3003;
  if (extract->attr) return type == 3 ? 3004 : 0;
  if (extract->dashData) return type == 3 ? 0 : 3002;
  return 0;
}

// Redraws the injection panel for the selected stored extract and collects the treasure lines it
// may replace. The order matters: the index is limited first, the rows are drawn, the lines
// gathered, and then a refusal is looked for.
void UI_ItemExtract::UpInjectionView() {
  if (eng::UiRect* end = endTips.Get()) end->sceneObject()->SetActive(false);
  itemList.clear();
  UI_ItemTips* a = itemTipsA.Get();
  UI_ItemTips* b = itemTipsB.Get();
  if (!a || !treasuresData) return;
  a->Show(treasuresData, false, false, false, true, false);
  const auto& list = LevelSaveData::body->extractList;
  const int count = static_cast<int>(list.Count());
  // Covers both a step past either end and a list that has grown shorter.
  selectExtractIndex = std::clamp(selectExtractIndex, 0, std::max(0, count - 1));
  initTargetGrid();
  if (targetRoot && count > 0) {
    Show(Child(targetRoot, "Title/R_Arrow"), selectExtractIndex < count - 1);
    Show(Child(targetRoot, "Title/L_Arrow"), selectExtractIndex > 0);
  }
  eng::Transform* erro = sceneObject()->transform.Find("ErroTipsBack");
  auto showReason = [&](int text) {
    // The panel appears even for reason 0, with its text empty.
    Show(erro, true);
    UIProcessing::SetText(erro, "ErroTips", text ? T(text) : "");
  };
  if (count == 0) {
    if (b) b->Show(treasuresData, false, false, false, true, false);
    isErro = true;
    for (eng::UiRect* f : {selectTargetA.Get(), selectTargetB.Get()})
      if (f) f->sceneObject()->SetActive(false);
    a->sceneObject()->SetActive(false);
    showReason(3005);
    if (eng::UiRect* grid = targetGrid.Get()) grid->sceneObject()->SetActive(false);
    return;
  }
  if (eng::UiRect* grid = targetGrid.Get()) grid->sceneObject()->SetActive(true);
  const auto& extract = list[static_cast<std::size_t>(selectExtractIndex)];
  const auto row = treasuresData->data();
  const int type = row ? row->type : -1;
  eng::Transform* root = a->sceneObject()->transform.Find("Root");
  auto take = [&](const char* section) {
    if (eng::Transform* lines = Child(root, section); lines && lines->sceneObject()->IsActiveSelf())
      for (const auto& c : lines->sceneObject()->children())
        if (c->IsActiveSelf()) itemList.push_back(&c->transform);
  };
  // Skills replace skills but not on type 1. Attributes go to types other than 3 and dash effects
  // to type 3, and both sit under "Attrs".
  if (extract && extract->hitAction && type != 1) take("ExSkills");
  if (extract && ((extract->attr && type != 3) || (extract->dashData && type == 3))) take("Attrs");
  isErro = false;
  Show(erro, false);
  if (const int refusal = InjectionRefusal(); refusal >= 0) {
    isErro = true;
    showReason(refusal);
    // Without lines and without a target, the call below just redraws the stored extract and hides
    // the preview and the frames.
    itemList.clear();
    SelectTarget(nullptr, false);
    return;
  }
  selectIndex = 0;
  // A refusal below 0 is given only when itemList has entries, so there is a first line to take.
  SelectTarget(itemList.front(), true);
}

// Previews the extract on the chosen line: panel B shows the treasure as it is and panel A a
// changed copy. Visibility follows isErro before the early return, so isErro must be up to date
// when this is called.
void UI_ItemExtract::SelectInjectionTarget(eng::Transform* target, bool isFast) {
  const auto& list = LevelSaveData::body->extractList;
  if (targetRoot && selectExtractIndex < static_cast<int>(list.Count()))
    if (const auto& extract = list[static_cast<std::size_t>(selectExtractIndex)]) UpRoot(targetRoot, *extract);
  UI_ItemTips* a = itemTipsA.Get();
  UI_ItemTips* b = itemTipsB.Get();
  if (b) b->Show(treasuresData, false, false, false, true, false);
  for (eng::UiRect* f : {selectTargetA.Get(), selectTargetB.Get()})
    if (f) f->sceneObject()->SetActive(!isErro);
  if (a) a->sceneObject()->SetActive(!isErro);
  if (isErro || !target || !treasuresData) return;
  Frame(selectTargetA.Get(), target);
  if (b && target->parent()) {
    // Finds the same line on the other panel by section and name, such as "Root/Attrs/" plus the
    // line's name, so that both frames mark it.
    const std::string path = "Root/" + target->parent()->sceneObject()->name + "/" + target->sceneObject()->name;
    Frame(selectTargetB.Get(), b->sceneObject()->transform.Find(path));
  }
  // ShowTotals and Inject write to this line, so they act on what was previewed last.
  subIndex = target->GetSiblingIndex();
  // Works on a copy; the real treasure is changed only in Inject.
  const std::shared_ptr<TreasuresData> preview = UpTreasuresData(treasuresData->Copy(), subIndex);
  if (b) b->Show(treasuresData, false, false, false, true, false);
  if (a) a->Show(preview, false, false, false, true, false);
  if (isFast) SelectAgainNextFrame(target);
}

// Writes the selected stored extract over line `index` and returns the same object. Previews pass
// a copy and Inject the real treasure, so both go through the same rules. An index outside the
// stored list or an empty extract leaves the treasure as it was.
std::shared_ptr<TreasuresData> UI_ItemExtract::UpTreasuresData(std::shared_ptr<TreasuresData> newTreasuresData,
                                                               int index) {
  const auto& list = LevelSaveData::body->extractList;
  if (!newTreasuresData || selectExtractIndex < 0 || selectExtractIndex >= static_cast<int>(list.Count()))
    return newTreasuresData;
  const auto& extract = list[static_cast<std::size_t>(selectExtractIndex)];
  if (!extract) return newTreasuresData;
  TreasuresData& t = *newTreasuresData;
  const auto at = static_cast<std::size_t>(index);
  if (extract->attr && t.attr && index >= 0 && index < t.attrIDList.Count()) {
    const TreasuresAttr::DataBody stored = FirstAttr(*extract->attr);
    t.attr->SetAttr(t.attrIDList[at], 0);
    int state = 2;
    // A negative stored value marks the whole treasure, with this line as the index, and has the
    // listed attributes worked out again under that mark.
    if (stored.v < 0) {
      t.isDamnation = true;
      t.damnationIndex = index;
      for (int k = 0; k < t.attrIDList.Count(); ++k) {
        const auto ku = static_cast<std::size_t>(k);
        const float v = TreasuresData::GetAttr(t.attrIDList[ku], k, t, state);
        t.attr->SetAttr(t.attrIDList[ku], v);
        if (k < t.attrStateList.Count()) t.attrStateList[ku] = state;
      }
    }
    t.attrIDList[at] = stored.id;
    // The value is worked out for this treasure and line; from the stored extract come the id and,
    // through the mark above, the effect of its sign.
    t.attr->SetAttr(stored.id, TreasuresData::GetAttr(stored.id, index, t, state));
    if (index < t.attrStateList.Count()) t.attrStateList[at] = state;
  } else if (extract->dashData && index >= 0 && index < t.dashList.Count()) {
    // Built anew from the id at this treasure's level: an effect taken from a level 1 piece
    // becomes level 3 on a level 3 one. Skills below are handled alike.
    t.dashList[at] = std::make_shared<TreasuresDashData>(extract->dashData->id(), t.lv);
  } else if (extract->hitAction && index >= 0 && index < t.hitActionDataList.Count()) {
    t.hitActionDataList[at] = std::make_shared<HitActionData>(extract->hitAction->id, t.lv, newTreasuresData);
  } else if (index >= 0) {
    eng::LogError("UI_ItemExtract: line " + std::to_string(index) + " of treasure " + std::to_string(t.id) +
                  " cannot take the stored extract; nothing is written");
    // Leaves before the reload, as no line was changed.
    return newTreasuresData;
  }
  t.ReLoad();
  return newTreasuresData;
}

// Opens the panel comparing the player's totals before and after the injection. It does nothing
// when the panel is already up, the extract was refused, or there is nothing stored.
void UI_ItemExtract::ShowTotals() {
  eng::UiRect* end = endTips.Get();
  if (!end || LevelSaveData::body->extractList.Count() == 0 || end->sceneObject()->IsActiveSelf() || isErro ||
      !treasuresData)
    return;
  const std::shared_ptr<TreasuresData> preview = UpTreasuresData(treasuresData->Copy(), subIndex);
  const TreasuresAttr current = TreasuresManager::treasuresAttr();
  // Takes the treasure's present values off the total and adds the preview's: 100 with 20 now and
  // 30 after gives 110.
  TreasuresAttr next = current;
  if (treasuresData->attr) next -= *treasuresData->attr;
  if (preview->attr) next += *preview->attr;
  UI_ItemContrast::UpAttrGrid(attrGridRoot.Get(), current, next);
  const eng::Ref<UI_ItemExtract> self(this);
  // Draws the grid once more on the next frame from captured copies, so both passes compare the
  // same numbers.
  upViewAction = [self, current, next] {
    if (UI_ItemExtract* w = self.Get()) UI_ItemContrast::UpAttrGrid(w->attrGridRoot.Get(), current, next);
  };
  end->sceneObject()->SetActive(true);
  // Undoes any scrolling left from the last time the panel was open.
  if (eng::UiRect* grid = attrGridRoot.Get()) grid->sceneObject()->transform.SetLocalPosition({});
  if (UI_GameInput* panel = UI_GameInput::instance()) panel->ShowArrow(-1, {-1106, 4});
}

// The last question before the treasure is changed; declining returns to the totals with the
// buttons wired again.
void UI_ItemExtract::ConfirmInjection() {
  GameInput::RemoveKeyFastEvent(GameInput::acceptKey());
  const eng::Ref<UI_ItemExtract> self(this);
  UI_TipsWindow::Show(
      T(3006), T(63), T(21), T(22),
      [self] {
        if (UI_ItemExtract* w = self.Get()) w->Inject();
      },
      [self] {
        if (UI_ItemExtract* w = self.Get()) w->initKey();
      });
}

// Changes the real treasure, refreshes the player's skills and attributes, and uses up the stored
// extract.
void UI_ItemExtract::Inject() {
  auto& list = LevelSaveData::body->extractList;
  if (!treasuresData || selectExtractIndex < 0 || selectExtractIndex >= static_cast<int>(list.Count())) return;
  // Writes in place, so the returned pointer is not needed.
  UpTreasuresData(treasuresData, subIndex);
  eng::Log("UI_ItemExtract: injected extract " + std::to_string(selectExtractIndex) + " into treasure " +
           std::to_string(treasuresData->id) + " at line " + std::to_string(subIndex));
  TreasuresManager::UpExSkill();
  TreasuresManager::UpAttr();
  AudioManager::PlayEffect("魔法清脆蓄力", false, 1);
  UIManager::FloatTips(T(50002));
  // Erased only now because the write above reads the extract through this index. If it was the
  // last one, the redraw below shows the empty-list reason.
  list.erase(list.begin() + selectExtractIndex);
  selectExtractIndex = 0;
  UpView();
  initKey();
}

// Repeats a selection one frame later, replacing whatever pass was waiting. The line is held by a
// handle because a redraw in between may remove it, and the repeat is then skipped.
void UI_ItemExtract::SelectAgainNextFrame(eng::Transform* target) {
  const eng::Ref<UI_ItemExtract> self(this);
  const eng::Ref<eng::SceneObject> line(target->sceneObject());
  upViewAction = [self, line] {
    UI_ItemExtract* w = self.Get();
    if (eng::SceneObject* l = line.Get(); w && l) w->SelectTarget(&l->transform, false);
  };
}
