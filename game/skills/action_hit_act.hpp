#pragma once
#include <utility>
#include <vector>

#include "engine/anim/anim_curve.hpp"
#include "engine/core/handle.hpp"
#include "game/combat/damage_type.hpp"
#include "game/skills/action_base.hpp"

class ActionAudio;
class ActionHit;
class ActionHitHeal;

/// The multi-hit step: deals shares of a damage base to its targets in a rhythm of regular hits
/// (`oncePct` every `coldFrame` ticks, scaled by `speedCurve`) and the rest (`totalPct`) at
/// `endFrame`, puts them into their hit state and may heal the caster by part of it. Other steps
/// drive it as a companion through Run.
///
/// The damage base is the handed-down hit damage when above 0, else the caster's attack times
/// the skill's pct: every cast by a character hands down 0, which would make every share 0.
/// The curve is read at frameCount / endFrame clamped to [0, 1], at 1 when endFrame ≤ 0.
class ActionHitAct : public ActionBase {
 public:
  int coldFrame = 5;
  int endFrame = 0;
  float totalPct = 0;
  float oncePct = 0;
  bool downHit = false;
  float shake = 0;
  bool HitEft = false;
  bool isHeal = false;
  bool isAuido = false;
  float playRate = 1;
  bool isShot = false;
  float nowRate = 0;
  int cdF = 0;  // ticks since the last regular hit; kept across runs
  DamageType damageType = DamageType::Melee;
  eng::AnimCurve speedCurve = eng::AnimCurve::Constant(1);
  std::vector<eng::Ref<CharacterEntity>> list;
  eng::Ref<ActionHit> actionHit;
  eng::Ref<ActionHitHeal> actionHitHeal;
  /// Damage base per target character; the first entry for a character wins.
  std::vector<std::pair<eng::Ref<CharacterEntity>, float>> dmgDic;
  eng::Ref<ActionAudio> actionAuido;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void UpTime(float time, int frameCount) override;
  /// One tick's work; advances at the end frame only when `isTure` (the step's own tick).
  void Run(float time, int frameCount, bool isTure);
  /// One hit of share `rate` on every target; the targets' animations play at `speed`.
  void HitDmg(float dmg, float rate, float speed, bool isLast);
  /// One regular share on the target whose object is `hitTarget` (for template events).
  void HitOne(eng::SceneObject* hitTarget);
  /// The damage base of `c`, 0 when it is not a target.
  float BaseOf(const CharacterEntity* c) const;

 private:
  void HitTarget(CharacterEntity& c, float d, float rate);
};
