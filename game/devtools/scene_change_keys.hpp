#pragma once
#include "engine/core/component.hpp"

/// Developer key of the test stage for scene changes: F12 starts the stage again through the
/// loading bar (a normal change to the scene shown, so it passes through "LoadingScene").
class SceneChangeKeys : public eng::Component {
 public:
  void OnFrame() override;
};
