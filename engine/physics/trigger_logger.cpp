/*
 * Turns trigger callbacks into log lines naming the other collider's scene object, or "?" when
 * that collider belongs to none.
 */
#include "engine/physics/trigger_logger.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"

namespace eng {
namespace {

std::string NameOf(const Collider& c) { return c.sceneObject() ? c.sceneObject()->name : std::string("?"); }

}  // namespace

void TriggerLogger::OnTriggerBegin(Collider& other) { Log(label + ": enter " + NameOf(other)); }

void TriggerLogger::OnTriggerEnd(Collider& other) { Log(label + ": exit " + NameOf(other)); }

}  // namespace eng
