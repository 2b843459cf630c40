#pragma once
// Counts heap allocations in the benchmark and test programs that link this library (never the
// game): a replacement operator new, or under AddressSanitizer (which owns new and delete) the
// sanitizer's malloc hook, which sees every malloc too. To find where they come from, run with
// ALLOC_COUNT_TRACE=N: the first N allocations made inside a Scope print their call stacks
// (symbolised under AddressSanitizer, raw addresses otherwise).

namespace alloc_count {

/// Allocations made by the calling thread since it started.
long long Total();
/// False where this build cannot count (then Total() stays 0).
bool Counting();

/// Marks the calling thread as inside (or out of) a counted stretch, for ALLOC_COUNT_TRACE.
void EnterScope();
void LeaveScope();

/// Allocations made by the calling thread from construction to `Taken()`.
class Scope {
 public:
  Scope() : start_(Total()) { EnterScope(); }
  ~Scope() { LeaveScope(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  long long Taken() const { return Total() - start_; }

 private:
  long long start_;
};

}  // namespace alloc_count
