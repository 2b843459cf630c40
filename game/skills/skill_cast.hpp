#pragma once
#include <memory>
#include <string>

class ActionSequence;
class CharacterEntity;
class SkillBase;
namespace eng {
class SceneObject;
}

/// Starting skills' object templates: the work behind the player's cast event
/// (CharacterEntity::PlayerCastSkill) and the spawning shared with monster casts.
class SkillCast {
 public:
  /// Takes the template `templateName` from the pool under `parent` and returns its runner.
  /// A missing template (logged by the pool) or one without an ActionSequence on its root
  /// (logged here, the object goes back to the pool) gives null.
  static ActionSequence* SpawnRunner(const std::string& templateName, eng::SceneObject* parent);

  /// Releases a player skill: its cooldown starts (`nowCD` = `cd`), its template comes from the
  /// pool under the caster at the row's `pos`, turned to the caster's facing (world y angle 0
  /// facing right, 180 facing left), its runner starts with no targets, and its x scale follows
  /// the facing when the row says `isInvert`. Unless `isFusionSkill`, the companion slot (3 for
  /// skill ids from 3000, else 2) is cast the same way when it is filled. Returns the runner
  /// started, or null (logged) when there is no skill, no treasure row, or no runner.
  static ActionSequence* PlayerCastSkill(CharacterEntity& caster, std::shared_ptr<SkillBase> data, bool isFusionSkill);
};
