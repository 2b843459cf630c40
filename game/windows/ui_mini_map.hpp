#pragma once
#include "engine/core/component.hpp"

/// The corner map of a battle stage, and the view inside the map window. Stand-in until the
/// maps are built: no scene has one.
class UI_MiniMap : public eng::Component {
 public:
  /// The corner map of the loaded scenes, or null.
  static UI_MiniMap* instance();
  /// Redraws the icons of the pickups and chests lying in the stage.
  void UpIcon();
};
