#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
}

// Author tools kept for their fields: nothing in the game runs them.

/// A frame-rate display's settings.
class ShowFPS_OnGUI : public eng::Component {
 public:
  float fpsMeasuringDelta = 2;
  float timePassed = 0;
  int m_FrameCount = 0;
  float m_FPS = 0;
};

/// The level map a room was authored for.
class Tool_LevelMap : public eng::Component {
 public:
  std::string createLevelType;
};

class Tool_SetChildOrder : public eng::Component {
 public:
  float a = 0;
  float b = 0;
};

class Tools_Particle : public eng::Component {
 public:
  float size = 1;
  float timeZoom = 1;
};

class Tools_Screenshot : public eng::Component {
 public:
  int num = -1;
};

class Tools_Terrain : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> target;
  eng::Ref<eng::SceneObject> obstacle;
};
