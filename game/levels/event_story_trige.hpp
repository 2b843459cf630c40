#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {
class SceneObject;
class Timeline;
}  // namespace eng
class CharacterEntity;
class SCA_BOSS_Door;
class UI_Story;

/// A story trigger: an area that plays a short scripted scene, chosen by its flag name, when the
/// player walks in. "FAST_SHOP" plays the shop keeper's introduction (its timeline, then a
/// dialogue), "Story_Priests" and "Priests_ON" the priest's dialogues, and "FAST_BOSS_1" to
/// "FAST_BOSS_4" the entrances of the stage bosses behind the sibling "BOSS_Door". Running sets
/// the story flag, so a scene is not played again in the slot; the boss entrances run once per
/// level through the level's boss flag instead. A trigger whose needed flag is not set as it is
/// made stays inactive for the scene.
///
/// Every wait holds Refs and is tied to the trigger's object, so it does nothing once the scene
/// is gone. A step that misses a named child, a template or the timeline logs which, gives the
/// player control and the camera back and closes the dialogue it opened; the trigger stays spent.
class Event_StoryTrige : public eng::Component {
 public:
  /// Longest descent of the last boss before it gets control where it is (seconds).
  static constexpr float kDescentCap = 10;

  // Set on the scene.
  std::string flagName;
  std::string flagNeed;
  /// The shop introduction's timeline.
  eng::Ref<eng::Timeline> timeline;

  /// The trigger has run in this scene.
  bool isRun = false;

  /// Runs the trigger for `character` (see the class comment); nothing for a missing character
  /// or one that is not the player.
  void Run(CharacterEntity* character);

  void OnCreate() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override;

 private:
  void ShopIntro();
  void BossDescent();
  void BossShort();
  void BossFirstMeeting();
  void BossSkeletonKing();
  void BossTwins();

  /// A named child of the trigger; null (logged, control given back) when missing.
  eng::SceneObject* Child(const char* name);
  /// The sibling "BOSS_Door"; null (logged, control given back) when missing.
  SCA_BOSS_Door* Door();
  /// A template spawned without a parent; null (logged, control given back) when it cannot be.
  CharacterEntity* SpawnBoss(const char* name);
  /// Logs the failed step, gives the player control and the camera back, closes a dialogue this
  /// trigger opened and lets a boss door with no boss open.
  void Fail(const std::string& what);
  /// A wait of `time` seconds of game time, dropped with the trigger's object.
  void After(float time, std::function<void()> action);
  void Descend(eng::Ref<CharacterEntity> boss, float endY, float elapsed);
  /// Keeps `c` without control (every fixed step) until Release gives it `control`.
  void Hold(CharacterEntity* c);
  void Release(CharacterEntity* c, bool control);

  eng::Ref<UI_Story> story_;
  eng::Ref<SCA_BOSS_Door> door_;
  /// The boss the first meeting spawned.
  eng::Ref<CharacterEntity> boss_;
  /// A step failed: the waits still queued do nothing.
  bool failed_ = false;
  std::vector<eng::Ref<CharacterEntity>> held_;
  bool holding_ = false;
};
