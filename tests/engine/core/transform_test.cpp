#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "tests/support/headless_world.hpp"

namespace {

class TransformTest : public testing_support::HeadlessWorld {};

void ExpectMapMatchesPoints(const eng::Transform& t, const std::string& after) {
  const eng::Affine& map = t.LocalToWorld();
  for (eng::Vec3 p : {eng::Vec3{0, 0, 0}, eng::Vec3{1, 0, 0}, eng::Vec3{0, 1, 0}, eng::Vec3{-2.5f, 3, 0.5f}}) {
    const eng::Vec3 want = t.TransformPoint(p), got = map.Apply(p);
    EXPECT_NEAR(got.x, want.x, 1e-4) << after;
    EXPECT_NEAR(got.y, want.y, 1e-4) << after;
    EXPECT_NEAR(got.z, want.z, 1e-4) << after;
  }
}

// The kept map is asked for before each change, so a change it misses shows as a stale answer.
TEST_F(TransformTest, KeptWorldMapFollowsTheObjectItsParentsAndReparenting) {
  auto* root = eng::SceneObject::Create("Root");
  auto* mid = eng::SceneObject::Create("Mid", root);
  auto* leaf = eng::SceneObject::Create("Leaf", mid);
  auto* other = eng::SceneObject::Create("Other");
  root->transform.localPosition = {3, -1, 0};
  mid->transform.localRotation = eng::Quat::Euler(0, 0, 30);
  mid->transform.localScale = {2, -1, 1};
  leaf->transform.localPosition = {0.5f, 0.25f, 0};
  other->transform.localPosition = {-7, 4, 0};
  other->transform.localScale = {-1, 1, 1};

  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"own position", [&] { leaf->transform.localPosition.x += 1.5f; }},
      {"own rotation", [&] { leaf->transform.localRotation = eng::Quat::Euler(0, 0, -45); }},
      {"own scale",
       [&] {
         leaf->transform.localScale = {0.5f, 3, 1};
       }},
      {"parent scale", [&] { mid->transform.localScale.y = 4; }},
      {"grandparent position",
       [&] {
         root->transform.localPosition = {-2, 6, 1};
       }},
      {"grandparent rotation", [&] { root->transform.localRotation = eng::Quat::Euler(0, 180, 0); }},
      {"moved keeping world", [&] { leaf->transform.SetParent(other, eng::ParentMode::KeepWorld); }},
      {"new parent moves", [&] { other->transform.localPosition.y = -3; }},
      {"moved keeping local", [&] { leaf->transform.SetParent(mid, eng::ParentMode::KeepLocal); }},
      {"to the root", [&] { leaf->transform.SetParent(static_cast<eng::Transform*>(nullptr)); }},
      {"zero scale",
       [&] {
         leaf->transform.localScale = {0, 1, 1};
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
  a->transform.localPosition = {1, 0, 0};
  b->transform.localPosition = {5, 0, 0};
  auto* child = eng::SceneObject::Create("C", a);
  ExpectMapMatchesPoints(child->transform, "under A");
  // The parent changes and its map is remade through another child first.
  auto* sibling = eng::SceneObject::Create("S", a);
  a->transform.localPosition = {2, 2, 0};
  ExpectMapMatchesPoints(sibling->transform, "sibling after A moved");
  ExpectMapMatchesPoints(child->transform, "child after A moved");
  child->transform.SetParent(b, eng::ParentMode::KeepLocal);
  ExpectMapMatchesPoints(child->transform, "under B");
  // A new parent may take the freed parent's memory; the old map must not pass for its own.
  child->transform.SetParent(static_cast<eng::Transform*>(nullptr));
  eng::DestroyNow(b);
  auto* again = eng::SceneObject::Create("B2");
  again->transform.localPosition = {-9, 1, 0};
  child->transform.SetParent(again, eng::ParentMode::KeepLocal);
  ExpectMapMatchesPoints(child->transform, "under a new parent");
}

}  // namespace
