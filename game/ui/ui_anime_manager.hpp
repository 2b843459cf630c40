#pragma once

/// Data-driven UI animation arrays, advanced once a frame with the scaled frame time.
class UIAnimeManager {
 public:
  static void Update(float delta);
};
