/*
 * Takes the authoring components off their objects on the first frame.
 */
#include "game/devtools/tools_base.hpp"

#include "engine/core/scene_object.hpp"

void ToolsBase::OnFirstFrame() { sceneObject()->Remove(this); }

void Tools_ApplyFont::OnFirstFrame() { sceneObject()->Remove(this); }
