#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/name.hpp"

/// Counts trigger contacts of colliders whose tag is in `tags`, on a child of a character
/// ("Foot", "Body", "SubBody", "Side", "Floor"). The count never goes below zero.
class EntitySensor : public eng::Component {
 public:
  std::vector<eng::Name> tags;
  bool isOnStay = false;

  int m_ColCount() const { return count_; }
  bool isTrigger() const { return count_ > 0; }
  void init() { count_ = 0; }

  void OnEnabled() override { count_ = 0; }
  void OnDisabled() override { count_ = 0; }
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  /// Every hook counts only these tags, so pairs with other colliders need not be made.
  const std::vector<eng::Name>* TriggerTags() const override { return &tags; }

 private:
  int count_ = 0;
};
