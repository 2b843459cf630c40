#pragma once
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"

/// Small numeric helpers shared by the gameplay code. Stateless.
class MyMathf {
 public:
  /// (array[0], array[1], array[2]), z 0 for two values; a missing array gives zero. An array
  /// of fewer than two values is a content error: logged, and zero is returned.
  static eng::Vec3 Float2Vec3(const std::optional<std::vector<float>>& array);

  /// Degrees of the direction from `sefl` to `target` in the XY plane, in [-180, 180]; with
  /// `is360`, brought into (0, 360].
  static float GetDirectionB(eng::Vec3 target, eng::Vec3 sefl, bool is360);

  /// `m_Ag` + 360, less 360 while above 360: (0, 360] for inputs above -360, smaller inputs stay
  /// negative. NaN and infinities come back unchanged instead of looping.
  static float Deg180To360(float m_Ag);

  /// `v` to a multiple of `Multiple`: the nearest one, halves up, for v / Multiple >= 0; toward
  /// zero for negative quotients (-1.7 multiples give -1). A `Multiple` of 0 gives 0.
  static float GetMultiple(float v, float Multiple);
  /// The same computed in floats, truncated toward zero (saturating) to an int.
  static int GetMultiple(int v, int Multiple);

  /// The rotation turning the forward axis (+z) toward `target` - `sefl` while keeping the up
  /// axis as close to world up as it can.
  static eng::Quat GetQuaternion(eng::Vec3 target, eng::Vec3 sefl);

  /// Sorts `data` ascending with the game's shell sort (gaps n/2, n/4, ..., 1, each pass over
  /// the multiples of the gap only), moving the elements of `listA` and, when given, `listB` in
  /// step; then reverses all of them when `isReverse`. A parallel list shorter than `data`
  /// (with two or more keys) is logged and nothing moves. Extra elements past the keys stay put.
  template <class A, class B>
  static void ShellSortCorrect(std::vector<float>& data, std::vector<A>& listA, std::vector<B>* listB,
                               bool isReverse = false) {
    if (!FitsKeys(data.size(), listA.size()) || (listB && !FitsKeys(data.size(), listB->size()))) return;
    if (listB)
      ShellSort(data, isReverse, listA, *listB);
    else
      ShellSort(data, isReverse, listA);
  }
  /// The same with one parallel list.
  template <class A>
  static void ShellSortCorrect(std::vector<float>& data, std::vector<A>& list, bool isReverse = false) {
    if (FitsKeys(data.size(), list.size())) ShellSort(data, isReverse, list);
  }
  /// The same with integer keys and one parallel list.
  template <class A>
  static void ShellSortCorrect(std::vector<int>& data, std::vector<A>& list, bool isReverse = false) {
    if (FitsKeys(data.size(), list.size())) ShellSort(data, isReverse, list);
  }

 private:
  static bool FitsKeys(std::size_t keys, std::size_t elements) {
    if (keys < 2 || elements >= keys) return true;
    eng::LogError("ShellSortCorrect: a parallel list is shorter than the keys (" + std::to_string(elements) + " of " +
                  std::to_string(keys) + ")");
    return false;
  }

  // Equal keys end in the order these exact passes give, which callers rely on; do not swap in
  // another sort.
  template <class K, class... Lists>
  static void ShellSort(std::vector<K>& keys, bool isReverse, Lists&... lists) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(keys.size());
    for (std::ptrdiff_t g = n; g > 1;) {
      g /= 2;
      for (std::ptrdiff_t i = g; i < n; i += g) {
        K key = keys[static_cast<std::size_t>(i)];
        auto parked = std::make_tuple(typename Lists::value_type(std::move(lists[static_cast<std::size_t>(i)]))...);
        std::ptrdiff_t j = i - g;
        while (j >= 0 && key < keys[static_cast<std::size_t>(j)]) {
          const auto from = static_cast<std::size_t>(j), to = static_cast<std::size_t>(j + g);
          keys[to] = keys[from];
          ((lists[to] = std::move(lists[from])), ...);
          j -= g;
        }
        const auto at = static_cast<std::size_t>(j + g);
        keys[at] = key;
        std::apply([&](auto&... values) { ((lists[at] = std::move(values)), ...); }, parked);
      }
    }
    if (!isReverse) return;
    std::reverse(keys.begin(), keys.end());
    // Only the paired part turns round, so position i of every list still belongs together.
    ((std::reverse(lists.begin(), lists.begin() + std::min<std::ptrdiff_t>(n, std::ssize(lists)))), ...);
  }
};
