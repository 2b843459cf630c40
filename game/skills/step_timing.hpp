#pragma once
#include <algorithm>

/// Progress of a timed step: `now` / `need` clamped to [0, 1]; a need of 0 or less counts as
/// done, so a zero duration finishes at once instead of dividing by zero.
inline float StepProgress(float now, float need) {
  if (!(need > 0)) return 1.0f;
  return std::clamp(now / need, 0.0f, 1.0f);
}
