/*
 * Drives a demo page of buttons, an item grid, animated panels and virtualised lists, and logs
 * what happens to them. OnCreate fills the grid before it walks the buttons, so cloned cells are
 * smoothed and watched like the authored ones; OnFirstFrame then fits the text panel and plays the
 * opening animations. OnLateFrame polls Tab and compares each watched button's look with the last
 * one logged. Handlers and animation end actions run later than the call that makes them, so they
 * reach scene objects through refs and check these before use.
 */
#include "game/devtools/ui_demo.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <fmt/format.h>

#include "engine/assets/assets.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/loop_list_view.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_event_listener.hpp"

namespace {

// `icon` completes a sprite path, as in Image/UiDemo/Icon_Sword, while `name` is the text logged
// and shown in the floating tip.
struct Item {
  const char* icon;
  const char* name;
};
constexpr Item kItems[] = {{"Sword", "剑 · Sword"},     {"Shuriken", "手里剑 · Shuriken"},
                           {"Potion", "药水 · Potion"}, {"Mana", "法力 · Mana"},
                           {"Gem", "宝石 · Gem"},       {"Scroll", "卷轴 · Scroll"},
                           {"Shield", "盾 · Shield"},   {"Bomb", "炸弹 · Bomb"},
                           {"Key", "钥匙 · Key"},       {"Coin", "金币 · Coin"}};

void Say(const std::string& what) { eng::Log("UiDemo: " + what); }

// The look a button shows now, read from its image and label against what init captured.
std::string LookOf(const ButtonPro& b) {
  const eng::UiImage* image = b.mainImage.Get();
  const eng::UiLabel* text = b.mainText.Get();
  // A missing image or label counts as normal, so a button with neither never leaves this look.
  const bool normal = (!image || (image->sprite() == b.normal && image->color() == b.iconNormalColor)) &&
                      (!text || text->color() == b.textNormalColor);
  if (normal) return "normal";
  // Told apart by the sprite alone: a button without a disabled sprite reads as pressed whenever
  // it is not normal.
  if (image && b.disabled && image->sprite() == b.disabled) return "disabled";
  return "pressed";
}

// Smooth edges when the canvas scales the sprites; the demo's sprites are its own.
void SmoothSprite(const std::shared_ptr<eng::Sprite>& sprite) {
  if (sprite && sprite->texture) sprite->texture->filter = eng::TextureFilter::Bilinear;
}

}  // namespace

void UiDemo::OnCreate() {
  FillGrid();
  for (eng::UiImage* image : sceneObject()->GetAllInChildren<eng::UiImage>(true)) SmoothSprite(image->sprite());
  for (ButtonPro* button : sceneObject()->GetAllInChildren<ButtonPro>(true)) {
    SmoothSprite(button->press);
    SmoothSprite(button->disabled);
    Watch(button);
  }
  WireButton("ButtonsBar/OkButton", "BarsPanel");
  WireButton("ButtonsBar/CancelButton", "TextPanel");
  WireButton("ButtonsBar/ShopButton", "");
}

void UiDemo::Watch(ButtonPro* button) {
  // The present look is the starting point, so only later changes are logged.
  watched_.push_back({button, LookOf(*button)});
  const std::string name = button->sceneObject()->name;
  // The name is copied into the handler, which then needs neither the button nor this component.
  // Cells already carry their Cell_NN names here, as FillGrid has run.
  button->onRClick = [name] { Say("right click " + name); };
}

void UiDemo::FillGrid() {
  eng::Transform* content = transform().Find("GridPanel/ScrollView/Content");
  eng::Transform* model = content ? content->Find("Cell") : nullptr;
  if (!model) {
    eng::LogError("UiDemo: no GridPanel/ScrollView/Content/Cell to fill the bag with");
    return;
  }
  // At least 1, because the authored cell always serves as the first; a count of 500 is cut to
  // 200.
  const int count = std::clamp(cellCount, 1, 200);
  for (int i = 0; i < count; ++i) {
    // Index 0 is the model itself and the others are clones of it. The model is already renamed
    // and wired when it is cloned, so each clone gets its own name, icon and click handler below.
    eng::SceneObject* cell =
        i == 0 ? model->sceneObject() : eng::Templates::Clone(*model->sceneObject(), content->sceneObject());
    if (!cell) break;
    cell->name = fmt::format("Cell_{:02}", i + 1);
    // The ten items repeat along the grid: index 12 takes item 2, the Potion.
    const Item& item = kItems[static_cast<std::size_t>(i) % std::size(kItems)];
    if (eng::Transform* icon = cell->transform.Find("Icon"))
      if (auto* image = icon->sceneObject()->Get<eng::UiImage>())
        image->SetSprite(std::string("Image/UiDemo/Icon_") + item.icon);
    if (auto* button = cell->Get<ButtonPro>()) WireCell(button, item.name);
  }
  auto* grid = content->sceneObject()->Get<eng::UiGrid>();
  auto* rect = content->sceneObject()->Get<eng::UiRect>();
  if (!grid || !rect) return;
  // Tall enough for every row: the last row needs no spacing below it.
  const int columns = grid->ColumnsFor(rect->width());
  // Rounds up: 40 cells in 6 columns give (40 + 5) / 6 = 7 rows, the last one holding 4.
  const int rows = (count + columns - 1) / columns;
  Sundries::SetGroupHeight(grid, rows, -grid->spacing.y);
}

void UiDemo::WireCell(ButtonPro* button, const std::string& item) {
  eng::Ref<ButtonPro> self(button);
  eng::Ref<UiDemo> demo(this);
  button->onClick = [item, self, demo] {
    UiDemo* d = demo.Get();
    ButtonPro* b = self.Get();
    if (!d || !b) return;
    Say("click " + b->sceneObject()->name + " (" + item + ")");
    // The old selection is cleared before the new one is set, so clicking the selected cell again
    // still leaves it selected.
    if (eng::SceneObject* old = d->selected_.Get())
      if (auto* oldButton = old->Get<ButtonPro>()) oldButton->SetSelect(false);
    b->SetSelect(true);
    d->selected_ = b->sceneObject();
    d->ShowFloatTip(item);
  };
}

void UiDemo::WireButton(const std::string& path, const std::string& panelPath) {
  eng::Transform* t = transform().Find(path);
  ButtonPro* button = t ? t->sceneObject()->Get<ButtonPro>() : nullptr;
  if (!button) {
    eng::LogError("UiDemo: no button " + path);
    return;
  }
  eng::Transform* target = panelPath.empty() ? nullptr : transform().Find(panelPath);
  // An empty or unknown panel path leaves this ref empty; the click is then logged and no
  // animation plays.
  eng::Ref<eng::SceneObject> panel(target ? target->sceneObject() : nullptr);
  const std::string name = button->sceneObject()->name;
  button->onClick = [name, panel, panelPath] {
    Say("click " + name);
    eng::SceneObject* p = panel.Get();
    if (!p) return;
    // The paragraph hides and, from the hide's end action, shows again; the bars just show again.
    std::function<void()> show = [panel, panelPath] {
      if (eng::SceneObject* again = panel.Get())
        UIAnimeManager::Play("Window_Show", again, [panelPath] { Say(panelPath + " shown again"); });
    };
    if (panelPath == "TextPanel")
      UIAnimeManager::Play("Window_Hide", p, show);
    else
      show();
  };
}

void UiDemo::FitTextPanel() {
  eng::Transform* panel = transform().Find("TextPanel");
  eng::Transform* body = panel ? panel->Find("Body") : nullptr;
  auto* label = body ? body->sceneObject()->Get<eng::UiLabel>() : nullptr;
  if (!label) return;
  // Header 52 above the text, 20 below it.
  const float height = std::ceil(label->preferredHeight());
  Sundries::SetRectTransformSize(body, {body->sceneObject()->Get<eng::UiRect>()->width(), height});
  // A text 100.2 high is rounded up to 101, which makes the panel 52 + 101 + 20 = 173 high.
  Sundries::SetRectTransformSize(panel, {panel->sceneObject()->Get<eng::UiRect>()->width(), 52 + height + 20});
}

void UiDemo::ShowFloatTip(const std::string& text) {
  eng::Transform* model = transform().Find("FloatTip");
  if (!model) return;
  // Each call animates its own clone and leaves the model alone, so tips from quick clicks can be
  // on screen together.
  eng::SceneObject* tip = eng::Templates::Clone(*model->sceneObject(), sceneObject());
  if (!tip) return;
  // Switched on here, so the model itself can stay inactive in the scene.
  tip->SetActive(true);
  if (eng::Transform* label = tip->transform.Find("Text"))
    if (auto* l = label->sceneObject()->Get<eng::UiLabel>()) l->SetText(text);
  eng::Ref<eng::SceneObject> ref(tip);
  // The end action owns the clean-up of the clone. The ref covers a tip destroyed earlier; the
  // closing line is logged either way.
  UIAnimeManager::Play("FloatIn", tip, [ref] {
    if (eng::SceneObject* t = ref.Get()) eng::DestroyNow(t);
    Say("float tip ended");
  });
}

void UiDemo::OnFirstFrame() {
  // Fitted before Window_Show starts, so the animation begins on a panel that already has its
  // final height.
  FitTextPanel();
  for (const char* panel : {"TextPanel", "BarsPanel", "GridPanel"})
    if (eng::Transform* t = transform().Find(panel)) UIAnimeManager::Play("Window_Show", t->sceneObject());
  Say("ready");
}

void UiDemo::ToggleLists() {
  eng::Transform* panel = transform().Find("ListsPanel");
  if (!panel) {
    eng::LogError("UiDemo: no ListsPanel to show");
    return;
  }
  const bool show = !panel->sceneObject()->IsActiveSelf();
  panel->sceneObject()->SetActive(show);
  Say(show ? "lists shown" : "lists hidden");
  if (!show || listsBuilt_) return;
  // Set on the first show, so later presses of Tab only switch the panel and do not initialise the
  // lists again.
  listsBuilt_ = true;
  // Built once shown, when their views have their sizes; a cell shows its data index.
  for (LoopListView* list : panel->sceneObject()->GetAllInChildren<LoopListView>(true))
    list->InitListView(kListItems, [](LoopListViewItem* cell, int index) {
      // A virtualised list reuses its cells, so the text is set from the index on every call.
      UIProcessing::SetText(cell->sceneObject(), "Text", std::to_string(index));
    });
}

void UiDemo::OnLateFrame() {
  if (eng::Keys::IsDown(eng::KeyCode::Tab)) ToggleLists();
  for (Watched& w : watched_) {
    const ButtonPro* b = w.button.Get();
    if (!b) continue;
    // Looks are sampled once per late frame, so a change undone before the next sample leaves no
    // line in the log.
    std::string look = LookOf(*b);
    if (look == w.look) continue;
    Say(b->sceneObject()->name + " shows its " + look + " look");
    w.look = std::move(look);
  }
}

// Keeps the starting position that OnEndDrag reports beside the final one.
void UiDemoScrollLog::OnBeginDrag(const eng::PointerEvent&) {
  auto* scroll = sceneObject()->Get<eng::UiScroll>();
  if (eng::UiRect* content = scroll ? scroll->content.Get() : nullptr) from_ = content->anchoredPosition();
}

void UiDemoScrollLog::OnEndDrag(const eng::PointerEvent&) {
  auto* scroll = sceneObject()->Get<eng::UiScroll>();
  eng::UiRect* content = scroll ? scroll->content.Get() : nullptr;
  if (!content) return;
  // Read at release, so movement of the content after that is not part of the logged distance.
  const eng::Vec2 to = content->anchoredPosition();
  Say(fmt::format("drag moved the bag from y={:.0f} to y={:.0f}", from_.y, to.y));
}
