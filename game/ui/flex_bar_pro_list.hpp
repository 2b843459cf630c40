#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {
class SceneObject;
}
class FlexBarPro;

/// An accordion: the active child sections (FlexBarPro) stacked top-down and linked in child
/// order; in solo mode at most one stays open. Reports a section's change by its index among the
/// active sections.
class FlexBarProList : public eng::Component {
 public:
  /// x: horizontal step of every section; y: gap below each section.
  eng::Vec2 spacing;
  bool isSolo = true;
  /// Copied under the list when initByCount asks for more sections than there are children.
  eng::Ref<eng::SceneObject> barTemplate;
  std::function<void(int, bool)> valueChange;
  /// Section to open on the next initByCount; -1 keeps each section's state.
  int openPage = -1;
  eng::Ref<FlexBarPro> lastOn;
  std::vector<eng::Ref<FlexBarPro>> flexBarProList;

  /// Takes the active child sections in order, links them and lays them out.
  void init();
  /// Shows `count` sections (copying the template as needed; later children are hidden), opens
  /// `openPage` (-1: none forced) and lays them out.
  void initByCount(int count, int openPage);
  void UpdateDataList();
  /// Solo mode: the section that just opened closes the one open before.
  void ChangeShow(FlexBarPro& section);

  void OnCreate() override { init(); }
};
