/*
 * Turns begin and end reports for single colliders into one arrival and one departure per
 * character. `in_` holds a live count for each character inside; `Enter` and `Exit` keep it and
 * the queries read it, so the two must be called in pairs.
 */
#include "game/levels/trigger_characters.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/terrain_tags.hpp"

CharacterEntity* TriggerCharacters::Owner(const eng::Collider& other) {
  eng::SceneObject* obj = other.sceneObject();
  return obj ? obj->Get<CharacterEntity>() : nullptr;
}

const std::vector<eng::Name>* TriggerCharacters::Tags() {
  static const std::vector<eng::Name> tags{terrain_tags::CharEntity()};
  return &tags;
}

CharacterEntity* TriggerCharacters::Enter(const eng::Collider& other) {
  CharacterEntity* c = Owner(other);
  if (!c) return nullptr;
  // Two colliders of one character: the first call returns it, the second only raises the count to
  // 2; `Exit` then gives null at 1 and the character at 0.
  for (Entry& e : in_)
    if (e.who.Get() == c) {
      ++e.colliders;
      return nullptr;
    }
  // Entries of characters destroyed inside are dropped as the next one comes.
  std::erase_if(in_, [](const Entry& e) { return !e.who.IsAlive(); });
  in_.push_back({c, 1});
  return c;
}

CharacterEntity* TriggerCharacters::Exit(const eng::Collider& other) {
  CharacterEntity* c = Owner(other);
  if (!c) return nullptr;
  for (auto it = in_.begin(); it != in_.end(); ++it)
    if (it->who.Get() == c) {
      if (--it->colliders > 0) return nullptr;
      in_.erase(it);
      return c;
    }
  // An end without a counted begin, as after `Clear`, lands here and changes nothing.
  return nullptr;
}

CharacterEntity* TriggerCharacters::Inside(const eng::Collider& other) const {
  CharacterEntity* c = Owner(other);
  return c && Contains(c) ? c : nullptr;
}

bool TriggerCharacters::Contains(const CharacterEntity* c) const {
  return c && std::any_of(in_.begin(), in_.end(), [c](const Entry& e) { return e.who.Get() == c; });
}

CharacterEntity* TriggerCharacters::At(std::size_t i) const { return i < in_.size() ? in_[i].who.Get() : nullptr; }
