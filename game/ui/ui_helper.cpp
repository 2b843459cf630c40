#include "game/ui/ui_helper.hpp"

namespace UIHelper {
void FollowSceneTarget::Update() {}
void Shake::Update() {}
void Manager::Clear() {}
}  // namespace UIHelper
