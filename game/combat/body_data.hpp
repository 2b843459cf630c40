#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

/// Body-part anchors of a character model, found by child name.
class BodyData {
 public:
  eng::Ref<eng::SceneObject> head, RHand, foot, body, wp;
  /// Walks the descendants of `root`; anchors not found become `root`.
  void init(eng::SceneObject* root);
};
