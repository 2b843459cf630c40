#pragma once
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/particles/min_max_value.hpp"
#include "game/skills/action_base.hpp"

namespace eng {
class ParticleEmitter;
}

/// Scales the running time and the size of the skill's particle effects, from the values the
/// template's particle systems had at the first init of this object, so repeated plays of a
/// pooled skill never compound. Advances at once.
class ActionSetParticle : public ActionBase {
 public:
  /// A particle system's settings as recorded.
  struct ParData {
    float duration = 0;
    eng::MinMaxValue startLifetime;
  };

  int timeIndex = -1;  // slot for `showTime` (player caster)
  int sizeIndex = -1;  // slot for `size` (player caster)
  /// Base local scale of the effect's parts; zero switches the size change off.
  eng::Vec3 startSize;
  /// Time factor; 0 switches the time change off.
  float showTime = 0;
  float size = 0;
  eng::Ref<eng::SceneObject> targetEFT;
  /// Record the particle systems at the next init (cleared once recorded).
  bool isFast = true;
  /// Each recorded particle system once, in the order found.
  std::vector<std::pair<eng::Ref<eng::ParticleEmitter>, ParData>> parDic;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void SetTime(float timeZoom);
  void SetSize(float _size);
  /// The active particle systems on the step's object and below.
  std::vector<eng::ParticleEmitter*> GetList() const;
};
