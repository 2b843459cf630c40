#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>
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
/// Lookups are hashed. Iteration yields `std::pair<K,V>&`; do not change a key through it.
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

  bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
  /// The value under `key`, or nullptr. Valid until the dictionary changes.
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool TryGetValue(const K& key, V& out) const {
    const V* v = Find(key);
    if (v) out = *v;
    return v != nullptr;
  }
  /// Adds a new entry at the end; false (and no change) when the key exists, where .NET throws.
  bool Add(K key, V value) {
    if (ContainsKey(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
  }
  /// .NET's indexer set: replaces in place, or adds at the end.
  void Set(K key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return;
    }
    Add(std::move(key), std::move(value));
  }
  /// The value under `key`, added as V{} at the end when missing.
  V& operator[](const K& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [k, i] : index_)
      if (i > at) --i;
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  /// Room for `n` entries without growing.
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }
  bool operator==(const Dictionary& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t, Hash> index_;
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
