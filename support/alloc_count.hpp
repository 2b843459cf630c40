#pragma once
// Counts heap allocations in the benchmark and test programs that link this library (never the
// game): a replacement operator new, or under AddressSanitizer (which owns new and delete) the
// sanitizer's malloc hook, which sees every malloc too.

namespace alloc_count {

/// Allocations made by the calling thread since it started.
long long Total();
/// False where this build cannot count (then Total() stays 0).
bool Counting();

/// Allocations made by the calling thread from construction to `Taken()`.
class Scope {
 public:
  Scope() : start_(Total()) {}
  long long Taken() const { return Total() - start_; }

 private:
  long long start_;
};

}  // namespace alloc_count
