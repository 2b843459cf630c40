/*
 * Keeps pending completions in one process-wide list and polls it: finished entries are removed
 * and run, unfinished ones are counted until they expire. Only isEnd is atomic; the list has no
 * lock.
 */
#include "game/framework/call_back_manager.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"

std::vector<std::shared_ptr<CallBack>>& CallBackManager::delegates() {
  static std::vector<std::shared_ptr<CallBack>> list;
  return list;
}

std::shared_ptr<CallBack> CallBackManager::AddCallBack(std::function<void(CallData&)> action) {
  auto cb = std::make_shared<CallBack>();
  cb->action = std::move(action);
  delegates().push_back(cb);
  return cb;
}

void CallBackManager::FixedUpdate() {
  auto& list = delegates();
  std::size_t n = list.size();
  // The count is taken up front, so completions registered by a running action wait for the next
  // poll. After an erase the index stays, as the next entry has moved into its place.
  for (std::size_t i = 0; i < n && i < list.size();) {
    std::shared_ptr<CallBack> cb = list[i];
    if (cb->isEnd.load(std::memory_order_acquire)) {
      // Removed before it runs, so a completion that fails never runs twice.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      --n;
      try {
        if (cb->action) cb->action(*cb->data);
      } catch (const std::exception& e) {
        eng::LogError(std::string("CallBack: ") + e.what());
      } catch (...) {
        eng::LogError("CallBack: unknown error");
      }
      continue;
    }
    if (++cb->count >= 1000) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      --n;
      continue;
    }
    ++i;
  }
}
