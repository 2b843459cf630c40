#pragma once
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

/// The scene's parallax background. Thin until scene actors are built: start positions are not
/// kept, the calls are counted.
class SCA_BGMove : public eng::Component {
 public:
  /// The parallax background of the loaded scenes, or null.
  static SCA_BGMove* instance() { return eng::Scene::FindFirst<SCA_BGMove>(); }
  /// Records the start position of each layer.
  void initPos() { ++initPosCount; }
  static inline int initPosCount = 0;
};
