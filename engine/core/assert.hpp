#pragma once
#include <stdexcept>
#include <string>

/// Assertions are for programmer errors only: a dead handle dereferenced, a call from the wrong
/// thread, a body changed inside a physics callback, a type registered twice. Bad content and bad
/// files are never asserted on; they take their logged error path. Assertions stay on in every
/// build, and tests replace the handler to see them.
#define ENG_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::eng::AssertFailed(#condition, (message), __FILE__, __LINE__))

namespace eng {

struct AssertInfo {
  const char* condition = "";
  std::string message;
  const char* file = "";
  int line = 0;
};

/// Called on a failed assertion. A handler may throw (tests do) or return; when it returns, the
/// process aborts, so the code after an assertion never runs with its condition false.
using AssertHandler = void (*)(const AssertInfo&);

/// Installs `handler` (null restores the default, which logs the failure and aborts) and returns
/// the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

[[noreturn]] void AssertFailed(const char* condition, std::string message, const char* file, int line);

/// True on the main thread. The main thread is the first one to ask: the handle table asks when
/// the first engine object is made, which the app and every test do before any worker starts.
bool IsMainThread();

/// What the throwing handler of tests throws.
class AssertionFailure : public std::logic_error {
 public:
  explicit AssertionFailure(const AssertInfo& info);
  AssertInfo info;
};

/// Installs a handler that throws `AssertionFailure` while it lives, so a test can
/// `EXPECT_THROW(..., eng::AssertionFailure)`.
class ScopedThrowingAsserts {
 public:
  ScopedThrowingAsserts();
  ~ScopedThrowingAsserts();
  ScopedThrowingAsserts(const ScopedThrowingAsserts&) = delete;
  ScopedThrowingAsserts& operator=(const ScopedThrowingAsserts&) = delete;

 private:
  AssertHandler previous_;
};

}  // namespace eng
