#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <type_traits>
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

/// .NET's `Dictionary<K,V>` in .NET's own storage order, which is the order it iterates and
/// saves: a new key takes the place of the entry removed last (freed places are reused last
/// freed, first reused), else goes at the end; replacing a value keeps its place. With nothing
/// removed that is plain insertion order. Iteration yields `std::pair<K,V>&` and skips freed
/// places; do not change a key through it.
///
/// Saved data holds many small dictionaries, so the entries are the only storage up to
/// kLinear of them (a lookup scans them); past that one flat open-addressing table of entry
/// positions finds keys by hash. Either way a dictionary costs at most three allocations.
template <class K, class V, class Hash = std::hash<K>>
class Dictionary {
 public:
  using Entry = std::pair<K, V>;

  template <class E, class Owner>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = E*;
    using reference = E&;
    Iter() = default;
    Iter(Owner* d, std::size_t at) : d_(d), at_(at) { Skip(); }
    /// A mutable iterator converts to a const one.
    template <class E2, class O2>
    requires(!std::is_same_v<E2, E>) Iter(const Iter<E2, O2>& o)
        : d_(o.d_), at_(o.at_) {}  // NOLINT(google-explicit-constructor)
    reference operator*() const { return d_->entries_[at_]; }
    pointer operator->() const { return &d_->entries_[at_]; }
    Iter& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    Iter operator++(int) {
      Iter old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iter& o) const { return at_ == o.at_; }

   private:
    template <class, class>
    friend class Iter;
    void Skip() {
      while (at_ < d_->entries_.size() && !d_->live_[at_]) ++at_;
    }
    Owner* d_ = nullptr;
    std::size_t at_ = 0;
  };
  using iterator = Iter<Entry, Dictionary>;
  using const_iterator = Iter<const Entry, const Dictionary>;

  int Count() const { return static_cast<int>(size()); }
  std::size_t size() const { return entries_.size() - free_.size(); }
  bool empty() const { return size() == 0; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, entries_.size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, entries_.size()}; }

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
  /// Adds a new entry; false (and no change) when the key exists, where .NET throws.
  bool Add(K key, V value) {
    std::size_t slot = 0;
    if (Locate(key, &slot) != kNone) return false;
    Append(std::move(key), std::move(value), slot);
    return true;
  }
  /// .NET's indexer set: replaces in place, or adds.
  void Set(K key, V value) {
    std::size_t slot = 0;
    if (const std::size_t at = Locate(key, &slot); at != kNone) {
      entries_[at].second = std::move(value);
      return;
    }
    Append(std::move(key), std::move(value), slot);
  }
  /// The value under `key`, added as V{} when missing.
  V& operator[](const K& key) {
    std::size_t slot = 0;
    if (const std::size_t at = Locate(key, &slot); at != kNone) return entries_[at].second;
    return Append(key, V{}, slot);
  }
  bool Remove(const K& key) {
    const std::size_t at = Locate(key);
    if (at == kNone) return false;
    // The place stays, emptied (a held object is let go now), for the next new key.
    entries_[at] = Entry{};
    live_[at] = 0;
    free_.push_back(at);
    // Open addressing has no cheap delete; removal is rare, so the table is rebuilt.
    if (!slots_.empty()) Rehash(size());
    return true;
  }
  void Clear() {
    entries_.clear();
    live_.clear();
    free_.clear();
    slots_.clear();  // keeps its room for the next fill
  }
  /// Room for `n` entries without growing.
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    live_.reserve(n);
    if (n > kLinear && slots_.size() < TableSize(n)) Rehash(n);
  }
  /// Same entries in the same order.
  bool operator==(const Dictionary& other) const {
    return size() == other.size() && std::equal(begin(), end(), other.begin(), other.end());
  }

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
        if (live_[i] && entries_[i].first == key) return i;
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
  /// A table for at least `n` entries holding every live entry.
  void Rehash(std::size_t n) {
    if (std::max(n, size()) <= kLinear) {
      slots_.clear();
      return;
    }
    const std::size_t tableSize = TableSize(std::max(n, size()));
    slots_.assign(tableSize, 0);
    shift_ = 64;
    for (std::size_t s = tableSize; s > 1; s /= 2) --shift_;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (live_[i]) Place(i);
  }
  /// Adds an entry whose key is missing, in the last freed place or at the end; `slot` is
  /// where Locate found room for it.
  V& Append(K key, V value, std::size_t slot) {
    std::size_t at = 0;
    if (!free_.empty()) {
      at = free_.back();
      free_.pop_back();
      entries_[at] = Entry(std::move(key), std::move(value));
      live_[at] = 1;
    } else {
      // Room for a few from the start: most dictionaries are filled, not left with one entry.
      if (entries_.capacity() == 0) {
        entries_.reserve(4);
        live_.reserve(4);
      }
      at = entries_.size();
      entries_.emplace_back(std::move(key), std::move(value));
      live_.push_back(1);
    }
    if (slots_.empty() ? size() > kLinear : 2 * size() > slots_.size())
      Rehash(size());
    else if (!slots_.empty())
      slots_[slot] = static_cast<std::uint32_t>(at + 1);
    return entries_[at].second;
  }

  std::vector<Entry> entries_;        // storage order, freed places included
  std::vector<std::uint8_t> live_;    // 1 where entries_ holds an entry
  std::vector<std::size_t> free_;     // freed places, last freed at the back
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
