#pragma once

/// Needle traps share one hit cooldown: after a hit no trap hits while it is above 0.
class Traps_Needling {
 public:
  static inline float hitCdTime = 0;  // seconds
};
