/*
 * Pins down what a failed ENG_ASSERT does: the installed handler receives the message and the text
 * of the condition, and the program dies unless that handler throws. The handler is shared by the
 * whole process, worker threads included, so a test that swaps it puts the old one back or does so
 * in a death test's child process. The world tests hold a ScopedThrowingAsserts, which lets them
 * catch failures from dead references, from work off the main thread and from hooks.
 */
#include "engine/core/assert.hpp"

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "tests/support/headless_world.hpp"

namespace {

// Holds strings of its own, so the texts can still be compared after the throw has ended the
// handler call.
struct Noted {
  std::string message;
  std::string condition;
};

Noted noted;

// Notes the failure, then throws something that is not an AssertionFailure.
void NotingHandler(const eng::AssertInfo& info) {
  noted = {info.message, info.condition};
  throw 42;
}

void Returns(const eng::AssertInfo&) {}

TEST(AssertTest, AReplacedHandlerSeesTheFailureAndTheScopedOneRestoresIt) {
  eng::AssertHandler before = eng::SetAssertHandler(&NotingHandler);
  int hp = 0;
  {
    eng::ScopedThrowingAsserts throwing;
    try {
      ENG_ASSERT(hp > 0, "hp must be positive");
      FAIL() << "no throw";
    } catch (const eng::AssertionFailure& failure) {
      EXPECT_EQ(failure.info.message, "hp must be positive");
      EXPECT_STREQ(failure.info.condition, "hp > 0");
      EXPECT_NE(std::string(failure.what()).find("assert_test.cpp"), std::string::npos);
    }
  }
  // The scope has closed, so NotingHandler is installed again; its int, not an AssertionFailure,
  // shows which handler ran.
  EXPECT_THROW(ENG_ASSERT(hp > 0, "again"), int);
  EXPECT_EQ(noted.message, "again");
  EXPECT_EQ(noted.condition, "hp > 0");
  ENG_ASSERT(hp == 0, "a true condition calls no handler");
  EXPECT_EQ(noted.message, "again");
  eng::SetAssertHandler(before);
}

TEST(AssertDeathTest, TheDefaultHandlerLogsAndAborts) {
  // The text is a regular expression matched against the error output, hence the escaped brackets
  // and plus.
  EXPECT_DEATH(ENG_ASSERT(1 + 1 == 3, "arithmetic broke"), "assertion failed: arithmetic broke \\(1 \\+ 1 == 3\\)");
}

TEST(AssertDeathTest, AHandlerThatReturnsStillAborts) {
  // The block runs in the child process, so the handler set there does not reach later tests.
  EXPECT_DEATH(
      {
        eng::SetAssertHandler(&Returns);
        ENG_ASSERT(false, "returned");
      },
      "");
}

// The smallest thing that runs the EngineObject constructor.
class Plain : public eng::EngineObject {};

class AssertWorldTest : public testing_support::HeadlessWorld {
 protected:
  // As a fixture member it is in force before SetUp and until after TearDown.
  eng::ScopedThrowingAsserts throwing;
};

TEST_F(AssertWorldTest, ADeadOrUnsetRefDereferencedIsCaughtNotReadAsNull) {
  auto* hero = eng::SceneObject::Create("Hero");
  eng::Ref<eng::SceneObject> alive(hero), dead(eng::SceneObject::Create("Gone")), unset;
  eng::DestroyNow(dead.Get());
  EXPECT_EQ(alive->name, "Hero");
  EXPECT_EQ(&*alive, hero);
  for (auto* ref : {&dead, &unset}) {
    EXPECT_EQ(ref->Get(), nullptr);  // Get stays the accessor that may answer null
    // This throw comes from the arrow operator, the next from the star operator; both must check.
    EXPECT_THROW((void)(*ref)->name, eng::AssertionFailure);
    EXPECT_THROW((void)**ref, eng::AssertionFailure);
  }
}

TEST_F(AssertWorldTest, EngineObjectsAndSceneHooksOffTheMainThreadAssert) {
  EXPECT_TRUE(eng::IsMainThread());
  bool madeCaught = false, hooksCaught = false, onMain = true;
  // The worker catches its own exceptions, since one leaving a thread function ends the program.
  // Results travel in plain bools, read only after join. onMain starts as true, so it proves
  // something when it turns false.
  std::thread worker([&] {
    onMain = eng::IsMainThread();
    try {
      Plain object;
    } catch (const eng::AssertionFailure&) {
      madeCaught = true;
    }
    try {
      eng::World::DispatchFrame();
    } catch (const eng::AssertionFailure&) {
      hooksCaught = true;
    }
  });
  worker.join();
  EXPECT_FALSE(onMain);
  EXPECT_TRUE(madeCaught);
  EXPECT_TRUE(hooksCaught);
}

TEST_F(AssertWorldTest, AHookFailureIsLoggedButAnAssertionPassesThrough) {
  auto* c = eng::SceneObject::Create("Hero")->Add<eng::Component>();
  // An ordinary exception stops at SafeCall and is logged with the hook's name and its own text;
  // the AssertionFailure below must get out to the caller.
  eng::World::SafeCall(c, "OnFrame", [] { throw std::runtime_error("bad row"); });
  EXPECT_TRUE(log->HasError("OnFrame of"));
  EXPECT_TRUE(log->HasError("bad row"));
  EXPECT_THROW(eng::World::SafeCall(c, "OnFrame", [] { ENG_ASSERT(false, "programmer error"); }),
               eng::AssertionFailure);
}

}  // namespace
