/*
 * Sends failed assertions to a replaceable handler, aborting unless it throws, and records which
 * thread counts as the main one. The handler and the thread id are process-wide atomics, so both
 * can be reached from several threads.
 */
#include "engine/core/assert.hpp"

#include <atomic>
#include <cstdlib>
#include <thread>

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

// A default-constructed id names no thread and here means that none has claimed the role yet.
std::atomic<std::thread::id> mainThread{};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler next) { return handler.exchange(next ? next : &DefaultHandler); }

void AssertFailed(const char* condition, std::string message, const char* file, int line) {
  AssertInfo info{condition, std::move(message), file, line};
  handler.load()(info);
  std::abort();
}

bool IsMainThread() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id seen = mainThread.load(std::memory_order_acquire);
  // When two threads race to claim, the loser's failed exchange loads the winner's id into seen,
  // so the comparison below returns false for it.
  if (seen == std::thread::id{} && mainThread.compare_exchange_strong(seen, self)) return true;
  return seen == self;
}

AssertionFailure::AssertionFailure(const AssertInfo& failed)
    : std::logic_error(fmt::format("{} ({}) at {}:{}", failed.message, failed.condition, failed.file, failed.line)),
      info(failed) {}

ScopedThrowingAsserts::ScopedThrowingAsserts() : previous_(SetAssertHandler(&ThrowingHandler)) {}
// Puts back the handler this scope replaced, so nested scopes must end in reverse order.
ScopedThrowingAsserts::~ScopedThrowingAsserts() { SetAssertHandler(previous_); }

}  // namespace eng
