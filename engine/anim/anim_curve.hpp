#pragma once
#include <vector>

#include "engine/assets/type_registry.hpp"

namespace eng {

/// One key of a curve: a value at a time, with the slopes arriving at and leaving the key.
/// An infinite tangent makes the segment beside it a step (it holds the earlier value).
struct AnimKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const AnimKey&) const = default;
};

/// A keyframed curve evaluated as cubic Hermite segments between sorted keys; outside the keys
/// it holds the first or last value. Content mostly evaluates it on [0, 1].
class AnimCurve {
 public:
  AnimCurve() = default;
  /// Keys are sorted by time; keys with a non-finite time are dropped.
  explicit AnimCurve(const std::vector<AnimKey>& keys);

  /// (0, v) to (1, v): the default of step-timing curves.
  static AnimCurve Constant(float value);
  /// A straight line through (t0, v0) and (t1, v1).
  static AnimCurve Linear(float t0, float v0, float t1, float v1);
  /// (t0, v0) to (t1, v1) with flat tangents: the default of UI animation curves.
  static AnimCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// The value at `t`. A NaN `t` gives the value at 0 (0 / 0 reaches here when a length is 0);
  /// a curve without keys gives 0.
  float Evaluate(float t) const;

  const std::vector<AnimKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  /// Time of the last key; 0 without keys.
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  bool operator==(const AnimCurve&) const = default;

 private:
  std::vector<AnimKey> keys_;
};

/// Reads a curve from JSON: an array of keys, each [time, value], [time, value, in, out] or
/// {"time", "value", "inTangent", "outTangent"}. Tangents may be the string "step" (infinite).
bool ReadAnimCurve(const Json& j, AnimCurve& out);

/// Curves in templates and scenes use the same key format as clips.
template <>
struct FieldCodec<AnimCurve> {
  static bool Read(const Json& j, AnimCurve& out, FieldLoadContext&) { return ReadAnimCurve(j, out); }
};

}  // namespace eng
