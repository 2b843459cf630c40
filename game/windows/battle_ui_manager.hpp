#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
}

/// Sets up the battle HUD when a battle scene starts, and floats damage numbers, heal numbers and
/// short texts over characters. Numbers are the pooled template "Tips_HitDMG" under the scene's
/// "Canvas"; each is pinned over its target for 1.5 s and then goes back to the pool.
class BattleUIManager {
 public:
  /// Seconds between the numbers arriving together at one target, and how much higher (canvas
  /// units) each shows for every number still waiting behind it.
  static constexpr float kStaggerSec = 0.05f;
  static constexpr float kStaggerRise = 20;
  /// The stagger and the rise count at most this many waiting numbers: hits faster than one
  /// per 0.05 s on one target would otherwise push its numbers ever later and higher.
  static constexpr int kMaxWaiting = 10;
  /// How long a number stays pinned over its target.
  static constexpr float kShowSec = 1.5f;
  static constexpr const char* kNumberTemplate = "Tips_HitDMG";

  /// The HUD from "BattleUI", the canvas, the window manager; the guide in "Level_0".
  static void init();

  /// A damage number over `target`; several arriving together wait 0.05 s apart (at most 0.5 s)
  /// and stack up.
  static void CreateHitDmg(float dmg, const std::string& colorStr, eng::SceneObject* target);
  /// The delayed part of `CreateHitDmg`: shows the number `offset` canvas units higher.
  // NOLINTNEXTLINE(bugprone-reserved-identifier): the game's own name for this step
  static void _CreateHitDmg(float dmg, eng::SceneObject* target, const std::string& colorStr, float offset);
  /// "+v" `l` units below `target`; a negative v shows a red damage number instead.
  static void ShowHealingTips(float v, float l, const std::string& colorHex, eng::SceneObject* target);
  /// A character text, shown like a heal number.
  static void ShowHealingTips(const std::string& msg, float l, const std::string& colorHex, eng::SceneObject* target);

  /// The canvas the numbers float on.
  static inline eng::Ref<eng::SceneObject> canvas;
  /// The numbers' own plane on that canvas, drawn just above the HUD so no panel hides them.
  static inline eng::Ref<eng::SceneObject> numberPlane;
  /// The HUD's draw order; the number plane draws one above it.
  static constexpr int kNumberOrder = 101;
  /// Canvas units a new number rises, at a time, until it clears the numbers on screen.
  static constexpr float kSpreadStep = 12;
  static constexpr int kMaxSpreadSteps = 24;
  /// How many of the newest numbers in the way a new one looks at.
  static constexpr std::size_t kSpreadLook = 12;
  /// The HUD's root, made from "BattleUI" by the first `init` of a scene; dead before.
  static inline eng::Ref<eng::SceneObject> hud;
  /// Numbers waiting to appear, by target (its handle).
  static inline std::unordered_map<std::uint64_t, int> floatTextDic;

  static void ResetForTests();

 private:
  /// A damage number waiting for its turn. Kept in reused slots, so a hit builds no closure
  /// bigger than a slot number.
  struct PendingNumber {
    std::uint64_t key = 0;
    eng::Ref<eng::SceneObject> target;
    float dmg = 0;
    std::string color;
    std::uint32_t serial = 0;  // 0: free
  };
  static inline std::vector<PendingNumber> pending;
  static inline std::vector<int> freeSlots;
  static inline std::uint32_t lastSerial = 0;
  static void ShowPending(int slot, std::uint32_t serial);
  static void ClearPending();

  /// A pooled number under the canvas with its label set, or null when the template is missing.
  static eng::SceneObject* TakeNumber(const std::string& text, const std::string& colorHex, bool isHeal);
  static void Pin(eng::SceneObject* number, eng::SceneObject* target, float rise);
  /// `rise` raised until the number, over `anchor`, overlaps no other number on its plane.
  static float Spread(eng::SceneObject* number, eng::SceneObject* anchor, float rise);
};
