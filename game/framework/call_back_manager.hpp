#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/// The record handed to a completion; it carries nothing.
class CallData {};

/// One pending completion. `isEnd` is the only field another thread writes: store true with
/// release when the work is done; the poll reads it with acquire.
class CallBack {
 public:
  int count = 0;
  std::shared_ptr<CallData> data = std::make_shared<CallData>();
  std::function<void(CallData&)> action;
  std::atomic<bool> isEnd{false};
};

/// Brings the end of work done elsewhere back to the main thread, at the start of every fixed step.
class CallBackManager {
 public:
  /// Registers a completion; the caller keeps the record and sets its `isEnd`.
  static std::shared_ptr<CallBack> AddCallBack(std::function<void(CallData&)> action);
  /// Runs finished completions in order of registration; drops one after 1000 unfinished polls.
  /// A completion that throws is logged and dropped, and the poll goes on.
  static void FixedUpdate();
  static std::vector<std::shared_ptr<CallBack>>& delegates();
};
