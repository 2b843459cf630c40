#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
class UiLabel;
}  // namespace eng
class FlexBarProList;
class LoopListViewItem;
class LoopQueueView;

/// The title's notes panel beside the menu: a solo accordion of sections (version notes,
/// credits), each a queue list of wrapped rows fed from text ids. The menu's "Notes" entry
/// (accept or tap) opens and closes it; while open, left and right open the other section, and
/// dragging scrolls a section's rows. Rows are measured and added on the first open of each
/// title; the texts follow the language when a row is shown. Opening, closing, a section opening
/// and a scroll coming to rest are logged.
class UI_TitleNotes : public eng::Component {
 public:
  /// Text ids of the section titles, one per section in child order.
  std::vector<int> titleIds;
  /// Text ids of every section's rows, the sections' runs one after another...
  std::vector<int> rowIds;
  /// ...and how many of them each section takes.
  std::vector<int> rowCounts;
  /// The panel shown while open.
  eng::Ref<eng::SceneObject> panel;
  eng::Ref<FlexBarProList> sections;
  /// A label as wide as a row's, used to measure the wrapped rows.
  eng::Ref<eng::UiLabel> measure;

  /// The title's panel, or null.
  static UI_TitleNotes* InScene();
  void Toggle();
  void Show(bool on);
  bool IsOpen() const;
  /// Opens section i (the others close).
  void OpenSection(int i);
  /// The open section's index, or -1.
  int OpenIndex() const;

  void OnFrame() override;

 private:
  void Fill();
  /// Section i's queue list, or null.
  LoopQueueView* SectionView(int i) const;
  int RowCount(int i) const;
  void NoteScroll();
  bool filled_ = false;
  int trackedSection_ = -1;  // the section whose scrolling is followed
  float settledY_ = 0;       // its rows' offset at the last rest
  float lastY_ = 0;          // and last frame
};
