// The skill timeline records as the MS-NRBF schema knows them: every saved field in its saved
// order under its .NET name, each class in the game's library.
#include "engine/serial/nrbf_schema.hpp"
#include "game/framework/save_library.hpp"
#include "game/framework/saved_values.hpp"
#include "game/skills/skill_data.hpp"

// The work sits in the initialiser of a local static, so it runs on the first call and later calls
// from SaveData or GetData only pass a check. C++ makes concurrent first calls wait until the
// initialiser is done.
void SkillData::RegisterTypes() {
  static const bool done = [] {
    using namespace eng::nrbf;
    RegisterSavedValues();
    RegisterEnum<ActionName>("ActionName", kGameLibrary);
    // The plus sign is how .NET names a nested type: TargetType inside SkillData.
    RegisterEnum<TargetType>("SkillData+TargetType", kGameLibrary);
    RegisterEnum<SkillType>("SkillData+SkillType", kGameLibrary);
    RegisterEnum<RangeType>("SkillData+RangeType", kGameLibrary);
    // Records are declared from the inside out: the three small ones, then the key frame that
    // lists them, then the timeline that lists key frames.
    RegisterClass<KeyActionData>("KeyActionData", kGameLibrary)
        .Member("isPlay", &KeyActionData::isPlay)
        .Member("groupName", &KeyActionData::groupName)
        .Member("action", &KeyActionData::action);
    // Here effect, nodePath, point and rotation can be absent, while localScale is held by value
    // and starts at 1, 1, 1.
    RegisterClass<SkillEffect>("SkillEffect", kGameLibrary)
        .Member("isCreate", &SkillEffect::isCreate)
        .Member("effect", &SkillEffect::effect)
        .Member("nodePath", &SkillEffect::nodePath)
        .Member("point", &SkillEffect::point)
        .Member("rotation", &SkillEffect::rotation)
        .Member("localScale", &SkillEffect::localScale)
        .Member("delFrame", &SkillEffect::delFrame);
    // The counters loopCount and cdCount are saved as they stand; SaveData resets only isPlay in
    // KeyActionData.
    RegisterClass<SkillAction>("SkillAction", kGameLibrary)
        .Member("groupName", &SkillAction::groupName)
        .Member("loopCount", &SkillAction::loopCount)
        .Member("cdCount", &SkillAction::cdCount)
        .Member("cd", &SkillAction::cd)
        .Member("num", &SkillAction::num)
        .Member("loop", &SkillAction::loop)
        .Member("bullet", &SkillAction::bullet)
        .Member("nodePath", &SkillAction::nodePath)
        .Member("point", &SkillAction::point)
        .Member("scale", &SkillAction::scale)
        .Member("rotation", &SkillAction::rotation);
    // The class name with one "l" and the "Framel" members are part of the saved form, so tidying
    // these strings would no longer match existing files. Both skillEffects and hitEffects hold
    // SkillEffect records.
    RegisterClass<SkilKeyFrame>("SkilKeyFrame", kGameLibrary)
        .Member("isEx", &SkilKeyFrame::isEx)
        .Member("lines", &SkilKeyFrame::lines)
        .Member("frame", &SkilKeyFrame::frame)
        .Member("speed", &SkilKeyFrame::speed)
        .Member("actName", &SkilKeyFrame::actName)
        .Member("isHit", &SkilKeyFrame::isHit)
        .Member("dmgPct", &SkilKeyFrame::dmgPct)
        .Member("bodyTransform", &SkilKeyFrame::bodyTransform)
        .Member("bodyEndFramel", &SkilKeyFrame::bodyEndFramel)
        .Member("hitTransform", &SkilKeyFrame::hitTransform)
        .Member("hitEndFramel", &SkilKeyFrame::hitEndFramel)
        .Member("shake", &SkilKeyFrame::shake)
        .Member("skillEffects", &SkilKeyFrame::skillEffects)
        .Member("skillAction", &SkilKeyFrame::skillAction)
        .Member("hitEffects", &SkilKeyFrame::hitEffects)
        .Member("keyAction", &SkilKeyFrame::keyAction);
    // The root record. Its isHurt grid is held by pointer and may be null. The skillName read from
    // a file is replaced by the component's name in GetData.
    RegisterClass<SkillData>("SkillData", kGameLibrary)
        .Member("isNew", &SkillData::isNew)
        .Member("groupList", &SkillData::groupList)
        .Member("keyList", &SkillData::keyList)
        .Member("maxFrame", &SkillData::maxFrame)
        .Member("skillName", &SkillData::skillName)
        .Member("skillRange", &SkillData::skillRange)
        .Member("isMove", &SkillData::isMove)
        .Member("isSelf", &SkillData::isSelf)
        .Member("rangeType", &SkillData::rangeType)
        .Member("attackRange", &SkillData::attackRange)
        .Member("skillEndPoint", &SkillData::skillEndPoint)
        .Member("isHurt", &SkillData::isHurt)
        .Member("targetType", &SkillData::targetType)
        .Member("minRange", &SkillData::minRange)
        .Member("skillType", &SkillData::skillType);
    // The value carries no result; it only gives the static something to hold.
    return true;
  }();
  (void)done;
}
