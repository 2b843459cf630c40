#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "engine/serial/graph_arena.hpp"

namespace eng::nrbf {

/// A vector of plain values (no destructor, copied bytewise) for a graph's objects: its storage
/// comes from the graph's arena when it has one (never freed on its own) and from the heap
/// otherwise. It keeps its arena through copies and moves into it, as std::pmr containers do,
/// and is the size of a std::vector.
template <class T>
class ArenaVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  ArenaVector() = default;
  ArenaVector(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
  ArenaVector(const ArenaVector& other) { assign(other.begin(), other.end()); }
  ArenaVector(ArenaVector&& other) noexcept
      : data_(other.data_), size_(other.size_), capacity_(other.capacity_), arena_(other.arena_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  ArenaVector& operator=(const ArenaVector& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  ArenaVector& operator=(ArenaVector&& other) noexcept {
    if (this == &other) return *this;
    if (arena_ != other.arena_) return *this = static_cast<const ArenaVector&>(other);
    Release();
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
    return *this;
  }
  ArenaVector& operator=(std::initializer_list<T> items) {
    assign(items.begin(), items.end());
    return *this;
  }
  ~ArenaVector() { Release(); }

  /// Takes later storage from `arena` (null: the heap); only while empty of storage.
  void UseArena(GraphArena* arena) {
    if (data_ == nullptr) arena_ = arena;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void clear() { size_ = 0; }
  void reserve(std::size_t n) {
    if (n > capacity_) Reallocate(n);
  }
  void resize(std::size_t n) { resize(n, T{}); }
  void resize(std::size_t n, const T& fill) {
    const T copy = fill;  // as in push_back
    reserve(n);
    for (std::size_t i = size_; i < n; ++i) new (data_ + i) T(copy);
    size_ = static_cast<std::uint32_t>(n);
  }
  void assign(std::size_t n, const T& fill) {
    clear();
    resize(n, fill);
  }
  template <class It>
  void assign(It first, It last) {
    const auto n = static_cast<std::size_t>(last - first);
    clear();
    reserve(n);
    std::copy(first, last, data_);
    size_ = static_cast<std::uint32_t>(n);
  }
  void push_back(const T& v) {
    const T copy = v;  // `v` may be one of the elements, which growing moves away
    if (size_ == capacity_) Reallocate(std::max<std::size_t>(4, std::size_t{capacity_} * 2));
    new (data_ + size_++) T(copy);
  }
  template <class... A>
  T& emplace_back(A&&... args) {
    push_back(T(static_cast<A&&>(args)...));
    return back();
  }

  bool operator==(const ArenaVector& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 private:
  void Reallocate(std::size_t n) {
    if (n > UINT32_MAX) throw std::length_error("ArenaVector too long");
    T* fresh = static_cast<T*>(arena_ ? arena_->Allocate(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    if (size_ != 0) std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
    Release();
    data_ = fresh;
    capacity_ = static_cast<std::uint32_t>(n);
  }
  void Release() {
    if (!arena_ && data_) ::operator delete(data_);
    data_ = nullptr;
    capacity_ = 0;
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
  GraphArena* arena_ = nullptr;
};

}  // namespace eng::nrbf
