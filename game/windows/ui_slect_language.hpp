#pragma once
#include "engine/core/component.hpp"

/// The first scene's page ("SelectLanguage"). The language choice itself is not built yet: when it
/// starts, a global save whose selected slot index is -1 (the one case the page is for) gets
/// slot 0 (logged), and the scene changes at once, in the fast mode, to the title "Login".
class UI_SlectLanguage : public eng::Component {
 public:
  /// Runs after the scene's game manager has read the global save.
  void OnFirstFrame() override;
};
