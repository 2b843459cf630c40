#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/name.hpp"

namespace eng {
class Collider;
}
class CharacterEntity;

/// The characters inside a trigger, counted over the colliders on each character's own object:
/// a character enters with its first such collider and leaves with its last. Colliders of its
/// children (sensors, the weapon) do not count, so a swing alone never enters.
class TriggerCharacters {
 public:
  TriggerCharacters() { in_.reserve(4); }
  /// The character whose first own collider this is, else null.
  CharacterEntity* Enter(const eng::Collider& other);
  /// The character whose last own collider leaves, else null.
  CharacterEntity* Exit(const eng::Collider& other);
  /// The character owning `other` while it is counted inside, else null.
  CharacterEntity* Inside(const eng::Collider& other) const;
  bool Contains(const CharacterEntity* c) const;
  /// Forgets everyone (a trigger going back to the pool hears no ends).
  void Clear() { in_.clear(); }
  bool empty() const { return in_.empty(); }
  std::size_t size() const { return in_.size(); }
  /// The character at `i` (null once it is gone).
  CharacterEntity* At(std::size_t i) const;

  /// The character whose own object carries `other`, else null.
  static CharacterEntity* Owner(const eng::Collider& other);
  /// The tag list of trigger components that act only on characters.
  static const std::vector<eng::Name>* Tags();

 private:
  struct Entry {
    eng::Ref<CharacterEntity> who;
    int colliders = 0;
  };
  std::vector<Entry> in_;
};
