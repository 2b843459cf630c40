#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng::nrbf {

/// The bump allocator a Graph keeps its member and element storage in: a read of 300,000
/// objects costs a few hundred chunk allocations instead of one heap block per object, and
/// dropping the graph frees the chunks whole. Nothing is given back before that.
class GraphArena {
 public:
  GraphArena() = default;
  GraphArena(const GraphArena&) = delete;
  GraphArena& operator=(const GraphArena&) = delete;
  ~GraphArena() {
    // A few chunks stay with the thread for its next graph: the heap would hand them back to
    // the system at once, and a reader reading file after file would fault them in again.
    std::vector<Chunk>& spare = Spare();
    for (Chunk& c : chunks_)
      if (c.size == kChunk && spare.size() < kSpareChunks) spare.push_back(std::move(c));
  }

  /// `bytes` bytes aligned to 16.
  void* Allocate(std::size_t bytes) {
    bytes = (bytes + 15) & ~std::size_t{15};
    if (bytes > left_) return Refill(bytes);
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
  }

 private:
  void* Refill(std::size_t bytes) {
    // A big block (a large array) gets a chunk of its own; the current chunk goes on.
    if (bytes > kChunk / 4) {
      chunks_.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(bytes), bytes});
      return chunks_.back().bytes.get();
    }
    std::vector<Chunk>& spare = Spare();
    if (!spare.empty()) {
      chunks_.push_back(std::move(spare.back()));
      spare.pop_back();
    } else {
      chunks_.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(kChunk), kChunk});
    }
    std::uint8_t* at = chunks_.back().bytes.get();
    next_ = at + bytes;
    left_ = kChunk - bytes;
    return at;
  }

  struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size;
  };
  static std::vector<Chunk>& Spare() {
    thread_local std::vector<Chunk> spare;
    return spare;
  }

  static constexpr std::size_t kChunk = std::size_t{64} * 1024;
  static constexpr std::size_t kSpareChunks = 32;  // 2 MiB
  std::vector<Chunk> chunks_;
  std::uint8_t* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace eng::nrbf
