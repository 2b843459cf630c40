/*
 * Drives a beam whose object stands apart from its template during the run. The init step detaches
 * the object and settles direction, reach and hit spacing; Play lights the effects. Each UpTime
 * then casts the ray, damages at most one character when hitCdTime has run down, and fits the
 * effect to the distance found. ActionEnd does not bring the object home: OnFrame waits for the
 * runner to end before Rejoin restores the parent and local pose saved in init.
 */
#include "game/skills/action_laser.hpp"

#include <cmath>
#include <limits>

#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"

namespace {

// Parking place for the end effect while the beam meets nothing; the effect stays active, so the
// next end found needs only a new position.
const eng::Vec3 kFarAway{9999, 9999, 9999};

bool StopsBeam(const eng::Name& tag) {
  return tag == terrain_tags::Wall() || tag == terrain_tags::Platform() || tag == terrain_tags::Ground();
}

}  // namespace

void ActionLaser::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                       float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  Rejoin();  // a beam left detached by a run that never ended
  const CharacterEntity* caster = self.Get();
  dir = !caster || caster->transform().localScale.x > 0 ? 0.0f : 180.0f;
  eng::Transform& me = transform();
  if (eng::Transform* parent = me.parent()) {
    // A beam on the runner's own object goes back to the pool with it; only a child needs
    // bringing home.
    if (!sceneObject()->Get<ActionSequence>()) {
      homeParent_ = parent->sceneObject();
      homeLocalPos_ = me.localPosition;
      homeLocalRot_ = me.localRotation;
      homeLocalScale_ = me.localScale;
      detached_ = true;
    }
    me.SetParent(static_cast<eng::Transform*>(nullptr), eng::ParentMode::KeepWorld);
  }
  // Whatever scale and turn the detach left are replaced, so that dir alone decides the facing.
  me.SetLocalScale({1, 1, 1});
  me.SetLocalEulerAngles({0, dir, 0});
  if (eng::SceneObject* e = eftObj.Get()) e->SetActive(false);
  if (eng::SceneObject* e = endEft.Get()) e->SetActive(false);
  nowTime = 0;
  if (caster && caster->isPlayer() && skill) {
    if (rngIndex != -1) range = skill->GetPara(rngIndex, 0, true, nullptr, false);
    if (hitIndex != -1) hitCount = static_cast<int>(std::trunc(skill->GetPara(hitIndex, 0, true, nullptr, false)));
  }
  // Zero lets the first cast hit at once. With showTime 1 and hitCount 10, hitTime is 1 * 0.95 /
  // 10 = 0.095 s, so the tenth hit is due at 0.855 s; the slack absorbs waits that round up to
  // whole ticks.
  hitCdTime = 0;
  // No hits to spread over the beam's time: the first hit is its only one.
  hitTime = hitCount > 0 ? showTime * 0.95f / static_cast<float>(hitCount) : std::numeric_limits<float>::infinity();
}

void ActionLaser::Play() {
  if (eng::SceneObject* e = eftObj.Get()) e->SetActive(true);
  if (eng::SceneObject* e = endEft.Get()) e->SetActive(true);
}

void ActionLaser::UpTime(float time, int) {
  if (shake != 0)
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(shake);
  nowTime += time;
  RayHit(transform().position());
  if (nowTime > showTime) ActionEnd();
  // Counted down after the cast, so the tick of a hit already shortens the wait: 0.095 s at 0.02 s
  // a tick falls to -0.005 after five ticks, and the sixth hits again.
  hitCdTime -= time;
}

void ActionLaser::RayHit(eng::Vec3 origin) {
  const eng::Vec2 way = dir != 0 ? eng::Vec2{-1, 0} : eng::Vec2{1, 0};
  eng::Physics::CastRayAll(origin.xy(), way, range, eng::kAllLayers, rayHits_);
  CharacterEntity* caster = self.Get();
  // A found flag rather than a zero point: an end at the world origin still counts.
  bool found = false;
  eng::Vec3 end;
  // The first match in list order wins, so stopping at the nearest obstacle depends on the order
  // in which CastRayAll fills the list.
  for (const eng::RayHit& hit : rayHits_) {
    if (!hit.object) continue;
    if (hit.tag == terrain_tags::CharEntity() && hit.distance <= range) {
      CharacterEntity* c = hit.object->Get<CharacterEntity>();
      // The dead and non-enemies let the beam pass through; without a caster no character stops
      // it.
      if (!c || c->isDeath || !caster || !caster->isEnemy(*c)) continue;
      end = {hit.point.x, hit.point.y, origin.z};
      // An enemy stops the beam even during the cooldown; only the damage waits. The cooldown
      // belongs to the beam, so another enemy stepping in front is not hit any sooner.
      if (hitCdTime <= 0) {
        const float dmg = skill ? caster->atk() * skill->pct() : 0.0f;
        c->HitDmg(dmg, false, damageType, end, caster, power, false, 0, -1);
        // With hitCount 0 this is infinity, which UpTime's subtraction cannot bring down.
        hitCdTime = hitTime;
      }
      found = true;
      break;
    }
    if (StopsBeam(hit.tag)) {
      end = {hit.point.x, hit.point.y, origin.z};
      found = true;
      break;
    }
  }
  eng::SceneObject* endObj = endEft.Get();
  if (!found) {
    SetSize(range);
    if (endObj) endObj->transform.SetPosition(kFarAway);
    return;
  }
  if (endObj)
    endObj->transform.SetPosition(end + eng::Vec3{dir == 0 ? endOffset.x : -endOffset.x, endOffset.y, endOffset.z});
  SetSize(eng::Vec3::Distance(transform().position(), end));
}

void ActionLaser::SetSize(float rng) {
  // An eftSize of (0.5, 0, 0) and a length of 4 give x scale 2 and leave y and z alone. A length
  // of 0 leaves all three axes as they were.
  useEftSize = eftSize * rng;
  eng::SceneObject* e = eftObj.Get();
  if (!e) return;
  for (const auto& child : e->children()) {
    eng::Vec3 s = child->transform.localScale;
    if (useEftSize.x != 0) s.x = useEftSize.x;
    if (useEftSize.y != 0) s.y = useEftSize.y;
    if (useEftSize.z != 0) s.z = useEftSize.z;
    child->transform.SetLocalScale(s);
  }
}

void ActionLaser::OnFrame() {
  if (!detached_) return;
  const ActionSequence* s = seq.Get();
  // A runner that no longer exists counts as ended.
  if (!s || s->isEnd) Rejoin();
}

void ActionLaser::Rejoin() {
  if (!detached_) return;
  detached_ = false;
  eng::SceneObject* home = homeParent_.Get();
  eng::Transform& me = transform();
  if (!home) return;  // the template is gone; the beam stays where it is
  me.SetParent(home, eng::ParentMode::KeepLocal);
  me.SetLocalPosition(homeLocalPos_);
  me.SetLocalRotation(homeLocalRot_);
  me.SetLocalScale(homeLocalScale_);
  // The skill is over: the beam and its end effect go dark with it.
  if (eng::SceneObject* e = eftObj.Get()) e->SetActive(false);
  if (eng::SceneObject* e = endEft.Get()) e->SetActive(false);
}
