#include "engine/audio/sound_listener.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/handle.hpp"

namespace eng {
namespace {

// Live listeners in the order they went live; dead handles are pruned on read.
std::vector<Ref<SoundListener>>& Listeners() {
  static std::vector<Ref<SoundListener>> list;
  return list;
}

}  // namespace

SoundListener* SoundListener::Current() {
  auto& list = Listeners();
  std::erase_if(list, [](const Ref<SoundListener>& r) { return !r.IsAlive(); });
  return list.empty() ? nullptr : list.front().Get();
}

void SoundListener::OnEnabled() { Listeners().emplace_back(this); }

void SoundListener::OnDisabled() {
  std::erase_if(Listeners(), [this](const Ref<SoundListener>& r) { return !r.IsAlive() || r.Get() == this; });
}

}  // namespace eng
