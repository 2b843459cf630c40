#include "game/framework/audio_manager.hpp"

void AudioManager::EnsureInstance() {}
void AudioManager::DefaultBGM() {}
