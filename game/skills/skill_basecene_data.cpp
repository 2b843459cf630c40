/*
 * Saves, copies and loads one skill's timeline file, with file writes on a worker thread and reads
 * on the caller's. SaveData turns the timeline into bytes and queues a write, Becoming queues a
 * copy behind it, and GetData replaces the timeline directly. The jobs and the component share the
 * last path, a success flag and one pending report, guarded by the worker's mutex. OnFrame takes
 * that report out and runs it, which is how a job's outcome reaches the log.
 */
#include "game/skills/skill_basecene_data.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/platform/paths.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/file_tools.hpp"
#include "game/framework/serialize_helper.hpp"

namespace fs = std::filesystem;

namespace {

fs::path SkillFolder() { return eng::Paths::PersistentDataPath() / "SkillData"; }
fs::path PackagedFolder() { return eng::Paths::PersistentDataPath() / "PackagedData" / "SkillData"; }
std::string FileName(const std::string& skillName) { return skillName + ".data"; }

}  // namespace

// One worker thread per component, started on first use; jobs run in the order asked, so a copy
// queued behind a save waits for it without polling.
struct SkillBaseceneData::Jobs {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> queue;
  // True while a job has left the queue but still runs. Without it Wait would return during the
  // last job, when the queue is already empty.
  bool busy = false;
  bool stop = false;
  std::thread thread;
  // Written by the jobs, read by the main thread, both under the lock.
  std::string dataPath;
  bool lastSaveOk = false;
  // A single slot: a later report replaces one that RunDeBuger has not taken yet.
  std::function<void()> report;

  ~Jobs() {
    {
      std::lock_guard lock(mutex);
      // Set under the lock, so the worker cannot test the flag, miss the wake-up and sleep on.
      // Jobs still queued run first, because Run returns only on an empty queue.
      stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }
  void Add(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(job));
      // The new thread blocks on the mutex until this scope ends, so it starts with the job
      // already queued.
      if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    // Returns at once if nothing was ever queued. A job must not call this: busy stays true until
    // that job ends, so the wait would never finish.
    idle.wait(lock, [this] { return queue.empty() && !busy; });
  }
  void Report(std::function<void()> r) {
    std::lock_guard lock(mutex);
    report = std::move(r);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !queue.empty(); });
      if (queue.empty()) return;  // stopping with nothing left to do
      std::function<void()> job = std::move(queue.front());
      queue.pop_front();
      busy = true;
      // The job runs without the lock, so it can lock the mutex itself to store its result, and
      // callers can queue more meanwhile.
      lock.unlock();
      try {
        job();
      } catch (const std::exception& e) {
        // Nothing may leave the thread; the editor sees the failure in its report.
        Report([what = std::string(e.what())] { eng::LogError(what); });
      }
      lock.lock();
      busy = false;
      idle.notify_all();
    }
  }
};

SkillBaseceneData::SkillBaseceneData() : jobs_(std::make_unique<Jobs>()) {}

// Queued writes finish before the component goes; they use its members.
SkillBaseceneData::~SkillBaseceneData() { jobs_->Wait(); }

bool SkillBaseceneData::IsPlainName(const std::string& name) {
  // "fire_1" passes; "", "a/b", "..", and also "a..b" are refused.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

void SkillBaseceneData::SaveData() {
  savePath = SkillFolder();
  if (!isSaveEnd.load(std::memory_order_acquire)) return;
  if (!IsPlainName(skillName)) {
    eng::LogError("SkillBaseceneData: \"" + skillName + "\" is not a plain file name; nothing saved");
    return;
  }
  eng::Log("Save");
  SkillData::RegisterTypes();
  // The image is taken here, so the worker never reads the timeline the editor goes on changing.
  skillData->skillName = skillName;
  // The marks are cleared in the live timeline, not in a copy, so the file holds false for them.
  // Null frames and null actions are skipped.
  for (const auto& key : skillData->keyList)
    if (key)
      for (const auto& act : key->keyAction)
        if (act) act->isPlay = false;
  std::vector<std::uint8_t> bytes = SerializeHelper::SerializeToBinary(skillData);
  // Must come before Add. Otherwise a quick job could set the flag to true first, and this store
  // would then leave it false and block later saves.
  isSaveEnd.store(false, std::memory_order_release);
  // The job owns copies of folder, name and bytes, so a changed skillName or savePath does not
  // affect a write already queued.
  jobs_->Add([this, folder = savePath, name = FileName(skillName), bytes = std::move(bytes)] {
    if (onWriteStart) onWriteStart();
    // An empty image is not written; it gives an empty path, which counts as a failed save below.
    std::string path = bytes.empty() ? std::string() : FileTools::OutText(folder, name, bytes);
    {
      std::lock_guard lock(jobs_->mutex);
      jobs_->dataPath = path;
      jobs_->lastSaveOk = !path.empty();
      if (path.empty())
        jobs_->report = [where = eng::Paths::ForMessage(folder / name)] {
          eng::LogError("SkillBaseceneData: saving " + where + " failed");
        };
      else
        jobs_->report = [shown = eng::QuoteForMessage(path)] { eng::Log(shown); };
    }
    // Stored after the result, so whoever sees true here also finds the path and flag of this
    // save.
    isSaveEnd.store(true, std::memory_order_release);
  });
}

void SkillBaseceneData::Becoming() {
  SaveData();
  if (!IsPlainName(skillName)) return;
  const fs::path target = PackagedFolder() / FileName(skillName);
  eng::Log(eng::QuoteForMessage(dataPath()));
  eng::Log(eng::Paths::ForMessage(target));
  // The source path is read inside the job, since it is known only once the save ahead in the
  // queue has run.
  jobs_->Add([this, target] {
    std::string from;
    {
      std::lock_guard lock(jobs_->mutex);
      if (jobs_->lastSaveOk) from = jobs_->dataPath;
    }
    if (from.empty()) {
      jobs_->Report([where = eng::Paths::ForMessage(target)] {
        eng::LogError("SkillBaseceneData: the save failed, so " + where + " was not written");
      });
      return;
    }
    if (!FileTools::CopyTo(eng::Paths::FromUtf8(from), target))
      jobs_->Report([where = eng::Paths::ForMessage(target)] {
        eng::LogError("SkillBaseceneData: copying to " + where + " failed");
      });
  });
}

void SkillBaseceneData::Clear() {
  skillData->keyList.clear();
  SaveData();
}

void SkillBaseceneData::GetData() {
  savePath = SkillFolder();
  eng::Log(eng::Paths::ForMessage(savePath));
  // Called with an empty reason when the file simply does not exist yet; then nothing is logged.
  auto fresh = [this](const std::string& why) {
    if (!why.empty())
      eng::LogError("SkillBaseceneData: " + why + "; a new timeline is used and the file is left as it is");
    skillData = std::make_shared<SkillData>();
    skillData->skillName = skillName;
  };
  if (!IsPlainName(skillName)) {
    fresh("\"" + skillName + "\" is not a plain file name");
    return;
  }
  const std::string where = eng::Paths::ForMessage(savePath / FileName(skillName));
  auto read = FileTools::ReadFile(savePath, FileName(skillName));
  if (!read) return fresh("cannot read " + where + ": " + read.Error());
  // A successful read without a value means there is no file, unlike the error handled above.
  if (!read.Value()) return fresh("");
  SkillData::RegisterTypes();
  eng::nrbf::Repairs repairs;
  auto loaded = SerializeHelper::DeserializeWithBinary<SkillData>(*read.Value(), &repairs);
  if (!loaded) return fresh(where + " is damaged (" + loaded.Error() + ")");
  if (!loaded.Value()) return fresh(where + " holds no timeline");
  for (const eng::nrbf::Repair& repair : repairs) {
    // A value of the wrong kind rejects the whole file; other repairs are logged and the loaded
    // timeline is kept.
    if (repair.kind == eng::nrbf::Repair::Kind::WrongKind) return fresh(where + " is damaged (" + repair.Text() + ")");
    eng::LogError("SkillBaseceneData: " + where + ": " + repair.Text());
  }
  skillData = std::move(loaded).Value();
  // The component's name wins over the one stored in the file, so a renamed file carries its
  // current name.
  skillData->skillName = skillName;
}

std::string SkillBaseceneData::dataPath() const {
  std::lock_guard lock(jobs_->mutex);
  return jobs_->dataPath;
}

bool SkillBaseceneData::RunDeBuger() {
  std::function<void()> report;
  {
    std::lock_guard lock(jobs_->mutex);
    // Taken out under the lock but run after it is released, so logging does not hold up the
    // worker and each report runs once.
    report.swap(jobs_->report);
  }
  if (!report) return false;
  report();
  return true;
}

void SkillBaseceneData::WaitForJobs() { jobs_->Wait(); }

void SkillBaseceneData::OnFrame() { RunDeBuger(); }

eng::SceneObject* SkillBaseceneData::hits() {
  if (!_hits) _hits = eng::Scene::FindByName("Hits");
  return _hits.Get();
}

CharacterEntity* SkillBaseceneData::chess() {
  if (!_chess && sceneObject()) _chess = sceneObject()->Get<CharacterEntity>();
  return _chess.Get();
}
