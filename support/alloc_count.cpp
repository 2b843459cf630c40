#include "support/alloc_count.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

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
extern "C" void __sanitizer_print_stack_trace();
#endif

namespace {

// Per thread: the step runs on the main thread, and a save writer or loader allocating meanwhile
// is not the step's doing.
thread_local long long tTotal = 0;
thread_local int tScopes = 0;
thread_local bool tTracing = false;

// How many stacks ALLOC_COUNT_TRACE still asks for (read once, before the first counted stretch).
long long TraceBudget() {
  static long long budget = [] {
    const char* v = std::getenv("ALLOC_COUNT_TRACE");
    return v ? std::atoll(v) : 0LL;
  }();
  return budget;
}
long long gTraced = 0;

void MaybeTrace() {
  if (tScopes == 0 || tTracing || gTraced >= TraceBudget()) return;
  tTracing = true;  // the stack printer may allocate itself
  ++gTraced;
#ifdef ALLOC_COUNT_ASAN
  __sanitizer_print_stack_trace();
#else
  void* frames[48];
  const int n = backtrace(frames, 48);
  backtrace_symbols_fd(frames, n, 2);
  static const char kEnd[] = "----\n";
  [[maybe_unused]] const auto written = write(2, kEnd, sizeof kEnd - 1);
#endif
  tTracing = false;
}

#ifdef ALLOC_COUNT_ASAN
void CountHook(const volatile void*, std::size_t) {
  ++tTotal;
  MaybeTrace();
}
void FreeHook(const volatile void*) {}
const bool gCounting = __sanitizer_install_malloc_and_free_hooks(CountHook, FreeHook) != 0;
#else
const bool gCounting = true;
// Out of line, so the compiler does not pair the malloc in new with the free in delete.
[[gnu::noinline]] void* Take(std::size_t n) {
  ++tTotal;
  MaybeTrace();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* TakeAligned(std::size_t n, std::size_t align) {
  ++tTotal;
  MaybeTrace();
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
void EnterScope() {
  TraceBudget();
  ++tScopes;
}
void LeaveScope() { --tScopes; }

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
