/*
 * Checks that the component registry keeps names and classes paired one to one, and that a refused
 * registration leaves no trace.
 */
#include "engine/assets/type_registry.hpp"

#include <gtest/gtest.h>

#include "engine/core/assert.hpp"

namespace {

class Lamp : public eng::Component {
 public:
  float brightness = 1;
};

class Torch : public eng::Component {};

TEST(TypeRegistryTest, ASecondRegistrationOfANameOrAClassAsserts) {
  // Turns a failed engine assertion into an exception for this scope, so the test can observe it
  // and carry on.
  eng::ScopedThrowingAsserts throwing;
  if (!eng::TypeRegistry::Find("Lamp"))
    eng::TypeRegistry::Register<Lamp>("Lamp").Field("brightness", &Lamp::brightness);
  // Three clashes: the same pair again, a taken name with a new class, and a registered class
  // under a new name.
  EXPECT_THROW(eng::TypeRegistry::Register<Lamp>("Lamp"), eng::AssertionFailure);
  EXPECT_THROW(eng::TypeRegistry::Register<Torch>("Lamp"), eng::AssertionFailure);
  EXPECT_THROW(eng::TypeRegistry::Register<Lamp>("Lantern"), eng::AssertionFailure);
  // The first registration stands, fields and all.
  const eng::TypeDesc* lamp = eng::TypeRegistry::Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->type, typeid(Lamp));
  EXPECT_NE(lamp->FindField("brightness"), nullptr);
  EXPECT_EQ(eng::TypeRegistry::Find("Lantern"), nullptr);
  EXPECT_EQ(eng::TypeRegistry::Find(typeid(Torch)), nullptr);
}

}  // namespace
