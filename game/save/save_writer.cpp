/*
 * Runs queued save jobs one by one on a background thread. A job passes from Add through jobs_ to
 * Run, which fills its bytes with make if set, has RunJob write them and reports through done. One
 * mutex guards the queue, flags and spare buffer, but is released while a job works, so Add never
 * waits for the disk. The finished job's buffer becomes the spare for a later save.
 */
#include "game/save/save_writer.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"

namespace {

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Add(SaveWriter::Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      // Started under the lock, so two first callers cannot both start a thread.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the job being written has already left it, and busy_ covers it
    // until its done has returned.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }
  std::vector<std::uint8_t> TakeSpare() {
    std::lock_guard lock(mutex_);
    return std::move(spare_);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      // Stopping ends the loop only once the queue is empty, so saves queued before shutdown still
      // reach the disk.
      if (jobs_.empty()) return;
      SaveWriter::Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      // A job that brought its own bytes leaves the spare alone; its buffer replaces the spare
      // afterwards.
      if (job.make) job.bytes = std::move(spare_);
      lock.unlock();
      if (job.make) {
        job.make(job.bytes);
        job.make = nullptr;  // lets go of what it read before the job counts as done
      }
      const bool ok = RunJob(job);
      if (job.done) job.done(ok);
      // Grown here, on this thread, so the next save finds the room ready.
      job.bytes.resize(job.bytes.capacity());
      lock.lock();
      spare_ = std::move(job.bytes);
      busy_ = false;
      idle_.notify_all();
    }
  }
  static bool RunJob(const SaveWriter::Job& job) {
    try {
      const std::string where = eng::Paths::ForMessage(job.file);
      // Empty bytes mean serialising gave nothing; stopping here keeps the old file from being
      // replaced by an empty one.
      if (job.bytes.empty()) {
        eng::LogError("SaveManager: nothing to write to " + where);
        return false;
      }
      std::error_code ec;
      if (job.keepOld && std::filesystem::exists(job.file, ec)) {
        auto copy = eng::KeepCopyAside(job.file, ".bad", 3);
        if (!copy) {
          eng::LogError("SaveManager: cannot keep the damaged " + where + " aside (" + copy.Error() +
                        "); not saving over it");
          return false;
        }
      }
      eng::Log(where);
      if (!eng::WriteSaveFile(job.file, job.bytes, job.keepPrevious)) {
        eng::LogError("SaveManager: writing " + where + " failed; the old file stays");
        return false;
      }
      return true;
    } catch (const std::exception& e) {
      // Nothing may leave the thread: a failure is reported like any failed write.
      eng::LogError(std::string("SaveManager: writing failed: ") + e.what());
      return false;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<SaveWriter::Job> jobs_;
  std::vector<std::uint8_t> spare_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void SaveWriter::Write(Job job) { TheWorker().Add(std::move(job)); }

void SaveWriter::Wait() { TheWorker().Wait(); }

std::vector<std::uint8_t> SaveWriter::TakeBuffer() { return TheWorker().TakeSpare(); }
