#include "engine/serial/dotnet_collections.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// .NET's storage written plainly: places that a removal empties, reused last freed first by the
// next new key, else a new place at the end. What the dictionary must show after every change.
template <class K, class V>
struct Model {
  std::vector<std::optional<std::pair<K, V>>> places;
  std::vector<std::size_t> freed;
  std::vector<std::pair<K, V>> Entries() const {
    std::vector<std::pair<K, V>> out;
    for (const auto& p : places)
      if (p) out.push_back(*p);
    return out;
  }
  std::pair<K, V>* Find(const K& key) {
    for (auto& p : places)
      if (p && p->first == key) return &*p;
    return nullptr;
  }
  void Add(const K& key, V value) {
    if (freed.empty()) {
      places.emplace_back(std::pair<K, V>(key, value));
      return;
    }
    places[freed.back()] = std::pair<K, V>(key, value);
    freed.pop_back();
  }
  void Remove(const K& key) {
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i] && places[i]->first == key) {
        places[i].reset();
        freed.push_back(i);
      }
  }
  void Clear() {
    places.clear();
    freed.clear();
  }
};

template <class K, class V>
void ExpectSame(const eng::Dictionary<K, V>& d, Model<K, V>& m, const std::vector<K>& keys) {
  const auto entries = m.Entries();
  ASSERT_EQ(d.size(), entries.size());
  ASSERT_TRUE(std::equal(d.begin(), d.end(), entries.begin(), entries.end()));
  for (const K& k : keys) {
    const auto* e = m.Find(k);
    const V* v = d.Find(k);
    ASSERT_EQ(v != nullptr, e != nullptr);
    if (v) {
      ASSERT_EQ(*v, e->second);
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
        const bool fresh = m.Find(key) == nullptr;
        ASSERT_EQ(d.Add(key, value), fresh);
        if (fresh) m.Add(key, value);
        break;
      }
      case 3:
      case 4: {
        d.Set(key, value);
        if (auto* e = m.Find(key))
          e->second = value;
        else
          m.Add(key, value);
        break;
      }
      case 5: {
        ++d[key];
        if (auto* e = m.Find(key))
          ++e->second;
        else
          m.Add(key, 1);
        break;
      }
      case 6:
      case 7: {
        const bool known = m.Find(key) != nullptr;
        ASSERT_EQ(d.Remove(key), known);
        m.Remove(key);
        break;
      }
      case 8:
        if (rng() % 40 == 0) {
          d.Clear();
          m.Clear();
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

TEST(DotnetDictionary, KeepsDotnetsOrderAndFindsEveryKeyThroughAnyChange) {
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
