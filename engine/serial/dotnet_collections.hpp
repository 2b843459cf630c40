#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

/// The collections saved data uses, shaped after .NET's so that the schema can write them as
/// .NET's `List<T>`, `Dictionary<K,V>` and `T[,]` (nrbf_schema.hpp). Hold a List or Dictionary
/// by `std::shared_ptr` where .NET code would share or null it (a saved dictionary that is "the
/// wallet dictionary itself" is one shared object).
namespace eng {

/// .NET's `List<T>`: a std::vector with .NET's name. Only the first `size()` items are saved;
/// capacity is not.
template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  int Count() const { return static_cast<int>(this->size()); }
  void Add(T item) { this->push_back(std::move(item)); }
};

/// .NET's `Dictionary<K,V>` with the order .NET shows when nothing was removed: entries iterate
/// in insertion order; replacing a value keeps its place; removing closes the gap (.NET would
/// reuse the freed slot for the next insertion; we keep plain insertion order instead).
/// Iteration yields `std::pair<K,V>&`; do not change a key through it.
///
/// Saved data holds many small dictionaries, so the entries are the only storage up to
/// kLinear of them (a lookup scans them); past that one flat open-addressing table of entry
/// positions finds keys by hash. Either way a dictionary costs at most two allocations.
template <class K, class V, class Hash = std::hash<K>>
class Dictionary {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  int Count() const { return static_cast<int>(entries_.size()); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool ContainsKey(const K& key) const { return Locate(key) != kNone; }
  /// The value under `key`, or nullptr. Valid until the dictionary changes.
  V* Find(const K& key) {
    const std::size_t at = Locate(key);
    return at == kNone ? nullptr : &entries_[at].second;
  }
  const V* Find(const K& key) const {
    const std::size_t at = Locate(key);
    return at == kNone ? nullptr : &entries_[at].second;
  }
  bool TryGetValue(const K& key, V& out) const {
    const V* v = Find(key);
    if (v) out = *v;
    return v != nullptr;
  }
  /// Adds a new entry at the end; false (and no change) when the key exists, where .NET throws.
  bool Add(K key, V value) {
    std::size_t slot = 0;
    if (Locate(key, &slot) != kNone) return false;
    Append(std::move(key), std::move(value), slot);
    return true;
  }
  /// .NET's indexer set: replaces in place, or adds at the end.
  void Set(K key, V value) {
    std::size_t slot = 0;
    if (const std::size_t at = Locate(key, &slot); at != kNone) {
      entries_[at].second = std::move(value);
      return;
    }
    Append(std::move(key), std::move(value), slot);
  }
  /// The value under `key`, added as V{} at the end when missing.
  V& operator[](const K& key) {
    std::size_t slot = 0;
    if (const std::size_t at = Locate(key, &slot); at != kNone) return entries_[at].second;
    return Append(key, V{}, slot);
  }
  bool Remove(const K& key) {
    const std::size_t at = Locate(key);
    if (at == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Every later entry moved down one place, so the table is rebuilt (removal is rare).
    if (!slots_.empty()) Rehash(entries_.size());
    return true;
  }
  void Clear() {
    entries_.clear();
    slots_.clear();  // keeps its room for the next fill
  }
  /// Room for `n` entries without growing.
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    if (n > kLinear && slots_.size() < TableSize(n)) Rehash(n);
  }
  bool operator==(const Dictionary& other) const { return entries_ == other.entries_; }

 private:
  static constexpr std::size_t kLinear = 8;
  static constexpr std::size_t kNone = ~std::size_t{0};

  /// A power of two at least twice `n`: probes stay short at half load.
  static std::size_t TableSize(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    return size;
  }
  /// Where `key`'s probe starts: the hash spread over the table's bits (std::hash of an int is
  /// the int itself, and keys such as multiples of 1024 would otherwise share a few slots).
  std::size_t Home(const K& key) const {
    const std::uint64_t h = static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> shift_);
  }
  /// The position of `key`'s entry, or kNone; then `free` (when given) receives the table
  /// slot a new entry for it would take.
  std::size_t Locate(const K& key, std::size_t* free = nullptr) const {
    if (slots_.empty()) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return i;
      return kNone;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = Home(key);; s = (s + 1) & mask) {
      const std::uint32_t at = slots_[s];
      if (at == 0) {
        if (free) *free = s;
        return kNone;
      }
      if (entries_[at - 1].first == key) return at - 1;
    }
  }
  void Place(std::size_t at) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = Home(entries_[at].first);
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(at + 1);
  }
  /// A table for at least `n` entries holding every entry.
  void Rehash(std::size_t n) {
    if (std::max(n, entries_.size()) <= kLinear) {
      slots_.clear();
      return;
    }
    const std::size_t size = TableSize(std::max(n, entries_.size()));
    slots_.assign(size, 0);
    shift_ = 64;
    for (std::size_t s = size; s > 1; s /= 2) --shift_;
    for (std::size_t i = 0; i < entries_.size(); ++i) Place(i);
  }
  /// Adds an entry whose key is missing; `slot` is where Locate found room for it.
  V& Append(K key, V value, std::size_t slot) {
    // Room for a few from the start: most dictionaries are filled, not left with one entry.
    if (entries_.capacity() == 0) entries_.reserve(4);
    entries_.emplace_back(std::move(key), std::move(value));
    if (slots_.empty() ? entries_.size() > kLinear : 2 * entries_.size() > slots_.size())
      Rehash(entries_.size());
    else if (!slots_.empty())
      slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    return entries_.back().second;
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // 0 empty, else 1 + an entry's position
  int shift_ = 64;                    // 64 - log2(slots_.size())
};

/// .NET's rectangular `T[,]`, row-major.
template <class T>
struct Array2D {
  int rows = 0;
  int cols = 0;
  std::vector<T> cells;  ///< rows * cols, row-major

  Array2D() = default;
  Array2D(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r) * c) {}
  typename std::vector<T>::reference At(int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; }
  typename std::vector<T>::const_reference At(int r, int c) const {
    return cells[static_cast<std::size_t>(r) * cols + c];
  }
  bool operator==(const Array2D&) const = default;
};

}  // namespace eng
