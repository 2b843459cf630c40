/*
 * Checks that the world position, rotation, scale and matrix a transform reports stay right as it
 * or its ancestors change. The expected values are worked out afresh from the local fields and the
 * parent chain, then compared with what the transform answers. Each test asks for the values,
 * makes a change and asks again, because only a value that was already asked for can go stale. The
 * order of those questions is therefore part of what is tested.
 */
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "tests/support/headless_world.hpp"

namespace {

class TransformTest : public testing_support::HeadlessWorld {};

// The walk up the chain each kept value stands for, made here from the local fields alone.
eng::Vec3 WalkedPosition(const eng::Transform& t) {
  const eng::Transform* up = t.parent();
  return up ? up->TransformPoint(t.localPosition) : t.localPosition;
}
// The parent's rotation stands on the left, so it applies after the child's own. Swapping the
// factors would give another result as soon as the axes differ.
eng::Quat WalkedRotation(const eng::Transform& t) {
  const eng::Transform* up = t.parent();
  return up ? WalkedRotation(*up) * t.localRotation : t.localRotation;
}
// Scales multiply axis by axis with no regard to rotation: a parent's {2, -1, 1} over a child's
// {0.5, 3, 1} gives {1, -3, 1}.
eng::Vec3 WalkedScale(const eng::Transform& t) {
  const eng::Transform* up = t.parent();
  return up ? eng::Vec3::Scale(WalkedScale(*up), t.localScale) : t.localScale;
}

template <class T>
auto Bits(const T& v) {
  // Comparing bits is stricter than comparing floats: 0 and -0 differ, and a NaN equals a NaN with
  // the same bits. The type must be trivially copyable and made of whole 4-byte words, or the cast
  // does not compile.
  return std::bit_cast<std::array<std::uint32_t, sizeof(T) / 4>>(v);
}

// Kept world values must be the walked ones to the bit (replays digest what they feed).
void ExpectKeptValuesAreTheWalk(const eng::Transform& t, const std::string& after) {
  EXPECT_EQ(Bits(t.position()), Bits(WalkedPosition(t))) << after;
  EXPECT_EQ(Bits(t.rotation()), Bits(WalkedRotation(t))) << after;
  EXPECT_EQ(Bits(t.lossyScale()), Bits(WalkedScale(t))) << after;
}

void ExpectMapMatchesPoints(const eng::Transform& t, const std::string& after) {
  ExpectKeptValuesAreTheWalk(t, after);
  const eng::Affine& map = t.LocalToWorld();
  // The origin shows the translation, the next two points the x and y columns, and the last one
  // mixes all three axes, so it is the one that brings in z.
  for (eng::Vec3 p : {eng::Vec3{0, 0, 0}, eng::Vec3{1, 0, 0}, eng::Vec3{0, 1, 0}, eng::Vec3{-2.5f, 3, 0.5f}}) {
    const eng::Vec3 want = t.TransformPoint(p), got = map.Apply(p);
    // The matrix rounds differently from the point-by-point path, so it gets a tolerance where the
    // kept values get none.
    EXPECT_NEAR(got.x, want.x, 1e-4) << after;
    EXPECT_NEAR(got.y, want.y, 1e-4) << after;
    EXPECT_NEAR(got.z, want.z, 1e-4) << after;
  }
}

// The kept values are asked for before each change, so a change they miss shows as a stale answer.
TEST_F(TransformTest, KeptWorldMapFollowsTheObjectItsParentsAndReparenting) {
  auto* root = eng::SceneObject::Create("Root");
  auto* mid = eng::SceneObject::Create("Mid", root);
  auto* leaf = eng::SceneObject::Create("Leaf", mid);
  auto* other = eng::SceneObject::Create("Other");
  root->transform.SetLocalPosition({3, -1, 0});
  mid->transform.SetLocalRotation(eng::Quat::Euler(0, 0, 30));
  mid->transform.SetLocalScale({2, -1, 1});
  leaf->transform.SetLocalPosition({0.5f, 0.25f, 0});
  other->transform.SetLocalPosition({-7, 4, 0});
  other->transform.SetLocalScale({-1, 1, 1});

  // The changes run in order on the same objects, and each starts from what the last one left.
  // Moving or reordering an entry changes what the later ones test.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"own position",
       [&] {
         leaf->transform.SetLocalPosition({leaf->transform.localPosition.x + 1.5f, leaf->transform.localPosition.y,
                                           leaf->transform.localPosition.z});
       }},
      {"own rotation", [&] { leaf->transform.SetLocalRotation(eng::Quat::Euler(0, 0, -45)); }},
      {"own scale",
       [&] {
         leaf->transform.SetLocalScale({0.5f, 3, 1});
       }},
      {"parent scale",
       [&] {
         // The height scale goes from -1 to 4, so the mirroring set up above ends here as well.
         mid->transform.SetLocalScale({mid->transform.localScale.x, 4, mid->transform.localScale.z});
       }},
      {"grandparent position",
       [&] {
         root->transform.SetLocalPosition({-2, 6, 1});
       }},
      {"grandparent rotation", [&] { root->transform.SetLocalRotation(eng::Quat::Euler(0, 180, 0)); }},
      {"moved keeping world", [&] { leaf->transform.SetParent(other, eng::ParentMode::KeepWorld); }},
      {"new parent moves",
       [&] {
         // The leaf hangs under this object by now, so a change to its new parent must reach it.
         other->transform.SetLocalPosition({other->transform.localPosition.x, -3, other->transform.localPosition.z});
       }},
      {"moved keeping local", [&] { leaf->transform.SetParent(mid, eng::ParentMode::KeepLocal); }},
      {"to the root", [&] { leaf->transform.SetParent(static_cast<eng::Transform*>(nullptr)); }},
      {"zero scale",
       [&] {
         // A zero scale has no inverse, but the forward map and the kept values must still agree.
         leaf->transform.SetLocalScale({0, 1, 1});
       }},
  };
  for (const auto& [name, change] : changes) {
    ExpectMapMatchesPoints(leaf->transform, "before " + name);
    change();
    ExpectMapMatchesPoints(leaf->transform, "after " + name);
  }
}

TEST_F(TransformTest, SiblingsAndNewParentsSeeAParentsChangeWhicheverAsksFirst) {
  auto* a = eng::SceneObject::Create("A");
  auto* b = eng::SceneObject::Create("B");
  a->transform.SetLocalPosition({1, 0, 0});
  b->transform.SetLocalPosition({5, 0, 0});
  auto* child = eng::SceneObject::Create("C", a);
  ExpectMapMatchesPoints(child->transform, "under A");
  // The parent changes and its map is remade through another child first.
  auto* sibling = eng::SceneObject::Create("S", a);
  // The sibling asks first and so brings A's values up to date. The child must still notice that
  // its own are old, though A no longer looks changed.
  a->transform.SetLocalPosition({2, 2, 0});
  ExpectMapMatchesPoints(sibling->transform, "sibling after A moved");
  ExpectMapMatchesPoints(child->transform, "child after A moved");
  child->transform.SetParent(b, eng::ParentMode::KeepLocal);
  ExpectMapMatchesPoints(child->transform, "under B");
  // A new parent may take the freed parent's memory; the old map must not pass for its own.
  child->transform.SetParent(static_cast<eng::Transform*>(nullptr));
  // The child was moved to the root first, or it would be destroyed together with B.
  eng::DestroyNow(b);
  auto* again = eng::SceneObject::Create("B2");
  again->transform.SetLocalPosition({-9, 1, 0});
  child->transform.SetParent(again, eng::ParentMode::KeepLocal);
  ExpectMapMatchesPoints(child->transform, "under a new parent");
}

}  // namespace
