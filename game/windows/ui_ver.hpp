#pragma once
#include "engine/core/component.hpp"
#include "game/framework/system_save.hpp"

/// The version label of the title: "Ver." and the label's version number. The number written
/// into slot summaries is another one, `verNum`.
class UI_Ver : public eng::Component {
 public:
  /// The version every slot summary records when the slot is saved.
  static constexpr float verNum = SystemSave::kVerNum;
  /// The version the label shows.
  static constexpr float labelNum = 0.41f;

  void OnCreate() override;
};
