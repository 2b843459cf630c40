#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/pointer_event.hpp"

class ButtonPro;

/// Demo scene "UiDemo": nested canvases drawn by their orders, a Chinese and English rich-text
/// paragraph fitted into its panel, bars at several fill amounts and a radial one, a scrolling
/// grid of icon buttons, and buttons that change look when pressed. It logs every click and
/// every change of a button's look ("UiDemo: ..."), so scripted runs can check them. Tab shows a
/// page of four virtualised lists of 1,000 items, one per fill direction.
class UiDemo : public eng::Component {
 public:
  /// Cells in the bag grid, cloned from its first cell.
  int cellCount = 40;
  /// Items in each list of the lists page.
  static constexpr int kListItems = 1000;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  struct Watched {
    eng::Ref<ButtonPro> button;
    std::string look;
  };
  void FillGrid();
  /// Logs the button's right clicks and changes of its look.
  void Watch(ButtonPro* button);
  void WireCell(ButtonPro* button, const std::string& item);
  /// A button at `path` that logs its clicks and replays the show animation of `panelPath`.
  void WireButton(const std::string& path, const std::string& panelPath);
  void FitTextPanel();
  /// Tab: shows or hides the page of four virtualised lists, one per fill direction, built the
  /// first time it shows.
  void ToggleLists();
  /// A floating tip rising from the screen centre, as the game's window manager shows them.
  void ShowFloatTip(const std::string& text);

  std::vector<Watched> watched_;
  eng::Ref<eng::SceneObject> selected_;
  bool listsBuilt_ = false;
};

/// On the bag's scroll view: logs where each drag took the content.
class UiDemoScrollLog : public eng::Component, public eng::UiPointerListener {
 public:
  std::uint32_t ListenedPointerEvents() const override { return eng::kDragEvents; }
  void OnBeginDrag(const eng::PointerEvent& e) override;
  void OnEndDrag(const eng::PointerEvent& e) override;

 private:
  eng::Vec2 from_;
};
