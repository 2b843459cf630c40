#include "game/framework/game_input.hpp"

void GameInput::init() { ++initCount; }
void GameInput::Update() {}
void GameInput::ClearDeviceListeners() {}
