#pragma once
#include <functional>
#include <vector>

namespace eng {

/// Delivers the platform's events (window, keys, touches) once a frame, before anything else.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void Pump() = 0;
  virtual bool QuitRequested() const = 0;
};

/// No window: nothing arrives; quitting is up to the frame limit.
class NullEventPump : public EventPump {
 public:
  void Pump() override {}
  bool QuitRequested() const override { return quit; }
  bool quit = false;
};

}  // namespace eng
