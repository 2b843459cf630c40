#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::nrbf::detail {

/// A map from a pair of addresses to a non-zero int, open addressing in one flat table: the
/// visited sets of the typed writer and reader, which look up every object of a graph at least
/// once, without a node allocation per object.
class PointerPairMap {
 public:
  explicit PointerPairMap(std::size_t capacity = 1024) : slots_(RoundUp(capacity), Slot{}) {}
  /// The value under (a, b), or 0.
  std::int32_t Get(const void* a, const void* b) const { return slots_[Probe(a, b)].value; }
  /// Sets the value under (a, b); `value` must not be 0.
  void Put(const void* a, const void* b, std::int32_t value) {
    Slot& slot = slots_[Probe(a, b)];
    if (slot.value == 0) ++count_;
    slot = Slot{a, b, value};
    if (count_ * 2 > slots_.size()) Grow();
  }
  std::size_t size() const { return count_; }
  /// Slots in the table (its memory, kept by Clear).
  std::size_t capacity() const { return slots_.size(); }
  /// Empties the map, keeping its table.
  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }

 private:
  struct Slot {
    const void* a = nullptr;
    const void* b = nullptr;
    std::int32_t value = 0;
  };
  static std::size_t RoundUp(std::size_t n) {
    std::size_t size = 16;
    while (size < n) size *= 2;
    return size;
  }
  std::size_t Probe(const void* a, const void* b) const {
    const auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a));
    const auto y = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b));
    std::uint64_t h = (x ^ (y << 1)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    const std::size_t mask = slots_.size() - 1;
    for (auto i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask)
      if (slots_[i].value == 0 || (slots_[i].a == a && slots_[i].b == b)) return i;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{});
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.value != 0) slots_[Probe(s.a, s.b)] = s;
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace eng::nrbf::detail
