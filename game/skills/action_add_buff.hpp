#pragma once
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/skills/action_base.hpp"

/// Puts buff `buffID` made by the caster on the template's `target` objects (Play; advances at
/// the next tick), and is the on-hit buff of projectiles, blasts and particle damage (AddBuff).
/// For a player caster the duration and the "X" of `dataStr` come from the skill's slots; the
/// data text is rebuilt at every init, so a later monster cast never inherits a player's value.
class ActionAddBuff : public ActionBase {
 public:
  int durationIndex = -1;  // slot giving the duration, whole seconds (player caster)
  int dataIndex = -1;      // slot replacing "X" in dataStr (player caster)
  /// First data entry of the buff, with the placeholder "X" (such as "BEDMG(X%)").
  std::string dataStr;
  bool fast = false;  // not read
  int buffID = 0;
  bool isSelf = false;      // Play buffs nobody
  float durationTime = -1;  // seconds; -1 keeps the row's duration
  ActionTargets target;     // set on the template, not the handed-down targets
  std::string useDataStr;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
  /// Gives `c` the buff (null: nothing).
  void AddBuff(CharacterEntity* c);
  /// Gives the character on `o` the buff; nothing when it carries none.
  void AddBuff(eng::SceneObject* o);

 private:
  bool dataBuilt_ = false;
};
