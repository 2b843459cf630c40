#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

/// The scene's parallax background: its first children (one per `moveSpdX` entry) follow the
/// camera at reduced speeds. A child named "BG3_SEF" always stays at height 0.
class SCA_BGMove : public eng::Component {
 public:
  /// The parallax background of the loaded scenes, or null.
  static SCA_BGMove* instance();

  /// Parallax factor per layer; also the number of layers moved.
  std::vector<float> moveSpdX{0.05f, 0.07f, 0.1f};
  /// The camera position that belongs to the layers' start positions.
  eng::Vec3 starCameratPos;
  /// Vertical share of the parallax factor.
  float yRate = 0.5f;
  /// World positions of the children when recorded.
  std::vector<eng::Vec3> startPos;
  bool isInit = false;

  /// Records the start position of each child.
  void initPos();
  /// Moves the layers for the camera at `pos`; nothing until the start positions are recorded.
  void UpPos(eng::Vec3 pos);

 private:
  bool fewLayersLogged_ = false;
};
