#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng::nrbf {

/// The bump allocator a Graph keeps its objects and their member and element storage in: a
/// read of 300,000 objects costs a few hundred chunk allocations instead of one heap block per
/// object, and dropping the graph gives the chunks back whole. Nothing is given back before that.
class GraphArena {
 public:
  /// The size of a chunk, and so the most a whole-chunk block (AllocateChunk) holds.
  static constexpr std::size_t kChunk = std::size_t{64} * 1024;
  /// What a thread keeps for its next graph: as many chunks as the graph it dropped last used,
  /// at least kMinSpareChunks (2 MiB) and at most kMaxSpareChunks (96 MiB: a 1 MB save's graph
  /// takes 6 MiB, a 20 MB file's 101 MiB, whose last few the heap then reuses itself), so an idle
  /// thread holds no more than its last graph did, and never 100 MiB.
  static constexpr std::size_t kMinSpareChunks = 32;
  static constexpr std::size_t kMaxSpareChunks = 1536;

  GraphArena() = default;
  GraphArena(const GraphArena&) = delete;
  GraphArena& operator=(const GraphArena&) = delete;
  ~GraphArena();

  /// The chunks this thread keeps now.
  static std::size_t SpareChunks();

  /// `bytes` bytes aligned to 16.
  void* Allocate(std::size_t bytes) {
    bytes = (bytes + 15) & ~std::size_t{15};
    if (bytes > left_) return Refill(bytes);
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
  }

  /// A whole chunk (kChunk bytes, aligned to 16) of its own; the chunk being filled goes on.
  void* AllocateChunk();

 private:
  void* Refill(std::size_t bytes);

  struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size;
  };
  std::vector<Chunk> chunks_;
  std::uint8_t* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace eng::nrbf
