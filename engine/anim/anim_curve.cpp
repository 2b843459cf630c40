/*
 * Stores curve keys in time order, evaluates the curve between them and reads it from JSON. The
 * constructor does the sorting that Evaluate's binary search needs, and the factories and
 * ReadAnimCurve all build through it. An infinite tangent, written "step" in JSON, marks a segment
 * that holds its earlier value.
 */
#include "engine/anim/anim_curve.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

AnimCurve::AnimCurve(const std::vector<AnimKey>& keys) {
  // A NaN time would break the ordering that the sort depends on.
  for (const AnimKey& k : keys)
    if (std::isfinite(k.time)) keys_.push_back(k);
  std::stable_sort(keys_.begin(), keys_.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
}

AnimCurve AnimCurve::Constant(float value) { return AnimCurve({{0, value, 0, 0}, {1, value, 0, 0}}); }

AnimCurve AnimCurve::Linear(float t0, float v0, float t1, float v1) {
  // With both tangents equal to this slope the cubic becomes a straight line. Equal times use 0 to
  // avoid dividing by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimCurve AnimCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  // NaN fails every comparison below, so the search would return end() and reading `b` would run
  // past the keys.
  if (std::isnan(t)) t = 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // First key strictly after t; the segment is [i - 1, i].
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  const AnimKey& a = *(it - 1);
  const AnimKey& b = *it;
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // One infinite tangent on either side is enough. It must not reach the sum below, where 0 times
  // infinity gives NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the factor dt. With flat keys (0, 0) and (1, 10),
  // t = 0.25 gives h01 = 0.15625 and a value of 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {

bool ReadNumberOrStep(const Json& j, float& out) {
  if (j.is_number()) {
    out = j.get<float>();
    return true;
  }
  if (j.is_string() && j.get<std::string>() == "step") {
    out = std::numeric_limits<float>::infinity();
    return true;
  }
  return false;
}

bool ReadKey(const Json& j, AnimKey& key) {
  if (j.is_array()) {
    // Two numbers leave both tangents at 0, meaning flat; three are refused, as tangents come in
    // pairs.
    if (j.size() != 2 && j.size() != 4) return false;
    if (!j[0].is_number() || !j[1].is_number()) return false;
    key.time = j[0].get<float>();
    key.value = j[1].get<float>();
    if (j.size() == 4) return ReadNumberOrStep(j[2], key.inTangent) && ReadNumberOrStep(j[3], key.outTangent);
    return true;
  }
  if (!j.is_object() || !j.contains("time") || !j.contains("value")) return false;
  if (!j["time"].is_number() || !j["value"].is_number()) return false;
  key.time = j["time"].get<float>();
  key.value = j["value"].get<float>();
  if (j.contains("inTangent") && !ReadNumberOrStep(j["inTangent"], key.inTangent)) return false;
  if (j.contains("outTangent") && !ReadNumberOrStep(j["outTangent"], key.outTangent)) return false;
  return true;
}

}  // namespace

bool ReadAnimCurve(const Json& j, AnimCurve& out) {
  if (!j.is_array()) return false;
  std::vector<AnimKey> keys;
  keys.reserve(j.size());
  for (const Json& k : j) {
    AnimKey key;
    if (!ReadKey(k, key) || !std::isfinite(key.time) || !std::isfinite(key.value)) return false;
    keys.push_back(key);
  }
  // Assigned after all keys were read, so a failure leaves `out` as it was. An empty array
  // succeeds and gives a curve without keys.
  out = AnimCurve(keys);
  return true;
}

}  // namespace eng
