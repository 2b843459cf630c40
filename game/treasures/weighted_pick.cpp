/*
 * Draws ids by weight without putting them back: the constructor pairs and sorts the lists, and
 * each successful Pick shrinks both lists and sum_ together.
 */
#include "game/treasures/weighted_pick.hpp"

#include <utility>

#include "engine/core/random.hpp"
#include "game/framework/my_mathf.hpp"

WeightedPick::WeightedPick(std::vector<int> ids, std::vector<float> weights)
    : ids_(std::move(ids)), weights_(std::move(weights)) {
  // A missing weight counts as 0 and surplus weights are dropped.
  weights_.resize(ids_.size(), 0.0f);
  MyMathf::ShellSortCorrect(ids_, weights_, true);
  for (float w : weights_) sum_ += w;
}

std::optional<int> WeightedPick::Pick(std::optional<int> never) {
  float total = 0;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    // A fresh draw over what is left keeps the odds proportional: with weights 1, 1, 2 the first
    // wins 1/4, the second 3/4 × 1/3 = 1/4, the last the remaining 1/2.
    const float r = eng::Random::Range(total, sum_);
    total += weights_[i];
    if (r > total || ids_[i] == never) continue;
    const int id = ids_[i];
    sum_ -= weights_[i];
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    weights_.erase(weights_.begin() + static_cast<std::ptrdiff_t>(i));
    return id;
  }
  return std::nullopt;
}
