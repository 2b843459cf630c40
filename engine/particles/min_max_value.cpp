/*
 * Builds, samples and bounds a setting that is a constant, a random range or a curve, and reads it
 * from JSON. All three kinds share max_: the constant, the upper end or the curve's multiplier, as
 * the mode says. The JSON reader picks the kind from the value's shape.
 */
#include "engine/particles/min_max_value.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

MinMaxValue MinMaxValue::Between(float min, float max) {
  MinMaxValue v;
  v.mode_ = Mode::TwoConstants;
  v.min_ = min;
  v.max_ = max;
  return v;
}

MinMaxValue MinMaxValue::FromCurve(AnimCurve curve, float multiplier) {
  MinMaxValue v;
  v.mode_ = Mode::Curve;
  v.curve_ = std::move(curve);
  v.max_ = multiplier;
  return v;
}

void MinMaxValue::SetConstant(float value) { max_ = value; }

float MinMaxValue::Largest() const {
  switch (mode_) {
    case Mode::Constant: return max_;
    case Mode::TwoConstants: return std::max(min_, max_);
    case Mode::Curve: {
      // Works on magnitudes, as a negative key times a negative multiplier is positive: keys -3
      // and 1 with multiplier -2 give 6.
      float most = 0;
      for (const AnimKey& k : curve_.keys()) most = std::max(most, std::abs(k.value));
      return most * std::abs(max_);
    }
  }
  return max_;
}

float MinMaxValue::Evaluate(float random, float cycle) const {
  switch (mode_) {
    case Mode::Constant: return max_;
    // Swapped ends work too: min 3, max 1 and random 0.25 give 2.5.
    case Mode::TwoConstants: return min_ + (max_ - min_) * random;
    case Mode::Curve: return curve_.Evaluate(cycle) * max_;
  }
  return max_;
}

bool FieldCodec<MinMaxValue>::Read(const Json& j, MinMaxValue& out, FieldLoadContext&) {
  auto finite = [](const Json& v) { return v.is_number() && std::isfinite(v.get<float>()); };
  if (finite(j)) {
    out = MinMaxValue(j.get<float>());
    return true;
  }
  if (j.is_array() && j.size() == 2 && finite(j[0]) && finite(j[1])) {
    out = MinMaxValue::Between(j[0].get<float>(), j[1].get<float>());
    return true;
  }
  if (j.is_object() && j.contains("curve")) {
    // `out` is set only after everything has parsed, so a failed read leaves it unchanged.
    AnimCurve curve;
    if (!ReadAnimCurve(j["curve"], curve)) return false;
    float multiplier = 1;
    if (j.contains("multiplier")) {
      if (!finite(j["multiplier"])) return false;
      multiplier = j["multiplier"].get<float>();
    }
    out = MinMaxValue::FromCurve(std::move(curve), multiplier);
    return true;
  }
  return false;
}

}  // namespace eng
