/*
 * Gives the animation tests a component that logs the events reaching it, and short builders for
 * clips and controllers. A test registers the receiver's methods, adds the component to an object
 * and plays a clip whose events name those methods, then compares the recorded calls with the
 * expected ones.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_clip.hpp"
#include "engine/anim/anim_controller.hpp"
#include "engine/anim/event_methods.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace anim_test {

/// Records every animation event it receives, with the frame it arrived on.
class Receiver : public eng::Component {
 public:
  struct Call {
    std::string what;
    int frame;
  };
  std::vector<Call> calls;
  void Ping() { calls.push_back({"Ping", eng::Clock::frameCount}); }
  void Text(const std::string& s) { calls.push_back({"Text:" + s, eng::Clock::frameCount}); }
  void Number(int v) { calls.push_back({"Number:" + std::to_string(v), eng::Clock::frameCount}); }
  // std::to_string writes a float with six decimals, so 0.5 is recorded as Amount:0.500000.
  void Amount(float v) { calls.push_back({"Amount:" + std::to_string(v), eng::Clock::frameCount}); }
  void Target(eng::SceneObject& o) { calls.push_back({"Target:" + o.name, eng::Clock::frameCount}); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.what);
    return out;
  }
  // The names given here are what a clip's JSON puts under "function"; the method's parameter type
  // decides which argument of the event it receives.
  static void RegisterMethods() {
    eng::EventMethods::Register<Receiver>("Ping", &Receiver::Ping);
    eng::EventMethods::Register<Receiver>("Text", &Receiver::Text);
    eng::EventMethods::Register<Receiver>("Number", &Receiver::Number);
    eng::EventMethods::Register<Receiver>("Amount", &Receiver::Amount);
    eng::EventMethods::Register<Receiver>("Target", &Receiver::Target);
  }
};

inline std::shared_ptr<eng::AnimClip> Clip(const std::string& json, const std::string& name = "Anim/Test/Clip") {
  return eng::AnimClip::Parse(json, name);
}

/// A controller from (state name, clip) pairs; the first state is the default.
inline std::shared_ptr<eng::AnimController> Controller(
    const std::vector<std::pair<std::string, std::shared_ptr<eng::AnimClip>>>& states) {
  auto c = std::make_shared<eng::AnimController>();
  for (auto& [name, clip] : states) {
    eng::AnimController::State s;
    s.name = name;
    // Parameter and state share a name, so raising "Run" asks for the state "Run".
    s.parameter = name;
    s.clip = clip;
    // A state may have no clip; it then does not loop.
    s.loop = clip && clip->loop;
    c->states.push_back(s);
  }
  return c;
}

}  // namespace anim_test
