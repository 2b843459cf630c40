/*
 * Shows "Ver." followed by labelNum on its object when created.
 */
#include "game/windows/ui_ver.hpp"

#include "game/config/number_text.hpp"
#include "game/framework/ui_processing.hpp"

void UI_Ver::OnCreate() { UIProcessing::SetText(sceneObject(), "Ver." + FloatText(labelNum)); }
