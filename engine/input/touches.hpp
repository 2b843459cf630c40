#pragma once
#include <optional>
#include <span>

#include "engine/core/math.hpp"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. `fingerId` stays the same from the finger's first frame to its
/// last; a freed id may be given to a later finger.
struct Touch {
  int fingerId = -1;
  Vec2 position;  ///< screen pixels, origin top left, y down
  TouchPhase phase = TouchPhase::Began;
};

/// The fingers on the screen this frame, in the order they touched down. On a desktop the mouse
/// acts as one finger while its left button is held. A finger that lifted stays listed, with
/// phase Ended, for the frame it lifted in. Updated in the Input phase. Main thread only.
class Touches {
 public:
  static int Count();
  /// The touches of this frame; valid until the next Input phase.
  static std::span<const Touch> All();
  /// The touch at `index` (0 to Count() - 1); nullopt outside that range.
  static std::optional<Touch> Get(int index);
  /// The touch of finger `fingerId`; nullopt when it is not on the screen.
  static std::optional<Touch> Find(int fingerId);

  /// For backends: a finger touched down. An id still listed is restarted in place.
  static void Begin(int fingerId, Vec2 pixels);
  /// For backends: a finger moved; an unknown finger is ignored.
  static void Move(int fingerId, Vec2 pixels);
  /// For backends: a finger lifted (or the system cancelled it); an unknown finger is ignored.
  static void End(int fingerId, Vec2 pixels, bool canceled = false);
  /// Start of the Input phase: drops last frame's lifted fingers, the rest become Stationary.
  static void BeginFrame();
  static void Clear();
};

}  // namespace eng
