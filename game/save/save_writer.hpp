#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

/// The one thread that writes slot files: jobs run one at a time in the order asked, each an
/// atomic replace of its file with its digest (eng::WriteSaveFile). Nothing of the live game is
/// touched there: a job carries its bytes, or a copy of the state that `make` turns into them.
class SaveWriter {
 public:
  struct Job {
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes;
    /// When set, run on the writer thread first to fill `bytes` (handed the writer's kept
    /// buffer); it must not throw and may read only what the job owns.
    std::function<void(std::vector<std::uint8_t>&)> make;
    /// Keep the file on disk as file + ".bad" before writing over it (it was damaged), unless
    /// that copy is kept already.
    bool keepOld = false;
    /// Keep the file on disk as its previous copy, file + ".prev" (it read whole).
    bool keepPrevious = false;
    /// Called on the writer thread with whether the file now holds `bytes`; must not throw.
    std::function<void(bool)> done;
  };
  /// Queues a job; starts the thread on first use.
  static void Write(Job job);
  /// Blocks until every queued job has run.
  static void Wait();
  /// The bytes buffer of the last job run, sized to its capacity (its contents are old), for the
  /// next save to write over: its memory is kept, so a save does not fault in and zero a fresh
  /// buffer on the main thread. Empty when none is kept or a job is still waiting for its turn.
  static std::vector<std::uint8_t> TakeBuffer();
};
