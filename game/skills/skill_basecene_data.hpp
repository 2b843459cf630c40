#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/skills/skill_data.hpp"

class CharacterEntity;

/// Skill editor component: keeps one skill's timeline and saves it as "SkillData/<skillName>.data"
/// under the persistent data folder, copies that file to "PackagedData/SkillData/" and reads it
/// back. The timeline is serialised on the calling thread; a worker of this component writes and
/// copies the files, one job at a time in the order asked, so the live timeline is never read
/// off the main thread.
class SkillBaseceneData : public eng::Component {
 public:
  std::string skillName;
  std::shared_ptr<SkillData> skillData = std::make_shared<SkillData>();
  std::filesystem::path savePath;
  /// False while a save is being written.
  std::atomic<bool> isSaveEnd{true};
  /// Called on the worker as each save starts writing; tests hold a save there.
  std::function<void()> onWriteStart;

  SkillBaseceneData();
  ~SkillBaseceneData() override;
  SkillBaseceneData(const SkillBaseceneData&) = delete;
  SkillBaseceneData& operator=(const SkillBaseceneData&) = delete;

  /// Writes the skill's file in the background; does nothing while a save runs or when the name
  /// is not a plain file name (logged).
  void SaveData();
  /// Saves, then copies the finished file (that of the save already running, if one is) into
  /// the packaged folder.
  void Becoming();
  /// Empties the key frames and saves.
  void Clear();
  /// Reads the skill's file into `skillData`; a missing, unreadable or damaged file (logged and
  /// left as it is) gives a new timeline. Either way it carries the skill's name.
  void GetData();

  /// The full path of the last file written, "" before a save or after a failed one.
  std::string dataPath() const;
  /// Runs and clears the pending report of the last background job; true when there was one.
  bool RunDeBuger();
  /// Blocks until every queued background job has run.
  void WaitForJobs();

  /// The scene object "Hits", looked up once.
  eng::SceneObject* hits();
  /// The character on this object, looked up once.
  CharacterEntity* chess();

  /// A name that makes one file directly in its folder: not empty, no separators, no "..".
  static bool IsPlainName(const std::string& name);

  void OnFrame() override;

 private:
  struct Jobs;
  std::unique_ptr<Jobs> jobs_;
  eng::Ref<eng::SceneObject> _hits;
  eng::Ref<CharacterEntity> _chess;
};
