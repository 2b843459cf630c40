#include "engine/serial/dotnet_collections.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A plain list of pairs in insertion order: what the dictionary must show after every change.
template <class K, class V>
struct Model {
  std::vector<std::pair<K, V>> entries;
  auto Find(const K& key) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
  }
};

template <class K, class V>
void ExpectSame(const eng::Dictionary<K, V>& d, const Model<K, V>& m, const std::vector<K>& keys) {
  ASSERT_EQ(d.size(), m.entries.size());
  ASSERT_TRUE(std::equal(d.begin(), d.end(), m.entries.begin()));
  for (const K& k : keys) {
    const auto it = std::find_if(m.entries.begin(), m.entries.end(), [&](const auto& e) { return e.first == k; });
    const V* v = d.Find(k);
    ASSERT_EQ(v != nullptr, it != m.entries.end());
    if (v) {
      ASSERT_EQ(*v, it->second);
    }
  }
}

// Random changes, sizes from empty past the point where lookups switch to the hashed table and
// back, keys that collide in few hash bits: order and lookups always match the model.
template <class K>
void RunAgainstModel(const std::vector<K>& keys, unsigned seed) {
  std::mt19937 rng(seed);
  eng::Dictionary<K, int> d;
  Model<K, int> m;
  for (int step = 0; step < 4000; ++step) {
    const K& key = keys[rng() % keys.size()];
    const int value = static_cast<int>(rng() % 1000);
    switch (rng() % 10) {
      case 0:
      case 1:
      case 2: {
        const bool fresh = m.Find(key) == m.entries.end();
        ASSERT_EQ(d.Add(key, value), fresh);
        if (fresh) m.entries.emplace_back(key, value);
        break;
      }
      case 3:
      case 4: {
        d.Set(key, value);
        auto it = m.Find(key);
        if (it == m.entries.end())
          m.entries.emplace_back(key, value);
        else
          it->second = value;
        break;
      }
      case 5: {
        ++d[key];
        auto it = m.Find(key);
        if (it == m.entries.end())
          m.entries.emplace_back(key, 1);
        else
          ++it->second;
        break;
      }
      case 6:
      case 7: {
        auto it = m.Find(key);
        ASSERT_EQ(d.Remove(key), it != m.entries.end());
        if (it != m.entries.end()) m.entries.erase(it);
        break;
      }
      case 8:
        if (rng() % 40 == 0) {
          d.Clear();
          m.entries.clear();
        }
        break;
      default: d.Reserve(rng() % 64); break;
    }
    ExpectSame(d, m, keys);
  }
  // A copy is a dictionary of its own.
  eng::Dictionary<K, int> copy = d;
  ExpectSame(copy, m, keys);
  EXPECT_TRUE(copy == d);
}

TEST(DotnetDictionary, KeepsInsertionOrderAndFindsEveryKeyThroughAnyChange) {
  std::vector<int> ints;
  ints.reserve(60);
  for (int i = 0; i < 60; ++i) ints.push_back(i * 1024 - 30000);  // multiples of a power of two
  for (unsigned seed = 1; seed <= 3; ++seed) RunAgainstModel(ints, seed);
  std::vector<std::string> names;
  names.reserve(42);
  for (int i = 0; i < 40; ++i) names.push_back("Map_" + std::to_string(i));
  names.push_back("");
  names.push_back("\xe6\x88\x98\xe6\x96\x97");
  RunAgainstModel(names, 7);
}

}  // namespace
