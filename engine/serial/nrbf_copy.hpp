#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/serial/pointer_pair_map.hpp"

namespace eng::nrbf {

/// The storage of deep copies of object graphs made through the schema (see CopyGraph): the
/// declared members only, sharing and cycles kept as they are. Every object a copy makes stays
/// here until the next copy, which fills the same objects again, type by type in the order they
/// were made, so that a copy of a graph much like the last one allocates (next to) nothing. The
/// copy last made lives as long as this storage and until the next copy; one thread at a time.
class GraphCopier {
 public:
  GraphCopier() = default;
  GraphCopier(const GraphCopier&) = delete;
  GraphCopier& operator=(const GraphCopier&) = delete;

  /// Objects made so far, over every copy (for tests and benchmarks).
  std::size_t ObjectsMade() const { return made_; }

  // ---- used by the schema's wires while copying

  /// Forgets the last copy's identities; its objects wait to be filled again.
  void Begin() {
    copies_.Clear();
    copied_.clear();
    pending_.clear();
    for (Pool& pool : pools_) pool.next = 0;
  }
  /// The copy of `from` met as the type of `tag`, or nullptr when it has none yet.
  const std::shared_ptr<void>* Find(const void* from, const void* tag) const {
    const std::int32_t at = copies_.Get(from, tag);
    return at == 0 ? nullptr : &copied_[static_cast<std::size_t>(at - 1)];
  }
  /// An object of the type of `tag` left by an earlier copy, or null: the caller makes one and
  /// hands it to Keep.
  std::shared_ptr<void> Reuse(const void* tag) {
    Pool& pool = PoolOf(tag);
    if (pool.next == pool.objects.size()) return nullptr;
    return pool.objects[pool.next++];
  }
  /// Keeps an object just made for the type of `tag`, for later copies to fill again.
  void Keep(const void* tag, const std::shared_ptr<void>& object) {
    Pool& pool = PoolOf(tag);
    pool.objects.push_back(object);
    pool.next = pool.objects.size();
    ++made_;
  }
  using FillFn = void (*)(GraphCopier&, const void* from, void* to);
  /// Notes `to` as the copy of `from` and has it filled once the objects met before it are.
  const std::shared_ptr<void>& Add(const void* from, const void* tag, std::shared_ptr<void> to, FillFn fill) {
    copied_.push_back(std::move(to));
    copies_.Put(from, tag, static_cast<std::int32_t>(copied_.size()));
    pending_.push_back({from, copied_.back().get(), fill});
    return copied_.back();
  }
  /// Fills every object met, breadth first, so a long chain of references does not recurse.
  void RunPending() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const Pending p = pending_[i];
      p.fill(*this, p.from, p.to);
    }
    pending_.clear();
  }

 private:
  struct Pool {
    const void* tag = nullptr;
    std::vector<std::shared_ptr<void>> objects;
    std::size_t next = 0;
  };
  struct Pending {
    const void* from;
    void* to;
    FillFn fill;
  };
  Pool& PoolOf(const void* tag) {
    if (const std::int32_t at = poolIndex_.Get(tag, nullptr); at != 0) return pools_[static_cast<std::size_t>(at - 1)];
    pools_.push_back(Pool{tag, {}, 0});
    poolIndex_.Put(tag, nullptr, static_cast<std::int32_t>(pools_.size()));
    return pools_.back();
  }

  detail::PointerPairMap copies_{1024};  // (original, type) → place in copied_ + 1
  std::vector<std::shared_ptr<void>> copied_;
  std::vector<Pending> pending_;
  detail::PointerPairMap poolIndex_{64};  // (type, null) → place in pools_ + 1
  std::vector<Pool> pools_;
  std::size_t made_ = 0;
};

}  // namespace eng::nrbf
