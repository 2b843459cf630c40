#pragma once
#include "engine/anim/anim_curve.hpp"

namespace eng {

/// A particle setting that is a constant, a random pick between two constants, or a curve over
/// the emitter's cycle (0..1) times a multiplier.
class MinMaxValue {
 public:
  enum class Mode { Constant, TwoConstants, Curve };

  MinMaxValue() = default;
  MinMaxValue(float constant) : max_(constant) {}
  static MinMaxValue Between(float min, float max);
  static MinMaxValue FromCurve(AnimCurve curve, float multiplier = 1);

  Mode mode() const { return mode_; }
  /// The constant (the upper one of two constants).
  float constant() const { return max_; }
  /// Replaces the constant and keeps the mode: with two constants it is the upper one, with a
  /// curve the multiplier (so a scaled copy of a setting stays the same kind of setting).
  void SetConstant(float value);
  float constantMin() const { return min_; }
  float constantMax() const { return max_; }
  const AnimCurve& curve() const { return curve_; }

  /// No value it gives is larger than this (a curve's largest key, times the multiplier).
  float Largest() const;
  /// The value for a random pick `random` in [0, 1] at the emitter's cycle point `cycle`.
  float Evaluate(float random, float cycle) const;

 private:
  Mode mode_ = Mode::Constant;
  float min_ = 0;
  float max_ = 0;
  AnimCurve curve_;
};

/// 2, [1, 3] (two constants), or {"curve": [[0, 1], [1, 0]], "multiplier": 2}.
template <>
struct FieldCodec<MinMaxValue> {
  static bool Read(const Json& j, MinMaxValue& out, FieldLoadContext&);
};

}  // namespace eng
