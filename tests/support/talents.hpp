#pragma once
#include <map>

namespace testing_support {

/// Buys talents for a test: each id gets level 1 in the live slot, and a talent table put before
/// the content holds one row per id whose level-1 value is the one given (both slots). The
/// table replaces the content's until the test ends.
void SetTalents(const std::map<int, float>& values);
/// Drops the test talent table again (GameWorld does it after each test).
void ClearTalents();

}  // namespace testing_support
