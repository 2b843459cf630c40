#pragma once
#include <optional>
#include <vector>

/// The treasure system's one weighted draw: attribute, dash-effect and hit-action rolls and the
/// rank of drops. Candidates are sorted by id, highest first, once; each pick walks them with
/// a draw from the remaining weight, takes the first whose running total covers the draw and
/// removes it, so later picks share out the rest. Every draw comes from eng::Random.
class WeightedPick {
 public:
  WeightedPick(std::vector<int> ids, std::vector<float> weights);
  /// One pick. A candidate whose id is `never` is walked past as if its draw had missed; the
  /// walk may then reach the end without a result (nothing is removed).
  std::optional<int> Pick(std::optional<int> never = std::nullopt);
  bool empty() const { return ids_.empty(); }
  const std::vector<int>& ids() const { return ids_; }
  const std::vector<float>& weights() const { return weights_; }

 private:
  std::vector<int> ids_;
  std::vector<float> weights_;
  float sum_ = 0;
};
