#pragma once
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "tests/support/headless_world.hpp"

namespace physics_test {

/// Every physics hook call of every Recorder, as "self>kind>other".
inline std::vector<std::string> heard;

/// Writes the physics hooks it hears into `heard`.
class Recorder : public eng::Component {
 public:
  void OnTriggerBegin(eng::Collider& other) override { Note("begin", other); }
  void OnTriggerStay(eng::Collider& other) override { Note("stay", other); }
  void OnTriggerEnd(eng::Collider& other) override { Note("end", other); }
  void OnContactBegin(eng::Collider& other) override { Note("contact", other); }
  void OnContactEnd(eng::Collider& other) override { Note("uncontact", other); }

 private:
  void Note(const char* kind, eng::Collider& other) {
    heard.push_back(sceneObject()->name + ">" + kind + ">" + other.sceneObject()->name);
  }
};

/// A fresh headless world with content gravity and layers, stepped by hand.
class PhysicsTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    eng::Physics::SetGravity({0, -9.81f});
    eng::Physics::ReloadLayerMatrix();
    heard.clear();
  }

  /// Fixed steps of 0.02 s, straight into the physics world.
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) eng::Physics::Simulate(0.02f);
  }

  /// An object with a box collider (and a Recorder), static unless given a body.
  static eng::SceneObject* Box(const std::string& name, eng::Vec3 position, eng::Vec2 size = {1, 1},
                               bool trigger = false, eng::SceneObject* parent = nullptr) {
    auto* o = eng::SceneObject::Create(name, parent);
    o->transform.SetLocalPosition(position);
    auto* box = o->Add<eng::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    o->Add<Recorder>();
    return o;
  }

  /// Like Box, with a body of the given gravity scale.
  static eng::SceneObject* BodyBox(const std::string& name, eng::Vec3 position, float gravityScale = 0,
                                   eng::Vec2 size = {1, 1}, bool trigger = false) {
    auto* o = eng::SceneObject::Create(name);
    o->transform.SetLocalPosition(position);
    o->Add<eng::Body>()->gravityScale = gravityScale;
    auto* box = o->Add<eng::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    o->Add<Recorder>();
    return o;
  }

  /// Calls of one kind heard by `self`, as "other" names in order.
  static std::vector<std::string> Heard(const std::string& self, const std::string& kind) {
    std::vector<std::string> out;
    std::string prefix = self + ">" + kind + ">";
    for (const auto& h : heard)
      if (h.rfind(prefix, 0) == 0) out.push_back(h.substr(prefix.size()));
    return out;
  }
};

}  // namespace physics_test
