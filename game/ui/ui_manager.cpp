#include "game/ui/ui_manager.hpp"

#include "engine/core/log.hpp"

void UIManager::init() { ++initCount; }
void UIManager::Clear() { windowCount = 0; }
void UIManager::Update() {}
void UIManager::FloatTips(const std::string& msg) { eng::Log(msg); }
