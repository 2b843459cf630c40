#include "engine/core/assert.hpp"

#include <atomic>
#include <cstdlib>

#include <fmt/format.h>
#include "engine/core/log.hpp"

namespace eng {
namespace {

void DefaultHandler(const AssertInfo& info) {
  LogError(fmt::format("assertion failed: {} ({}) at {}:{}", info.message, info.condition, info.file, info.line));
}

void ThrowingHandler(const AssertInfo& info) { throw AssertionFailure(info); }

// Atomic because an assertion may fire on the save worker while a test swaps the handler.
std::atomic<AssertHandler> handler{&DefaultHandler};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler next) { return handler.exchange(next ? next : &DefaultHandler); }

void AssertFailed(const char* condition, std::string message, const char* file, int line) {
  AssertInfo info{condition, std::move(message), file, line};
  handler.load()(info);
  std::abort();
}

AssertionFailure::AssertionFailure(const AssertInfo& failed)
    : std::logic_error(fmt::format("{} ({}) at {}:{}", failed.message, failed.condition, failed.file, failed.line)),
      info(failed) {}

ScopedThrowingAsserts::ScopedThrowingAsserts() : previous_(SetAssertHandler(&ThrowingHandler)) {}
ScopedThrowingAsserts::~ScopedThrowingAsserts() { SetAssertHandler(previous_); }

}  // namespace eng
