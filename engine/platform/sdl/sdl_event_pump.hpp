#pragma once
#include <functional>
#include <vector>

#include "engine/platform/event_pump.hpp"

union SDL_Event;

namespace eng {

/// Polls SDL's event queue; listeners (the SDL input backend) see every event.
class SdlEventPump : public EventPump {
 public:
  using Listener = std::function<void(const SDL_Event&)>;
  void Pump() override;
  bool QuitRequested() const override { return quit_; }
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }

 private:
  bool quit_ = false;
  std::vector<Listener> listeners_;
};

}  // namespace eng
