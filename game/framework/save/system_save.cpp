/*
 * Only counts the requests for the global save; nothing is read.
 */
#include "game/framework/save/system_save.hpp"

void SystemSave::LoadSystem() { ++loadCount; }
