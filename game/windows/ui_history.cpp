/*
 * Fills the story window's rows and keeps the selection, its scroll position and the detail text
 * in step. Opening and the first frame both go through UpView, which pairs row objects with story
 * rows by position, binds the taps and selects the first row. Held keys come in from OnFrame
 * through Repeat, and they, the taps and UpView all move the selection through Select. The story
 * table is read anew on each pass, so nothing here caches rows or read flags.
 */
#include "game/windows/ui_history.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_slide.hpp"
#include "game/windows/ui_item_tips.hpp"

namespace {

constexpr int kHintText = 400001;
constexpr const char* kUnread = "? ? ?";
// The window's width in units of a 1080-high screen; narrower screens scale it down to fit.
constexpr float kContentWidth = 1560;
// Waits after the first move: 0.3 s, then 0.1 s less per repeat, but not below 0.05 s.
constexpr float kFirstRepeat = 0.3f, kRepeatStep = 0.1f, kFastestRepeat = 0.05f;
constexpr float kRepeatSlack = 1e-4f;

// The story rows in table order; a row that does not build (logged by the table) is null.
std::vector<std::shared_ptr<const CFGName::Story>> StoryRows() {
  std::vector<std::shared_ptr<const CFGName::Story>> rows;
  JsonData doc = Configs::story.jsonData();
  for (int i = 0; i < doc.Count(); ++i) {
    auto key = doc.KeyAt(i);
    // An unbuildable row still takes its place as null, so index i keeps meaning the same row
    // object.
    rows.push_back(key ? Configs::story.Item(key.Value()) : nullptr);
  }
  return rows;
}

// The difficulty mark; a level outside the marks shows the nearest.
std::string LevelMark(int timeLv) {
  // With three marks, level -1 gives the first and level 7 the third. The table must not be empty,
  // as clamp needs its low bound at or below its high one.
  const int last = static_cast<int>(TreasuresData::LV_NAME.size()) - 1;
  return TreasuresData::LV_NAME[static_cast<std::size_t>(std::clamp(timeLv, 0, last))];
}

// A row with sid 12 looks up "Level_12"; a missing scene is logged and gives an empty name.
std::string StageName(const CFGName::Story& row) {
  auto scene = Configs::scenes.Item("Level_" + std::to_string(row.sid));
  if (!scene) {
    eng::LogError("UI_History: story row " + std::to_string(row.id) + " names scene Level_" + std::to_string(row.sid) +
                  ", which has no Scenes row");
    return "";
  }
  return CFG_Text::GetText(scene->sceneNameID);
}

bool IsRead(const CFGName::Story& row) { return FlagSaveData::GetFlag(row.flagName); }

}  // namespace

void UI_History::init() {
  WindowBase::init();
  // UpView runs again on the first frame; this flag keeps the page count to one log entry per
  // opening.
  shownLogged_ = false;
  const float fit = UI_ItemTips::ScreenFit(kContentWidth);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  downTime = 0;
  cd = 0;
  UpView();
}

void UI_History::OnFirstFrame() { UpView(); }

void UI_History::Destroy() {
  if (isShow) eng::Log("UI_History: closed on row " + std::to_string(selectIndex));
  WindowBase::Destroy();
}

// The smaller of the two counts, so the selection stays on a row that has both an object and a
// story entry.
int UI_History::RowCount() const {
  const eng::SceneObject* rows = grid.Get();
  const int objects = rows ? static_cast<int>(rows->children().size()) : 0;
  return std::min(objects, static_cast<int>(StoryRows().size()));
}

void UI_History::UpView() {
  eng::SceneObject* rows = grid.Get();
  if (!rows) {
    eng::LogError("UI_History: the window has no row container");
    return;
  }
  const auto story = StoryRows();
  const auto& children = rows->children();
  const int count = static_cast<int>(children.size());
  for (int i = 0; i < count; ++i) {
    eng::SceneObject* row = children[static_cast<std::size_t>(i)].get();
    const bool used = i < static_cast<int>(story.size());
    // With 20 objects and 12 story rows, objects 12 to 19 are hidden.
    row->SetActive(used);
    if (!used) continue;
    const CFGName::Story* page = story[static_cast<std::size_t>(i)].get();
    UIProcessing::SetText(row, "Title", page && IsRead(*page) ? CFG_Text::GetText(page->nameID) : kUnread);
    // A space between the stage and the mark: "Forest II", not "ForestII".
    UIProcessing::SetText(row, "Stage", page ? StageName(*page) + " " + LevelMark(page->timeLv) : "");
    // The tap handler keeps a handle, not a bare pointer, and does nothing if the window is gone.
    eng::Ref<UI_History> self(this);
    if (UIEventListener* listener = UIEventListener::Get(row))
      listener->onClick = [self, i] {
        if (UI_History* h = self.Get()) h->Select(i, false);
      };
  }
  auto* layout = rows->Get<eng::UiGrid>();
  // Hidden spare rows are left out of the height; the scrollbar is bound after the list has its
  // size.
  Sundries::SetGroupHeight(layout, std::min(count, static_cast<int>(story.size())), 0);
  if (UI_Slide* bar = slide.Get()) bar->init(rows->Get<eng::UiRect>());
  Select(0);
  if (!shownLogged_) {
    shownLogged_ = true;
    const auto read = std::count_if(story.begin(), story.end(), [](const auto& row) { return row && IsRead(*row); });
    eng::Log("UI_History: " + std::to_string(story.size()) + " pages, " + std::to_string(read) + " read");
  }
}

void UI_History::Select(int index, bool scroll) {
  const auto story = StoryRows();
  const int count = RowCount();
  // With no rows, min gives -1 and the outer max lifts it to 0; the page lookup below checks the
  // bounds again.
  selectIndex = std::max(0, std::min(index, count - 1));
  if (eng::SceneObject* rows = grid.Get()) {
    const auto& children = rows->children();
    for (std::size_t i = 0; i < children.size(); ++i)
      UIProcessing::SetActive(children[i].get(), "Select", static_cast<int>(i) == selectIndex);
    // The requested row, before the limits: the first rows show the top, a later one sits at the
    // view's foot, and a request past the last row leaves the list where it is.
    if (auto* rect = scroll ? rows->Get<eng::UiRect>() : nullptr) {
      // Row 12 scrolls by (12 - 9) * 40 = 120 units, which puts it tenth in view.
      if (index < kRowsInView)
        rect->SetAnchoredPosition({0, 0});
      else if (index < count)
        rect->SetAnchoredPosition({0, static_cast<float>(index - (kRowsInView - 1)) * kRowHeight});
    }
  }
  // Null for an empty list or an unbuilt row; both labels are then cleared.
  const CFGName::Story* page =
      selectIndex < static_cast<int>(story.size()) ? story[static_cast<std::size_t>(selectIndex)].get() : nullptr;
  const bool read = page && IsRead(*page);
  if (eng::UiLabel* title = titleText.Get())
    title->SetText(page ? (read ? CFG_Text::GetText(page->nameID) : kUnread) : "");
  if (eng::UiLabel* text = mainText.Get()) {
    if (!page)
      text->SetText("");
    else if (read)
      text->SetText(CFG_Text::GetText(page->strID));
    else
      text->SetText(StringTools::Format(CFG_Text::GetText(kHintText), {StageName(*page), LevelMark(page->timeLv)}));
  }
}

void UI_History::Repeat(eng::KeyCode key, int step) {
  // A fresh press zeroes the countdown, so the first move falls in the same frame.
  if (GameInput::GetSingleKeyDown(key)) {
    downTime = kFirstRepeat;
    cd = 0;
  }
  if (!GameInput::GetKey(key, true)) return;
  cd -= eng::Clock::frameDelta;
  // Summed frame times leave a hair over zero where the interval is a whole number of frames.
  if (cd > kRepeatSlack) return;
  // After a press this loads 0.3 and leaves 0.2 for the next round, then 0.1, then 0.05.
  cd = downTime;
  downTime = std::max(downTime - kRepeatStep, kFastestRepeat);
  // Select limits the result, so the selection stops at either end and does not wrap.
  Select(selectIndex + step);
}

void UI_History::OnFrame() {
  if (IsClosing() || !GameInput::IsReady()) return;
  const GameInput::KeyArray& move = GameInput::moveKey();  // up, right, down, left
  // Index 2 is read below, so shorter key arrays are turned away.
  if (move.size() < 3) return;
  Repeat(move[0], -1);
  Repeat(move[2], 1);
}
