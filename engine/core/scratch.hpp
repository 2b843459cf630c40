#pragma once
#include <cstddef>
#include <deque>
#include <iterator>
#include <vector>

namespace eng {

/// Lists for per-step work that keep their capacity from step to step, one per nesting level:
/// a hook that starts the same work again (a physics hook stepping the world) gets its own list
/// rather than the one being walked. Main thread only.
template <class T>
class ScratchLists {
 public:
  /// The list of one nesting level, empty when taken; handed back when it goes out of scope.
  class Lease {
   public:
    explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Next()) {}
    ~Lease() { --owner_.depth_; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() const { return list_; }
    std::vector<T>* operator->() const { return &list_; }

   private:
    ScratchLists& owner_;
    std::vector<T>& list_;
  };

  Lease Take() { return Lease(*this); }

 private:
  std::vector<T>& Next() {
    // A deque keeps the lists of outer levels where they are while a new level is added.
    if (depth_ == lists_.size()) lists_.emplace_back();
    std::vector<T>& list = lists_[depth_++];
    list.clear();
    return list;
  }

  std::deque<std::vector<T>> lists_;
  std::size_t depth_ = 0;
};

/// Gives `list` room for at least `n`, half as much again when it must grow: a list that keeps
/// its room then allocates only at a new high, not at each slightly higher count.
template <class T>
void KeepRoom(std::vector<T>& list, std::size_t n) {
  if (list.capacity() < n) list.reserve(n + n / 2);
}

/// Copies [first, last) into `list`, growing it as KeepRoom does (a plain assign grows to the
/// exact count, so a list one longer each time allocates each time).
template <class T, class It>
void AssignKeepingRoom(std::vector<T>& list, It first, It last) {
  KeepRoom(list, static_cast<std::size_t>(std::distance(first, last)));
  list.assign(first, last);
}

/// Copies `from` into `list` with room for all `from` holds room for, so a snapshot of a list
/// grows only when the list itself does.
template <class T>
void CopyKeepingRoom(std::vector<T>& list, const std::vector<T>& from) {
  if (list.capacity() < from.capacity()) list.reserve(from.capacity());
  list.assign(from.begin(), from.end());
}

}  // namespace eng
