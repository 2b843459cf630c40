// Skill timeline files: a round trip of every kind of field, a save held mid-write refusing a
// second one while the copy waits for it, the fallbacks for missing, damaged and misnamed files,
// and .NET's formatter reading a written file (skipped without mono).
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/platform/paths.hpp"
#include "engine/serial/nrbf_dump.hpp"
#include "game/framework/serialize_helper.hpp"
#include "game/skills/skill_basecene_data.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

namespace fs = std::filesystem;

// Keep in step with SkillSample in interop/Ashblade.cs.
std::shared_ptr<SkillData> MakeSample() {
  auto d = std::make_shared<SkillData>();
  d->isNew = true;
  d->groupList = {"0", "火"};
  d->maxFrame = 42;
  d->skillName = "Sample";
  d->skillRange = {1, 2, 3};
  d->isSelf = true;
  d->rangeType = SkillData::RangeType::拉回;
  // The range mixes a fraction, a zero and a negative, so a lost sign or fraction shows up in the
  // dump.
  d->attackRange = {4.5f, 0, -1};
  // The grid is 2 by 3 rather than square, and cells (0,1) and (1,2) are set. Swapping the two
  // indexes would put the second at (2,1), outside the grid, so a mix-up of the dimensions can't
  // pass the dump comparison.
  d->isHurt = std::make_shared<eng::Array2D<bool>>(2, 3);
  d->isHurt->At(0, 1) = true;
  d->isHurt->At(1, 2) = true;
  d->targetType = SkillData::TargetType::友军;
  d->minRange = 3;
  d->skillType = SkillData::SkillType::方向;

  auto key = std::make_shared<SkilKeyFrame>();
  key->isEx = true;
  key->lines = "斩";
  key->frame = 12;
  key->speed = 0.5f;
  key->actName = "Attack";
  key->isHit = 1;
  key->dmgPct = 1.25f;
  key->bodyTransform = {0, 1, 0};
  key->bodyEndFramel = 20;
  key->shake = 2;
  auto eft = std::make_shared<SkillEffect>();
  eft->isCreate = true;
  eft->effect = "Eft_Fire";
  eft->point = std::make_shared<MyVector3>(1, 0, 0);
  eft->delFrame = 30;
  key->skillEffects.Add(eft);
  // An effect left at its defaults sits beside the filled one, so unset members make the trip too.
  key->hitEffects.Add(std::make_shared<SkillEffect>());
  auto act = std::make_shared<SkillAction>();
  act->groupName = "火";
  act->num = 3;
  act->bullet = "Bullet_1";
  act->rotation = std::make_shared<MyVector3>(0, 0, 90);
  key->skillAction.Add(act);
  auto cmd = std::make_shared<KeyActionData>();
  // Set to true on purpose: the tests expect this flag to come back false, so they clear it in
  // their expected copy before comparing.
  cmd->isPlay = true;
  cmd->groupName = "火";
  cmd->action = ActionName::暂停;
  key->keyAction.Add(cmd);
  d->keyList.Add(key);
  // The second key frame stays untouched; the round trip test uses it to check that an unset
  // actName stays absent.
  d->keyList.Add(std::make_shared<SkilKeyFrame>());
  return d;
}

// Builds the object graph in memory and prints it, with no file involved. A graph that can't be
// built gives its error as the text, so a failed comparison shows the reason.
std::string Dump(const std::shared_ptr<SkillData>& d) {
  SkillData::RegisterTypes();
  auto graph = eng::nrbf::ToGraph(d);
  return graph ? eng::nrbf::DumpGraph(graph.Value()) : "ERROR " + graph.Error();
}

// Holds the two places a timeline is expected: the save file, and the packaged copy that Becoming
// makes under the same name.
class SkillTimeline : public testing_support::GameWorld {
 protected:
  static fs::path SaveFile(const std::string& name) {
    return eng::Paths::PersistentDataPath() / "SkillData" / (name + ".data");
  }
  static fs::path PackagedFile(const std::string& name) {
    return eng::Paths::PersistentDataPath() / "PackagedData" / "SkillData" / (name + ".data");
  }
  // Makes an editor that knows just its name. Tests use a second one to read, so what it holds
  // came from the file and not from the editor that saved.
  static std::unique_ptr<SkillBaseceneData> Editor(const std::string& name) {
    auto e = std::make_unique<SkillBaseceneData>();
    e->skillName = name;
    return e;
  }
};

TEST_F(SkillTimeline, ASavedTimelineReadsBackWholeWithItsGroupCommandsStopped) {
  auto editor = Editor("Sample");
  editor->skillData = MakeSample();
  editor->SaveData();
  // The save runs as a job, so the end flag and the file are looked at once the jobs are done.
  editor->WaitForJobs();
  ASSERT_TRUE(editor->isSaveEnd);
  EXPECT_EQ(editor->dataPath(), eng::Paths::ToUtf8(SaveFile("Sample")));
  // The first call after a finished save returns true, and the log then has the file's path. The
  // second returns false, because one save is reported once.
  EXPECT_TRUE(editor->RunDeBuger());
  EXPECT_TRUE(log->HasOrdinary(eng::Paths::ToUtf8(SaveFile("Sample"))));
  EXPECT_FALSE(editor->RunDeBuger());

  auto reader = Editor("Sample");
  reader->GetData();
  auto want = MakeSample();
  // Reading stops group commands: the sample saves isPlay as true and the reader gives false. This
  // is the one difference allowed between what was saved and what is read.
  want->keyList[0]->keyAction[0]->isPlay = false;
  EXPECT_EQ(Dump(reader->skillData), Dump(want));
  ASSERT_TRUE(reader->skillData->isHurt);
  EXPECT_TRUE(reader->skillData->isHurt->At(1, 2));
  EXPECT_FALSE(reader->skillData->keyList[1]->actName.has_value());
  EXPECT_FALSE(log->HasError("SkillBaseceneData"));
}

TEST_F(SkillTimeline, ASecondSaveDuringASaveWritesNothingAndTheCopyTakesTheFinishedFile) {
  auto editor = Editor("Held");
  // Holds the first write open until the promise is set, which makes "during a save" certain and
  // not a matter of timing. The shared future stays ready afterwards, so the later write passes
  // the same gate without stopping.
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<int> writes{0};
  editor->onWriteStart = [&writes, gate] {
    ++writes;
    gate.wait();
  };
  editor->skillData->maxFrame = 7;
  editor->SaveData();
  EXPECT_FALSE(editor->isSaveEnd);
  // This change comes while the first save is held, and the save asked next is refused. The file
  // must therefore hold 7, the value when the first save was asked, and not 9.
  editor->skillData->maxFrame = 9;
  editor->SaveData();
  // Asked while the save is still held, so it must wait and copy the finished file. It starts no
  // write of its own, which is why the count below stays at 1.
  editor->Becoming();
  // Has to come before WaitForJobs: the held write can't end until the gate opens.
  release.set_value();
  editor->WaitForJobs();

  EXPECT_EQ(writes.load(), 1);
  auto reader = Editor("Held");
  reader->GetData();
  EXPECT_EQ(reader->skillData->maxFrame, 7);
  ASSERT_TRUE(fs::exists(PackagedFile("Held")));
  EXPECT_EQ(savetest::ReadFile(PackagedFile("Held")), savetest::ReadFile(SaveFile("Held")));

  // With nothing running, Becoming saves the current timeline and copies that.
  editor->Becoming();
  editor->WaitForJobs();
  // The count goes from 1 to 2 because this Becoming did its own save, and the value 9 refused
  // earlier now reaches both files.
  EXPECT_EQ(writes.load(), 2);
  EXPECT_EQ(savetest::ReadFile(PackagedFile("Held")), savetest::ReadFile(SaveFile("Held")));
  reader->GetData();
  EXPECT_EQ(reader->skillData->maxFrame, 9);
  EXPECT_FALSE(log->HasError("SkillBaseceneData"));
}

TEST_F(SkillTimeline, MissingDamagedOrForeignFilesGiveANewTimelineAndStayAsTheyAre) {
  SkillData::RegisterTypes();
  const std::vector<std::uint8_t> garbage = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 7};
  // A well-formed stream whose root is another class. It parses, so it has to be turned down for
  // its type and not for broken bytes.
  const auto foreign = eng::nrbf::Serialize(std::make_shared<MyVector3>(1, 2, 3)).Value();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;  // empty: no file
    const char* error;               // "" when nothing is logged as an error
  } cases[] = {
      {"Missing", {}, ""},
      {"Garbage", garbage, "is damaged"},
      {"Foreign", foreign, "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file.empty()) savetest::WriteFile(SaveFile(c.name), c.file);
    auto editor = Editor(c.name);
    // Differs from the default of 100, so reading 100 afterwards shows that GetData replaced the
    // timeline instead of leaving the old one.
    editor->skillData->maxFrame = 5;
    editor->GetData();
    EXPECT_EQ(editor->skillData->maxFrame, 100);
    EXPECT_EQ(editor->skillData->skillName, c.name);
    EXPECT_TRUE(editor->skillData->keyList.empty());
    // Compares the whole timeline with a new one that has just its name set, which catches members
    // half filled from a bad file.
    EXPECT_EQ(Dump(editor->skillData), [&] {
      auto fresh = std::make_shared<SkillData>();
      fresh->skillName = c.name;
      return Dump(fresh);
    }());
    if (*c.error) {
      EXPECT_TRUE(log->HasError(c.error));
    }
    if (!c.file.empty()) {
      EXPECT_EQ(savetest::ReadFile(SaveFile(c.name)), c.file);
    }
  }
  // Reading a missing timeline must not create its file.
  EXPECT_FALSE(fs::exists(SaveFile("Missing")));
}

// Saving, copying and reading are each tried with an empty name, a parent folder and both kinds of
// slash.
TEST_F(SkillTimeline, NamesThatLeaveTheFolderAreRefused) {
  for (const char* name : {"", "../Escape", "a/b", "a\\b", ".."}) {
    SCOPED_TRACE(name);
    auto editor = Editor(name);
    editor->SaveData();
    editor->Becoming();
    editor->WaitForJobs();
    EXPECT_TRUE(log->HasError("is not a plain file name"));
    editor->GetData();
    EXPECT_EQ(editor->skillData->maxFrame, 100);
  }
  // The error_code overload reports a file system problem through ec instead of throwing out of
  // the test.
  std::error_code ec;
  EXPECT_FALSE(fs::exists(eng::Paths::PersistentDataPath() / "SkillData", ec));
  EXPECT_FALSE(fs::exists(eng::Paths::PersistentDataPath() / "PackagedData", ec));
  // From the SkillData folder, "../Escape" would land here, one level up.
  EXPECT_FALSE(fs::exists(eng::Paths::PersistentDataPath() / "Escape.data", ec));
}

TEST_F(SkillTimeline, DotnetReadsAWrittenTimelineIntoClassesOfTheSameNames) {
  std::string whyNot;
  const std::string exe = sample::MonoPeer(whyNot);
  // Without a peer the path is empty and whyNot says why, so the test is skipped and not failed.
  if (exe.empty()) GTEST_SKIP() << whyNot;
  auto editor = Editor("Sample");
  editor->skillData = MakeSample();
  editor->SaveData();
  editor->WaitForJobs();
  std::string out;
  const auto quoted = [](const fs::path& p) { return "'" + eng::Paths::ToUtf8(p) + "'"; };
  EXPECT_EQ(sample::RunPeer(exe, "checkskill " + quoted(SaveFile("Sample")) + " " + quoted(tempDir / "back.data"), out),
            0)
      << out;
  EXPECT_EQ(out, "OK\n");
  // What .NET writes back reads here as the same timeline.
  auto back = SerializeHelper::DeserializeWithBinary<SkillData>(savetest::ReadFile(tempDir / "back.data"));
  ASSERT_TRUE(back) << back.Error();
  // This read goes through SerializeHelper and not through GetData, and the group command is still
  // expected stopped.
  auto want = MakeSample();
  want->keyList[0]->keyAction[0]->isPlay = false;
  EXPECT_EQ(Dump(back.Value()), Dump(want));
}

}  // namespace
