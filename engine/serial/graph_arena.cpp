#include "engine/serial/graph_arena.hpp"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define ASHBLADE_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASHBLADE_ARENA_ASAN 1
#endif
#endif
#ifdef ASHBLADE_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng::nrbf {
namespace {

// A kept chunk is poisoned until a graph takes it again, so the sanitizer build still catches
// a value read from a graph that has gone.
void Poison([[maybe_unused]] std::uint8_t* chunk) {
#ifdef ASHBLADE_ARENA_ASAN
  ASAN_POISON_MEMORY_REGION(chunk, GraphArena::kChunk);
#endif
}
void Unpoison([[maybe_unused]] std::uint8_t* chunk) {
#ifdef ASHBLADE_ARENA_ASAN
  ASAN_UNPOISON_MEMORY_REGION(chunk, GraphArena::kChunk);
#endif
}

using ChunkList = std::vector<std::unique_ptr<std::uint8_t[]>>;

// The chunks the thread keeps; null once the thread's own storage is gone (a graph dropped
// after that frees its chunks at once).
ChunkList* Spare() {
  struct Kept {
    ChunkList chunks;
    bool* gone;
    ~Kept() {
      for (auto& chunk : chunks) Unpoison(chunk.get());
      *gone = true;
    }
  };
  thread_local bool gone = false;
  thread_local Kept kept{{}, &gone};
  return gone ? nullptr : &kept.chunks;
}

std::unique_ptr<std::uint8_t[]> TakeChunk() {
  ChunkList* spare = Spare();
  if (!spare || spare->empty()) return std::make_unique_for_overwrite<std::uint8_t[]>(GraphArena::kChunk);
  std::unique_ptr<std::uint8_t[]> chunk = std::move(spare->back());
  spare->pop_back();
  Unpoison(chunk.get());
  return chunk;
}

}  // namespace

GraphArena::~GraphArena() {
  // The thread keeps as many chunks as this graph used for its next one: the heap would hand
  // them back to the system, and the next graph would fault every page in again. Keeping no
  // more than the latest graph used lets a big graph's memory go once a smaller one follows.
  ChunkList* spare = Spare();
  if (!spare) return;
  std::size_t used = 0;
  for (const Chunk& c : chunks_) used += c.size == kChunk ? 1 : 0;
  const std::size_t keep = std::min(kMaxSpareChunks, std::max(kMinSpareChunks, used));
  for (Chunk& c : chunks_) {
    if (c.size != kChunk || spare->size() >= keep) continue;
    Poison(c.bytes.get());
    spare->push_back(std::move(c.bytes));
  }
  // The heap's own bookkeeping may sit in a freed chunk: each goes back unpoisoned.
  while (spare->size() > keep) {
    Unpoison(spare->back().get());
    spare->pop_back();
  }
}

std::size_t GraphArena::SpareChunks() {
  const ChunkList* spare = Spare();
  return spare ? spare->size() : 0;
}

void* GraphArena::AllocateChunk() {
  chunks_.push_back({TakeChunk(), kChunk});
  return chunks_.back().bytes.get();
}

void* GraphArena::Refill(std::size_t bytes) {
  // A big block (a large array) gets a chunk of its own; the current chunk goes on.
  if (bytes > kChunk / 4) {
    chunks_.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(bytes), bytes});
    return chunks_.back().bytes.get();
  }
  auto* at = static_cast<std::uint8_t*>(AllocateChunk());
  next_ = at + bytes;
  left_ = kChunk - bytes;
  return at;
}

}  // namespace eng::nrbf
