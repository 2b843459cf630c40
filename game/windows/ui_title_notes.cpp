/*
 * Fills an accordion of sections with rows of wrapped text and steers it from the keys. Show
 * activates the panel, lets the accordion build itself, fills the lists once and makes sure a
 * section is open; the order matters because filling and opening both read the accordion's
 * flexBarProList. After that OnFrame follows the open section's scrolling and turns left or right
 * into OpenSection. Which section is open is never stored here: OpenIndex asks the bars each time,
 * so taps on the bars and key presses cannot disagree.
 */
#include "game/windows/ui_title_notes.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/ui/flex_bar_pro.hpp"
#include "game/ui/flex_bar_pro_list.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/loop_queue_view.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

// moveIndex picks an entry of the move binding; a binding too short to have it is skipped and the
// arrow alone counts.
bool Pressed(std::size_t moveIndex, eng::KeyCode arrow) {
  const GameInput::KeyArray& keys = GameInput::moveKey();
  // The binding, the arrow as the pad's cross reports it, or the keyboard's arrow.
  return (moveIndex < keys.size() && GameInput::GetSingleKeyDown(keys[moveIndex])) ||
         GameInput::GetSingleKeyDown(arrow) || eng::Keys::IsDown(arrow);
}

constexpr float kMinRow = 28;
constexpr float kRowPad = 10;

}  // namespace

UI_TitleNotes* UI_TitleNotes::InScene() { return eng::Scene::FindFirst<UI_TitleNotes>(); }

bool UI_TitleNotes::IsOpen() const {
  const eng::SceneObject* p = panel.Get();
  return p && p->IsActiveSelf();
}

void UI_TitleNotes::Toggle() { Show(!IsOpen()); }

void UI_TitleNotes::Show(bool on) {
  eng::SceneObject* p = panel.Get();
  if (!p) {
    eng::LogError("UI_TitleNotes: no panel set");
    return;
  }
  p->SetActive(on);
  eng::Log(on ? "UI_TitleNotes: open" : "UI_TitleNotes: closed");
  if (!on) return;
  // The accordion takes only sections active in the tree, so it is built once they show.
  if (FlexBarProList* list = sections.Get()) {
    list->init();
    const eng::Ref<UI_TitleNotes> self(this);
    list->valueChange = [self](int i, bool opened) {
      const UI_TitleNotes* notes = self.Get();
      if (notes && opened)
        eng::Log("UI_TitleNotes: section " + std::to_string(i) + " open, " + std::to_string(notes->RowCount(i)) +
                 " rows");
    };
  }
  Fill();
  // Makes NoteScroll take a fresh baseline, so an offset left from the last time the panel was
  // open is not logged as a scroll.
  trackedSection_ = -1;
  if (OpenIndex() < 0) OpenSection(0);
}

LoopQueueView* UI_TitleNotes::SectionView(int i) const {
  const FlexBarProList* list = sections.Get();
  if (!list || i < 0 || i >= static_cast<int>(list->flexBarProList.size())) return nullptr;
  const FlexBarPro* bar = list->flexBarProList[static_cast<std::size_t>(i)].Get();
  eng::SceneObject* content = bar ? bar->dataList.Get() : nullptr;
  return content ? content->GetInChildren<LoopQueueView>(true) : nullptr;
}

// Counts the entries of the list's current queue, so it reports what Fill added rather than what
// rowCounts asks for; 0 when the section or its list is missing.
int UI_TitleNotes::RowCount(int i) const {
  const LoopQueueView* view = SectionView(i);
  const LoopQueueView::QueueData* rows = view ? view->Current() : nullptr;
  return rows ? static_cast<int>(rows->mDict_dRect.size()) : 0;
}

void UI_TitleNotes::NoteScroll() {
  // One line per scroll, once the rows have come to rest and the pointer is up.
  const int open = OpenIndex();
  const LoopQueueView* view = SectionView(open);
  const eng::UiRect* rows = view ? view->content.Get() : nullptr;
  if (!rows) {
    trackedSection_ = -1;
    return;
  }
  const float y = rows->anchoredPosition().y;
  // A newly opened section only records where its rows stand; comparing them with the previous
  // section's offset would log a scroll nobody made.
  if (open != trackedSection_) {
    trackedSection_ = open;
    settledY_ = lastY_ = y;
    return;
  }
  const bool moving = y != lastY_ || eng::Pointer::IsHeld();
  lastY_ = y;
  // Dragging from 0 to 120 logs nothing while the pointer is held; the first frame with it up and
  // the offset unchanged logs 120 and makes that the new rest. Shifts under one unit leave
  // settledY_ as it was, so slow drifts still add up to a logged scroll.
  if (moving || std::abs(y - settledY_) < 1) return;
  settledY_ = y;
  eng::Log("UI_TitleNotes: section " + std::to_string(open) + " scrolled to " + eng::FormatFixed(y, 0));
}

void UI_TitleNotes::OpenSection(int i) {
  FlexBarProList* list = sections.Get();
  if (!list || i < 0 || i >= static_cast<int>(list->flexBarProList.size())) return;
  FlexBarPro* bar = list->flexBarProList[static_cast<std::size_t>(i)].Get();
  // Only a bar that is off is clicked, so asking for the section already open changes nothing.
  if (bar && !bar->isOn) bar->OnPointerClick({});
}

int UI_TitleNotes::OpenIndex() const {
  const FlexBarProList* list = sections.Get();
  if (!list) return -1;
  for (std::size_t i = 0; i < list->flexBarProList.size(); ++i)
    if (const FlexBarPro* bar = list->flexBarProList[i].Get(); bar && bar->isOn) return static_cast<int>(i);
  return -1;
}

void UI_TitleNotes::Fill() {
  if (filled_) return;
  FlexBarProList* list = sections.Get();
  eng::UiLabel* ruler = measure.Get();
  if (!list || !ruler) {
    eng::LogError("UI_TitleNotes: the sections or the measuring label are not set");
    return;
  }
  // Set only once the accordion and the ruler are both there, so a Show that lacked either tries
  // again next time, while later Shows do not add the rows twice.
  filled_ = true;
  std::size_t first = 0;
  for (std::size_t s = 0; s < list->flexBarProList.size(); ++s) {
    FlexBarPro* bar = list->flexBarProList[s].Get();
    if (!bar) continue;
    if (s < titleIds.size()) bar->SetText(CFG_Text::GetText(titleIds[s]));
    const int count = s < rowCounts.size() ? std::max(0, rowCounts[s]) : 0;
    // Cuts the section's run out of rowIds, clamped to its end. With four ids and counts 3 and 2,
    // the first section takes places 0 to 2 and the second only place 3.
    const std::size_t end = std::min(rowIds.size(), first + static_cast<std::size_t>(count));
    std::vector<int> ids(rowIds.begin() + static_cast<std::ptrdiff_t>(std::min(first, end)),
                         rowIds.begin() + static_cast<std::ptrdiff_t>(end));
    first = end;
    eng::SceneObject* content = bar->dataList.Get();
    LoopQueueView* view = content ? content->GetInChildren<LoopQueueView>(true) : nullptr;
    if (!view) {
      eng::LogError("UI_TitleNotes: section " + std::to_string(s) + " holds no LoopQueueView");
      continue;
    }
    // The section's content must be live while its list builds and measures.
    const bool wasOpen = content->IsActiveSelf();
    content->SetActive(true);
    std::vector<float> heights;
    for (int id : ids) {
      ruler->SetText(CFG_Text::GetText(id));
      // A text measured at 16 gives 26 with the padding and is raised to 28; one at 40 gives 50.
      heights.push_back(std::max(kMinRow, ruler->preferredHeight() + kRowPad));
    }
    // The callback keeps its own copies of ids and heights, since it may run long after Fill has
    // returned. Places count from 1, so place 1 shows ids[0]; a place past the last id leaves the
    // cell untouched.
    view->InitListView(
        s + 1,
        [ids, heights](LoopListViewItem* cell, int place) {
          const auto i = static_cast<std::size_t>(place - 1);
          if (i >= ids.size()) return;
          if (auto* rect = cell->sceneObject()->Get<eng::UiRect>()) rect->SetHeight(heights[i]);
          if (auto* label = cell->sceneObject()->GetInChildren<eng::UiLabel>(true))
            label->SetText(CFG_Text::GetText(ids[i]));
        },
        false);
    for (float h : heights) view->AddItem(h, false);
    view->LocateRenderItemAtIndex(0, 0);
    content->SetActive(wasOpen);
  }
  ruler->SetText("");
}

void UI_TitleNotes::OnFrame() {
  // An open window holds back both the keys and the scroll tracking, so its input does not also
  // switch sections behind it.
  if (!IsOpen() || UIManager::windowCount > 0) return;
  NoteScroll();
  const int open = OpenIndex();
  const FlexBarProList* list = sections.Get();
  const int n = list ? static_cast<int>(list->flexBarProList.size()) : 0;
  if (n < 2) return;
  int step = 0;
  if (Pressed(3, eng::KeyCode::LeftArrow)) step = -1;
  // Checked last, so right wins when both directions are pressed in one frame.
  if (Pressed(1, eng::KeyCode::RightArrow)) step = 1;
  if (step == 0) return;
  AudioManager::PlayEffect("点击", false, 1);
  // Adding n keeps the remainder from going negative: with two sections, left from section 0 gives
  // (0 - 1 + 2) % 2 = 1. With none open the step starts from section 0.
  OpenSection(((open < 0 ? 0 : open) + step + n) % n);
}
