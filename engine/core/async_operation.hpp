#pragma once
#include <memory>

namespace eng {

/// Something that finishes on a later frame: a scene load, an asset load. Routines can
/// `co_await` one. Read on the main thread only.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  float progress = 0.0f;  // 0..1
  bool isDone = false;
  /// False when the operation ended without its result (unknown scene, missing file).
  bool succeeded = false;

  void Finish(bool ok = true) {
    progress = 1.0f;
    isDone = true;
    succeeded = ok;
  }
};

/// An asynchronous asset load; `asset` is null when the resource is missing.
template <class T>
class AsyncLoad : public AsyncOperation {
 public:
  std::shared_ptr<T> asset;
};

}  // namespace eng
