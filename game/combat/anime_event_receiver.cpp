/*
 * Turns animation events into combat actions for one character. OnCreate finds the weapon root,
 * hit box, warning anchor and owning character; later events read those handles again, since the
 * objects behind them can be destroyed in between. ActStart and ActEnd pick a branch by event
 * name, while the other operations act directly. The combo runs through attackCount: NextAttack
 * raises it and changes the character's state, Swing turns it into damage, shake and talent
 * extras, and ActEnd("Attack") puts it back to 0. RegisterEvents must have run before clips can
 * reach these operations by name.
 */
#include "game/combat/anime_event_receiver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/event_methods.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/combat/state_names.hpp"
#include "game/combat/weapon_hit.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

// Damage factor of each combo step.
constexpr std::array<float, 3> kComboPct = {1.0f, 1.55f, 2.25f};
constexpr float kLungeUnits = 0.5f;
// Directions handed to Move for the combo lunge, chosen by FacingRight.
constexpr float kFaceRight = 270, kFaceLeft = 90;
constexpr float kHearingUnits = 20;  // a monster's event sounds are heard this close to the player
constexpr float kShotShake = 0.25f;  // share of attackShake
// Added for each enemy the storm strikes, independent of attackShake.
constexpr float kSwordStormShake = 2;
// The ShowEFT index that bypasses WeaponLogic, whose own indexes are 0 to 2.
constexpr int kShotSlashEvent = 100;

// Facing is kept in the sign of the x scale; a scale of exactly 0 counts as left.
bool FacingRight(const CharacterEntity& c) { return c.transform().localScale.x > 0; }

// Null in, null out: a missing parent or path gives null, so lookups can be chained, as OnCreate
// does for WeaponRoot and then Weapon.
eng::SceneObject* ChildObject(eng::SceneObject* obj, std::string_view path) {
  eng::Transform* t = obj ? obj->transform.Find(path) : nullptr;
  return t ? t->sceneObject() : nullptr;
}

void ShotSlash(CharacterEntity& c) {
  eng::SceneObject* owner = c.sceneObject();
  if (eng::SceneObject* eft = ObjectPool::Instantiate("SEF_Shot_Slash", owner)) {
    // A pooled object may still carry the placement of its last use, so position and scale are
    // written again.
    eft->transform.SetLocalPosition({0, 1.58f, 0});
    eft->transform.SetLocalScale(owner->transform.localScale);
  }
}

// The third swing's sword storm: each enemy its trigger touches is struck once.
void SwordStorm(CharacterEntity& c, eng::SceneObject* parent, const HitActionData& act) {
  eng::SceneObject* eft = ObjectPool::Instantiate("SEF_SwordStorm", parent);
  if (!eft) return;
  eft->transform.SetLocalPosition({-0.351f, -0.121f, 0});
  eft->transform.SetLocalEulerAngles({0, 0, -83.707f});
  eft->transform.SetLocalScale({0.2342857f, 0.5714285f, 0.2857143f});
  // The damage comes from this relay's callback. Without the relay the effect still plays but
  // hurts nobody.
  auto* relay = eft->GetInChildren<ParticleCollisionEevent>();
  if (!relay) {
    eng::LogError(eft->name + ": no ParticleCollisionEevent to strike with");
    return;
  }
  // Copied now, because the callback runs later, when the caller's act may be gone.
  const float pct = act.pct();
  // Copies of the callback must share one list, and a non-mutable lambda could not append to a
  // list captured by value. A new list per storm lets the next one strike the same enemies again.
  auto struck = std::make_shared<std::vector<eng::Ref<CharacterEntity>>>();
  // The effect can outlast its character; through the handle a late contact finds null and does
  // nothing.
  eng::Ref<CharacterEntity> owner(&c);
  relay->hitAction = [owner, struck, pct](eng::SceneObject* o) {
    CharacterEntity* me = owner.Get();
    CharacterEntity* t = o ? o->Get<CharacterEntity>() : nullptr;
    if (!me || !t || !me->isEnemy(*t)) return;
    if (std::any_of(struck->begin(), struck->end(), [t](const auto& r) { return r.Get() == t; })) return;
    // Recorded before the damage, so a further contact raised while HitDmg runs is already turned
    // away.
    struck->emplace_back(t);
    // Attack is read at the moment of contact, not at the swing: with atk 100 and pct 1.5 the
    // strike passes 150.
    t->HitDmg(me->atk() * pct, false, DamageType::Melee, {}, me, 0, false, 0, -1);
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(kSwordStormShake);
  };
}

}  // namespace

void AnimeEventReceiver::OnCreate() {
  if (isShadow) return;
  eng::SceneObject* obj = sceneObject();
  eng::SceneObject* root = ChildObject(obj, "WeaponRoot");
  weaponRoot = root;
  if (root) {
    // The hit box and its effects meet every layer, whichever character carries them.
    for (eng::Transform* t : Sundries::GetAllChild(&root->transform)) t->sceneObject()->layer = 0;
    eng::SceneObject* weapon = ChildObject(root, "Weapon");
    weaponHit = weapon ? weapon->Get<WeaponHit>() : nullptr;
  }
  redayPoint = ChildObject(obj, "RedayPoint");
  // The character sits above this object, while the weapon and the anchor sit below it.
  entity = obj->GetInParent<CharacterEntity>();
  attackCount = 0;
  if (entity.IsAlive() && !weaponHit.IsAlive())
    eng::LogError(obj->name + ": no WeaponHit on \"WeaponRoot/Weapon\"; the character's swings hit nothing");
}

void AnimeEventReceiver::OnFixedStep() {
  const CharacterEntity* c = entity.Get();
  eng::SceneObject* root = weaponRoot.Get();
  // Catches a weapon left visible when an attack was broken off before its "Attack" end event. The
  // IsActiveSelf test avoids switching it off again every step.
  if (isHideWeaponRoot && c && !c->isAttack && root && root->IsActiveSelf()) root->SetActive(false);
}

void AnimeEventReceiver::ActStart(const std::string& name) {
  CharacterEntity* c = entity.Get();
  // Swing and NextAttack use the character without testing it and rely on this check.
  if (!c) return;
  if (name == "Attack") {
    Swing();
  } else if (name == "NextAttack") {
    NextAttack();
  } else if (name == "FastAttack") {
    // The next Swing starts again from the first step's factor, 1.0.
    attackCount = 0;
  } else if (name == "initWP") {
    // Arms the hit box at the plain factor, whatever the combo step is.
    if (WeaponHit* hit = weaponHit.Get()) hit->init(c, 1.0f);
  } else if (name == "AtkReday") {
    c->isAtkReday = true;
    if (eng::SceneObject* eft = ObjectPool::Instantiate("EFT_AtkReday_Point", redayPoint.Get()))
      eft->transform.SetLocalPosition({});
    PlayEFTAudio("攻击预警");
  } else if (name == "Shot") {
    // The flags drop before ShotBullet, so code it runs already sees the character as no longer
    // winding up or attacking.
    c->isAtkReday = false;
    c->isAttack = false;
    c->ShotBullet();
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(attackShake * kShotShake);
  }
}

void AnimeEventReceiver::Swing() {
  CharacterEntity* c = entity.Get();
  c->isShot = false;
  // The hit box is a child of this root and would stay inactive along with it, so the root comes
  // on before arming.
  if (eng::SceneObject* root = weaponRoot.Get()) root->SetActive(true);

  // attackCount is public, so the clamp keeps the table index valid: a count of 5 reads the last
  // factor, 2.25.
  const int step = std::clamp(attackCount, 0, static_cast<int>(kComboPct.size()) - 1);
  const bool player = c->isPlayer();
  float factor = kComboPct[static_cast<std::size_t>(step)];
  // The talent adds to the second step's factor instead of multiplying it: a value of 0.2 turns
  // 1.55 into 1.75.
  if (player && attackCount == 1) factor += TalentTreeSaveData::GetTalentData(203, 0);
  if (WeaponHit* hit = weaponHit.Get()) {
    // Cleared at each swing, otherwise the third step's extra action would stay on the hit box for
    // later swings.
    hit->action = nullptr;
    if (player && attackCount == 2 && TalentTreeSaveData::GetTalentData(204, 0) > 0)
      hit->action = [](CharacterEntity* target) { target->UnBlanceHitCount(); };
    hit->init(c, factor);
  }
  // The shake grows with the combo: 1, 1.5 and 2 times attackShake for steps 0, 1 and 2. A swing
  // made in the Run state adds none.
  if (CameraController* cam = CameraController::instance(); cam && c->state() != state_names::Run)
    cam->PlusShake(attackShake * (1 + 0.5f * static_cast<float>(attackCount)));
  c->isAtkReday = false;

  if (player) {
    // The talent value is both the switch and an argument of the extra shot, which goes out on the
    // first step.
    const float freeShot = TalentTreeSaveData::GetTalentData(202, 0);
    if (attackCount == 0 && freeShot > 0 && c->shotCtrl)
      c->shotCtrl->Shot(c->bulletData, c->bulletData ? c->bulletData->bulletPos : MyVector3{}, freeShot, false);
    std::shared_ptr<HitActionData> storm;
    // Both the result and the pointer are tested, since the storm dereferences the data.
    if (attackCount == 2 && TreasuresManager::GetHitActData(5039, storm) && storm)
      SwordStorm(*c, sceneObject(), *storm);
  }
  UpWpPos();
}

void AnimeEventReceiver::NextAttack() {
  CharacterEntity* c = entity.Get();
  // The combo goes on while the attack key is held at this event; otherwise neither the step nor
  // the lunge happens.
  if (!GameInput::GetKey(GameInput::attackKey())) return;
  if (attackCount < 2) {
    ++attackCount;
    // The step counts from 0 and the state names from 1: going from 0 to 1 enters "Attack_2", from
    // 1 to 2 "Attack_3".
    c->SetState("Attack_" + std::to_string(attackCount + 1));
  } else if (TalentTreeSaveData::GetTalentData(201, 0) > 0) {
    // With talent 201 the third step wraps round to the first. Without it the count stays at 2 and
    // no new state is set, though the lunge below still happens.
    attackCount = 0;
    c->SetState(state_names::Attack);
  }
  c->Move(FacingRight(*c) ? kFaceRight : kFaceLeft, kLungeUnits, 0, true, true, false);
}

void AnimeEventReceiver::ActEnd(const std::string& name) {
  CharacterEntity* c = entity.Get();
  if (!c) return;
  if (name == "Attack") {
    if (eng::SceneObject* root = weaponRoot.Get()) root->SetActive(false);
    c->SetState(eng::Name());
    c->isAttack = c->isAtkReday = c->isShot = false;
    // A finished attack ends the combo, so the next one starts at step 0.
    attackCount = 0;
    if (c->rigidbodyCtrl) c->rigidbodyCtrl->initState();
  } else if (name == "Shot") {
    c->SetState(eng::Name());
    // Unlike the end of "Attack", this leaves the combo count, the wind-up flag and the weapon
    // root as they are.
    c->isShot = c->isAttack = false;
  } else if (name == "DropAttack") {
    c->SetState(eng::Name());
    c->isAttack = false;
  } else if (name == "Cast") {
    if (c->rigidbodyCtrl) c->rigidbodyCtrl->isCanCtrl = true;
    // Cleared ahead of CastEnd, so whatever it runs sees a character that is no longer acting.
    c->isAttack = c->isAtkReday = c->isShot = false;
    c->CastEnd();
    c->SetState(eng::Name());
    if (c->rigidbodyCtrl) c->rigidbodyCtrl->initState();
  } else if (name == "AtkReday") {
    c->isAtkReday = false;
  }
}

void AnimeEventReceiver::ShowEFT(int index) {
  CharacterEntity* c = entity.Get();
  if (!c) return;
  if (index != kShotSlashEvent) {
    WeaponLogic(index);
    return;
  }
  std::shared_ptr<HitActionData> act;
  // The lookup result serves as the switch here; act is just the required output. This line needs
  // mp to be exactly 1, the next needs it full, so with mpMax 1 and both entries present two
  // flourishes appear.
  if (TreasuresManager::GetHitActData(5040, act) && c->mp() - 1 == 0) ShotSlash(*c);
  if (TreasuresManager::GetHitActData(5041, act) && c->mp() == c->mpMax()) ShotSlash(*c);
}

void AnimeEventReceiver::WeaponLogic(int index) {
  CharacterEntity* c = entity.Get();
  // Clips can call this directly as well as through ShowEFT, so it checks the character itself.
  if (!c) return;
  auto row = Configs::weapon.Item(0);
  if (!row) {
    eng::LogError("Weapon: no row 0 for the swing effects of " + c->sceneObject()->name);
    return;
  }
  // These point into the row, which stays in scope until the effect is placed. An index outside 0
  // to 2 leaves them null and is logged.
  const std::string* name = nullptr;
  const CFGName::FloatArray* pos = nullptr;
  const CFGName::FloatArray* eul = nullptr;
  switch (index) {
    case 0: name = &row->templateA, pos = &row->posA, eul = &row->eulA; break;
    case 1: name = &row->templateB, pos = &row->posB, eul = &row->eulB; break;
    case 2: name = &row->templateC, pos = &row->posC, eul = &row->eulC; break;
    default: break;
  }
  if (!name || name->empty()) {
    eng::LogError("Weapon: no swing effect " + std::to_string(index) + " in row 0");
    return;
  }
  eng::SceneObject* owner = c->sceneObject();
  // The path starts at the character, one level above this receiver. Without a weapon the effect
  // hangs on the character.
  eng::SceneObject* weapon = ChildObject(owner, "Anime/WeaponRoot/Weapon");
  eng::SceneObject* eft = ObjectPool::Instantiate(*name, weapon ? weapon : owner);
  if (!eft) return;
  eng::Transform& t = eft->transform;
  // A reused effect may still have a mirrored x scale; fabs brings -1 back to 1, so the mirroring
  // comes from the parent alone.
  t.SetLocalScale({std::fabs(t.localScale.x), t.localScale.y, t.localScale.z});
  // The row's offsets are relative to the weapon, so they must be set before the effect moves to
  // the character.
  t.SetLocalPosition(MyMathf::Float2Vec3(*pos));
  t.SetLocalEulerAngles(MyMathf::Float2Vec3(*eul));
  // It plays on beside the character, no longer swinging with the weapon.
  t.SetParent(owner, eng::ParentMode::KeepWorld);
  if (eng::Transform* trail = t.Find("Trail")) trail->SetLocalEulerAngles({0, FacingRight(*c) ? 0.0f : 180.0f, 0});
}

void AnimeEventReceiver::PlayEFTAudio(const std::string& name) {
  if (isShadow) return;
  CharacterEntity* c = entity.Get();
  if (c && !c->isPlayer()) {
    const PlayerController* pc = PlayerController::instance();
    // At exactly 20 units the sound is already dropped. With no player controller there is no
    // distance to test and it plays.
    if (pc && eng::Vec3::Distance(pc->transform().position(), transform().position()) >= kHearingUnits) return;
  }
  if (c)
    c->PlayEffect(name, false, 1);
  else
    AudioManager::PlayEffect(name, false, 1);
}

void AnimeEventReceiver::OnFloat(int on) {
  CharacterEntity* c = entity.Get();
  if (c && c->rigidbodyCtrl) c->rigidbodyCtrl->isFloat = on == 1;
}

void AnimeEventReceiver::OnCollider(int on) {
  CharacterEntity* c = entity.Get();
  if (!c) return;
  const bool show = on == 1;
  // The list can still hold a child that has been destroyed, hence the test before its name is
  // read.
  for (auto& child : c->sceneObject()->children())
    if (!child->IsDestroyed() && (child->name == "Foot" || child->name == "Body")) child->SetActive(show);
  c->OnColliders(show);
}

void AnimeEventReceiver::CastSkill() {
  CharacterEntity* c = entity.Get();
  if (!c) return;
  if (c->isPlayer()) {
    c->PlayerCastSkill(nullptr, false);
  } else {
    // The wind-up ends with the cast, even when the skill row below is missing.
    c->isAtkReday = false;
    if (auto row = Configs::monsterSkills.Item(c->castSkillID)) {
      if (c->aiCtrl) c->aiCtrl->CastSkill(c->aiCtrl->FreshSkill(row));
    } else {
      eng::LogError("MonsterSkills: no row " + std::to_string(c->castSkillID) + " for the cast of " +
                    c->sceneObject()->name + "; nothing starts");
    }
  }
  if (CameraController* cam = CameraController::instance()) cam->PlusShake(SkillBasehake);
}

void AnimeEventReceiver::ChangeWeaponPolygon(int index) {
  if (!entity.IsAlive()) return;
  if (WeaponHit* hit = weaponHit.Get()) hit->ChangeWeaponPolygon(index);
  // The new shape gets the same nudge as a swing.
  UpWpPos();
}

void AnimeEventReceiver::UpWpPos() {
  CharacterEntity* c = entity.Get();
  WeaponHit* hit = weaponHit.Get();
  if (!c || !hit) return;
  eng::Transform& t = hit->transform();
  // A zero vector stands for "not recorded yet".
  if (startWPPos == eng::Vec3{}) startWPPos = t.localPosition;
  // The offset starts from the stored rest, not the current position, so repeated calls cannot
  // drift: a rest of (1, 2, 0) gives (1.01, 2.01, 0) each time.
  t.SetLocalPosition(startWPPos + eng::Vec3{0.01f, 0.01f, 0});
  // Every swing: a key short enough to be held in place, and a call holding only a handle.
  eng::Ref<AnimeEventReceiver> self(this);
  // The uid in the key keeps one character's pending return apart from another's.
  GameManager::DelayByKeyAction(
      "WpPos" + std::to_string(c->uid()), eng::Clock::frameDelta,
      [self] {
        AnimeEventReceiver* r = self.Get();
        if (WeaponHit* h = r ? r->weaponHit.Get() : nullptr) h->transform().SetLocalPosition(r->startWPPos);
      },
      1, false, this);
}

void AnimeEventReceiver::SetInvincibleTime(float time) {
  // Replaces the remaining time; it does not add to it.
  if (CharacterEntity* c = entity.Get()) c->invincibleTime = time;
}

void AnimeEventReceiver::SetDMGPct(float pct) {
  if (isShadow) return;
  // Passes pct where Swing passes the combo factor, so the step's factor plays no part.
  if (WeaponHit* hit = weaponHit.Get()) hit->init(entity.Get(), pct);
}

void AnimeEventReceiver::RegisterEvents() {
  using R = AnimeEventReceiver;
  // The strings are what the clips look up: a method can be renamed in C++, but its string must
  // keep matching the clip data.
  eng::EventMethods::Register<R>("ActStart", &R::ActStart);
  eng::EventMethods::Register<R>("ActEnd", &R::ActEnd);
  eng::EventMethods::Register<R>("ShowEFT", &R::ShowEFT);
  eng::EventMethods::Register<R>("WeaponLogic", &R::WeaponLogic);
  eng::EventMethods::Register<R>("PlayEFTAudio", &R::PlayEFTAudio);
  eng::EventMethods::Register<R>("OnFloat", &R::OnFloat);
  eng::EventMethods::Register<R>("OnCollider", &R::OnCollider);
  eng::EventMethods::Register<R>("CastSkill", &R::CastSkill);
  eng::EventMethods::Register<R>("ChangeWeaponPolygon", &R::ChangeWeaponPolygon);
  eng::EventMethods::Register<R>("UpWpPos", &R::UpWpPos);
  eng::EventMethods::Register<R>("SetInvincibleTime", &R::SetInvincibleTime);
  eng::EventMethods::Register<R>("SetDMGPct", &R::SetDMGPct);
}
