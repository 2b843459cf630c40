#pragma once
#include <functional>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/combat/damage_type.hpp"

class AnimeEventReceiver;
class CharacterEntity;

/// A character's melee hit box: the polygon trigger on "Anime/WeaponRoot/Weapon", shown only
/// during swings. Each swing arms it (`init`) with its damage factor; every enemy it touches is
/// then hit once, however long it stays inside. Its outline is swapped per swing shape from
/// `atkPolygonList`.
class WeaponHit : public eng::Component {
 public:
  /// One outline of the polygon collider.
  struct Vector2Array {
    std::vector<eng::Vec2> posArray;
  };

  /// On the hit box's grandparent ("Anime"); found by init.
  eng::Ref<AnimeEventReceiver> animeEventReceiver;
  DamageType damageType = DamageType::Melee;
  /// The swing shapes, set on the template.
  std::vector<Vector2Array> atkPolygonList;
  /// The attacker; no hits while unset.
  eng::Ref<CharacterEntity> self;
  float dmgPct = 0;
  /// Characters hit in the current swing.
  std::vector<eng::Ref<CharacterEntity>> hitList;
  /// The combo step (1-based) whose hit sound played last.
  int lastIndex = 0;
  /// Extra effect of each hit in this swing, or none.
  std::function<void(CharacterEntity*)> action;

  /// Arms the hit box for a new swing: attacker, damage factor, an empty hit list.
  void init(CharacterEntity* _self, float _dmgPct);
  /// The polygon collider takes outline `index` of `atkPolygonList` (logged when there is none).
  /// The hit list stays: an enemy already hit in this swing is not hit again.
  void ChangeWeaponPolygon(int index);
  /// One trigger report of another collider (enter, stay and exit alike).
  void Hit(eng::Collider& other);

  void OnTriggerBegin(eng::Collider& other) override { Hit(other); }
  void OnTriggerStay(eng::Collider& other) override { Hit(other); }
  void OnTriggerEnd(eng::Collider& other) override { Hit(other); }
};

/// {"posArray": [[x, y], ...]}.
template <>
struct eng::FieldCodec<WeaponHit::Vector2Array> {
  static bool Read(const Json& j, WeaponHit::Vector2Array& out, FieldLoadContext& ctx);
};
