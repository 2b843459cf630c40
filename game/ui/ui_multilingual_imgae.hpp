#pragma once
#include <memory>

#include "engine/core/component.hpp"

namespace eng {
struct Sprite;
}

/// An image that shows one of two sprites by language: each time it is enabled, its own
/// UiImage takes `cn` in Chinese and `en` in any other language, at the sprite's native size.
class UI_MultilingualImgae : public eng::Component {
 public:
  std::shared_ptr<eng::Sprite> cn;
  std::shared_ptr<eng::Sprite> en;

  void OnEnabled() override;
};
