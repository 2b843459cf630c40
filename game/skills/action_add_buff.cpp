/*
 * Gives a configured buff to characters and, for a player caster, replaces its duration and first
 * data entry with numbers from the skill. init works these out once per run, and both AddBuff
 * forms end in the character one, which writes them over the buff just made. Play covers the
 * template's own targets; other steps call AddBuff directly for whatever they hit.
 */
#include "game/skills/action_add_buff.hpp"

#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/serial/dotnet_number.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/step_support.hpp"

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

void ActionAddBuff::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                         float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  dataBuilt_ = false;
  useDataStr.clear();
  if (!step_support::CasterIsPlayer(*this) || !skill) return;
  if (durationIndex != -1) durationTime = std::trunc(skill->GetPara(durationIndex, 0, false, nullptr, false));
  if (dataIndex != -1) {
    // With dataStr "BEDMG(X%)" and a slot value of 15 this gives "BEDMG(15%)".
    useDataStr = ReplaceAll(dataStr, "X", eng::FormatSingleGeneral(step_support::SlotValue(*this, dataIndex), 7));
    dataBuilt_ = true;
  }
}

void ActionAddBuff::Play() {
  if (isSelf) return;
  for (const auto& ref : target)
    if (eng::SceneObject* o = ref.Get()) AddBuff(o);
}

void ActionAddBuff::UpTime(float, int) { ActionEnd(); }

void ActionAddBuff::AddBuff(eng::SceneObject* o) {
  if (o) AddBuff(o->Get<CharacterEntity>());
}

void ActionAddBuff::AddBuff(CharacterEntity* c) {
  if (!c) return;
  std::shared_ptr<BattleBuff> b = c->AddBuff(buffID, true, self.Get(), nullptr);
  if (!b) return;  // a missing row (logged) or charges added to a standing buff
  if (durationTime != -1) b->duration = durationTime;
  if (!dataStr.empty() && dataIndex != -1 && dataBuilt_) {
    if (b->datas.empty()) {
      b->datas.push_back(useDataStr);
    } else {
      b->datas.front() = useDataStr;
    }
  }
  // Comes after the new duration is written, so that the update works from it.
  b->UpDuration();
}
