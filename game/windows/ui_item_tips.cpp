#include "game/windows/ui_item_tips.hpp"

void UI_ItemTips::Show(const std::shared_ptr<TreasuresData>&, int, bool, eng::SceneObject*, eng::Vec3,
                       std::function<void(UIHelper::ShowData&)>) {}

float UI_ItemTips::Show(const std::shared_ptr<TreasuresData>&, bool, bool, bool, bool, bool) { return 0; }

void UI_ItemTips::Hide() {}

bool UI_ItemTips::isActive() const { return false; }
