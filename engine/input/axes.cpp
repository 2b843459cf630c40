/*
 * Holds axis values by name in one map that Set fills, Get reads and Clear empties.
 */
#include "engine/input/axes.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace eng {
namespace {

std::map<std::string, float, std::less<>>& S() {
  static std::map<std::string, float, std::less<>> axes;
  return axes;
}

}  // namespace

float Axes::Get(std::string_view name) {
  auto it = S().find(name);
  return it == S().end() ? 0.0f : it->second;
}

void Axes::Set(std::string_view name, float value) {
  // Must precede the clamp: every ordered comparison with NaN is false, so std::clamp would let it
  // through.
  if (std::isnan(value)) value = 0;
  value = std::clamp(value, -1.0f, 1.0f);
  auto it = S().find(name);
  if (it != S().end())
    it->second = value;
  else
    S().emplace(std::string(name), value);
}

void Axes::Clear() { S().clear(); }

}  // namespace eng
