#include "support/alloc_count.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ALLOC_COUNT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOC_COUNT_ASAN 1
#endif
#endif

#ifdef ALLOC_COUNT_ASAN
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// Per thread: the step runs on the main thread, and a save writer or loader allocating meanwhile
// is not the step's doing.
thread_local long long tTotal = 0;

#ifdef ALLOC_COUNT_ASAN
void CountHook(const volatile void*, std::size_t) { ++tTotal; }
void FreeHook(const volatile void*) {}
const bool gCounting = __sanitizer_install_malloc_and_free_hooks(CountHook, FreeHook) != 0;
#else
const bool gCounting = true;
// Out of line, so the compiler does not pair the malloc in new with the free in delete.
[[gnu::noinline]] void* Take(std::size_t n) {
  ++tTotal;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* TakeAligned(std::size_t n, std::size_t align) {
  ++tTotal;
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (n + align - 1) / align * align;
  if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void Give(void* p) noexcept { std::free(p); }
#endif

}  // namespace

namespace alloc_count {

long long Total() { return tTotal; }
bool Counting() { return gCounting; }

}  // namespace alloc_count

#ifndef ALLOC_COUNT_ASAN
void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Take(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Take(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return TakeAligned(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return TakeAligned(n, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
#endif
