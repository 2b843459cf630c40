/*
 * Counts each "Say" it hears and logs the text after its label; RegisterEvents makes the method
 * callable by name.
 */
#include "engine/anim/anim_event_logger.hpp"

#include "engine/anim/event_methods.hpp"
#include "engine/core/log.hpp"

namespace eng {

void AnimEventLogger::Say(const std::string& text) {
  ++heard;
  Log(label + ": " + text);
}

void AnimEventLogger::RegisterEvents() { EventMethods::Register<AnimEventLogger>("Say", &AnimEventLogger::Say); }

}  // namespace eng
