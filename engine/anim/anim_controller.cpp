/*
 * Turns JSON text into the list of states of an animation state machine. Parse checks each entry
 * against the states already accepted, using FindState for its name and StateForParameter for its
 * parameter, so both stay unique and the first user wins. Clips are loaded through Assets along
 * the way. The default state is resolved after the list is complete, because its index counts the
 * kept states and not the entries in the file.
 */
#include "engine/anim/anim_controller.hpp"

#include <cmath>

#include "engine/assets/assets.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/core/log.hpp"

namespace eng {

// The pointer points into `states`, so adding a state may invalidate it. Null when no name
// matches.
const AnimController::State* AnimController::FindState(std::string_view stateName) const {
  for (const State& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

int AnimController::StateForParameter(const Name& parameter) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].parameter == parameter) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimController> AnimController::Parse(std::string_view text, std::string_view path) {
  std::string file(path);
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("states") || !j["states"].is_array()) {
    LogError(file + ": broken state machine JSON (needs a \"states\" array)");
    return nullptr;
  }
  auto controller = std::make_shared<AnimController>();
  controller->name = ResourceName(path);
  const Json& list = j["states"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    // `i` counts entries in the file, so messages still point at the right entry after others were
    // skipped.
    std::string at = file + ": state " + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
      LogError(at + " needs a \"name\"");
      continue;
    }
    State state;
    state.name = s["name"].get<std::string>();
    state.parameter = state.name;
    if (controller->FindState(state.name)) {
      LogError(at + ": a second state named \"" + state.name + "\"");
      continue;
    }
    if (s.contains("parameter")) {
      if (s["parameter"].is_string() && !s["parameter"].get<std::string>().empty())
        state.parameter = s["parameter"].get<std::string>();
      else
        LogError(at + ": \"parameter\" must be a name");
    }
    // Tested once the parameter is final, as an explicit one can collide with a name: if state "A"
    // uses parameter "B", a later state "B" without its own parameter is dropped.
    if (controller->StateForParameter(state.parameter) >= 0) {
      LogError(at + ": parameter \"" + state.parameter.str() + "\" already picks another state");
      continue;
    }
    if (s.contains("clip")) {
      if (s["clip"].is_string()) {
        std::string clipPath = s["clip"].get<std::string>();
        state.clip = Assets::Load<AnimClip>(clipPath);
        // A missing clip does not drop the state; it stays, with a null clip, and can still be
        // picked.
        if (!state.clip) LogError(at + ": missing clip \"" + clipPath + "\"");
      } else {
        LogError(at + ": \"clip\" must be a resource path");
      }
    }
    // Takes the clip's looping first, or false without a clip, so a valid "loop" below can replace
    // it and a broken one leaves it alone.
    state.loop = state.clip && state.clip->loop;
    if (s.contains("loop")) {
      if (s["loop"].is_boolean())
        state.loop = s["loop"].get<bool>();
      else
        LogError(at + ": \"loop\" must be true or false");
    }
    if (s.contains("speed")) {
      // 0 is allowed; a negative or non-finite speed is logged and the state keeps 1.
      if (s["speed"].is_number() && std::isfinite(s["speed"].get<float>()) && s["speed"].get<float>() >= 0)
        state.speed = s["speed"].get<float>();
      else
        LogError(at + ": \"speed\" must be a number, 0 or more");
    }
    if (s.contains("restartOnRaise")) {
      if (s["restartOnRaise"].is_boolean())
        state.restartOnRaise = s["restartOnRaise"].get<bool>();
      else
        LogError(at + ": \"restartOnRaise\" must be true or false");
    }
    controller->states.push_back(std::move(state));
  }
  // defaultState starts at 0, so a controller must have at least one state for that index to be
  // valid.
  if (controller->states.empty()) {
    LogError(file + ": state machine without states");
    return nullptr;
  }
  if (j.contains("defaultState")) {
    const Json& d = j["defaultState"];
    const State* found = d.is_string() ? controller->FindState(d.get<std::string>()) : nullptr;
    // Pointer distance gives the index. If the second of three entries was dropped, naming the
    // third gives 1, not 2.
    if (found)
      controller->defaultState = static_cast<int>(found - controller->states.data());
    else
      LogError(file + ": \"defaultState\" names no state; the first state is the default");
  }
  return controller;
}

void RegisterAnimControllerAssetType() {
  Assets::RegisterType(typeid(AnimController),
                       {{".json"}, [](const std::filesystem::path& file, std::string_view path) {
                          auto bytes = ReadFileBytes(file);
                          if (!bytes) return std::shared_ptr<void>();
                          std::string text(bytes->begin(), bytes->end());
                          return std::static_pointer_cast<void>(AnimController::Parse(text, path));
                        }});
}

}  // namespace eng
