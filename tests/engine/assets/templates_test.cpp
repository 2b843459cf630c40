/*
 * Writes JSON templates, scenes and text files into a temporary content root, loads them through
 * the engine and checks the live objects, return values and log that result. AssetTest registers
 * Linker's fields by name, and the JSON uses those names to fill a Linker on each spawned object.
 * Broken input is judged by its log line, since a bad component, field or reference still yields
 * an object while broken JSON yields none. The later tests follow scenes through the immediate,
 * the frame-end and the asynchronous load, where frames must be run before the result shows.
 */
#include <fstream>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/assets/templates.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/headless_world.hpp"

namespace {

// Carries a field of each kind the JSON here fills: numbers, text, a vector, a list, and
// references to an object and to a component. The initial values matter, because a field left out
// of a template must still hold them after a spawn.
class Linker : public eng::Component {
 public:
  int count = 3;
  float speed = 1.5f;
  std::string label = "x";
  eng::Vec3 offset;
  std::vector<std::string> names;
  eng::Ref<eng::SceneObject> target;
  eng::Ref<Linker> peer;
  int created = 0;  // working state, not a field
  void OnCreate() override { ++created; }
};

// Gives each test a fresh directory as the only asset root, so a path resolves only to what that
// test wrote with WriteFile.
class AssetTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    // The registry lives for the process; the first test registers.
    if (!eng::TypeRegistry::Find("Linker"))
      eng::TypeRegistry::Register<Linker>("Linker")
          .Field("count", &Linker::count)
          .Field("speed", &Linker::speed)
          .Field("label", &Linker::label)
          .Field("offset", &Linker::offset)
          .Field("names", &Linker::names)
          .Field("target", &Linker::target)
          .Field("peer", &Linker::peer);
    root = testing_support::MakeTempDir("ashblade-assets-");
    eng::Assets::SetRoots({root});
  }
  // The roots are cleared before the directory is deleted, so the asset system does not keep
  // pointing at a removed path.
  void TearDown() override {
    eng::Assets::SetRoots({});
    std::filesystem::remove_all(root);
    HeadlessWorld::TearDown();
  }
  // The bytes of `rel` are taken as UTF-8 by way of char8_t, because a path built from a plain
  // char string uses the platform's narrow encoding, which may garble the Chinese file names.
  // Binary mode keeps newlines as written, so the file holds exactly the given bytes.
  void WriteFile(const std::string& rel, const std::string& text) {
    auto path = root / std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(rel.data()), rel.size()));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::filesystem::path root;
};

// References are paths from the template's root: "Anime/Weapon" is a grandchild, and the empty
// path in Anime is the root itself. Speed is left out and offset gives two of three numbers, so
// the spawn also shows the class default and a z of 0.
const char* kTemplate = R"({
  "name": "Hero", "tag": "CharEntity", "layer": 13, "scale": [-1, 1, 1],
  "components": [ { "type": "Linker", "fields": {
      "count": 7, "label": "hero", "offset": [1, 2], "names": ["a", "b"],
      "target": { "ref": "Anime/Weapon" },
      "peer": { "ref": "Anime", "component": "Linker" } } } ],
  "children": [
    { "name": "Anime", "components": [ { "type": "Linker", "fields": { "target": { "ref": "" } } } ],
      "children": [ { "name": "Weapon", "active": false } ] }
  ]
})";

TEST_F(AssetTest, SpawnCopiesFieldsAndRemapsInnerReferences) {
  WriteFile("Prefabs/Hero.json", kTemplate);
  auto* a = eng::Templates::Spawn("Prefabs/Hero");
  auto* b = eng::Templates::Spawn("Prefabs/Hero");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->name, "Hero(Clone)");
  EXPECT_EQ(a->tag, "CharEntity");
  EXPECT_EQ(a->layer, 13);
  EXPECT_EQ(a->transform.localScale.x, -1);
  auto* l = a->Get<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->count, 7);
  EXPECT_EQ(l->speed, 1.5f);  // omitted fields keep the class default
  EXPECT_EQ(l->label, "hero");
  EXPECT_EQ(l->offset, (eng::Vec3{1, 2, 0}));
  EXPECT_EQ(l->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(l->created, 1);
  // References point into each copy, never into the template or the other copy.
  EXPECT_EQ(l->target.Get(), a->transform.Find("Anime/Weapon")->sceneObject());
  EXPECT_EQ(l->peer.Get(), a->transform.Find("Anime")->sceneObject()->Get<Linker>());
  EXPECT_EQ(a->transform.Find("Anime")->sceneObject()->Get<Linker>()->target.Get(), a);
  // Both copies come from one template, so equal pointers here would mean that they share a
  // target.
  EXPECT_NE(b->Get<Linker>()->target.Get(), l->target.Get());
  EXPECT_FALSE(a->transform.Find("Anime/Weapon")->sceneObject()->IsActiveSelf());
  // Cloning a live object keeps references outside the copied tree as they are.
  auto* outside = eng::SceneObject::Create("Outside");
  // The target now lies outside the tree of `a`, so Clone has no counterpart to map it to. The
  // clone's name is built from the current name, which already ends in "(Clone)", hence the
  // doubled suffix.
  l->target = outside;
  auto* c = eng::Templates::Clone(*a);
  EXPECT_EQ(c->name, "Hero(Clone)(Clone)");
  EXPECT_EQ(c->Get<Linker>()->target.Get(), outside);
}

TEST_F(AssetTest, MalformedTemplatesAreLoggedWithFileAndPath) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
    bool spawns;
  };
  const Case cases[] = {
      {"Bad/Json", "{ \"name\": ", "Bad/Json: broken JSON: line 1, column 11: syntax error", false},
      {"Bad/Twice", "{\"name\": \"R\",\n \"layer\": 1, \"layer\": 2}",
       "Bad/Twice: broken JSON: line 2, column 14: duplicate key \"layer\" in object /", false},
      {"Bad/Type", R"({"name":"R","children":[{"name":"K","components":[{"type":"Nope"}]}]})",
       "Bad/Type: R/K: unknown component type \"Nope\"", true},
      {"Bad/Kind", R"({"name":"R","components":[{"type":"Linker","fields":{"count":"seven"}}]})",
       "Bad/Kind: R: Linker.count: wrong kind", true},
      {"Bad/Field", R"({"name":"R","components":[{"type":"Linker","fields":{"cuont":1}}]})",
       "Bad/Field: R: Linker: unknown field \"cuont\"", true},
      {"Bad/Ref", R"({"name":"R","components":[{"type":"Linker","fields":{"target":{"ref":"Gone"}}}]})",
       "Bad/Ref: R: reference to \"Gone\" not found", true},
  };
  for (const auto& c : cases) {
    WriteFile(std::string(c.file) + ".json", c.text);
    // Without this, a line logged for an earlier case could satisfy the check for the present one.
    log->Clear();
    auto* spawned = eng::Templates::Spawn(c.file);
    EXPECT_EQ(spawned != nullptr, c.spawns) << c.file;
    EXPECT_TRUE(log->HasError(c.expected))
        << c.file << " logged: " << (log->Lines().empty() ? "" : log->Lines().back().text);
  }
  EXPECT_EQ(eng::Templates::Spawn("Missing/Template"), nullptr);
}

// A scene holds characters as instances of their templates: each a full copy, renamed and placed
// by the instance; instances nest; a missing template or an endless nesting is logged and left out.
TEST_F(AssetTest, SceneTemplateInstancesCopyRenameAndPlace) {
  WriteFile("Prefabs/Hero.json", kTemplate);
  // BigHero is itself an instance of Hero, so spawning it passes through two templates. Loop names
  // itself and would never end without the depth limit.
  WriteFile("Prefabs/BigHero.json", R"({"template": "Prefabs/Hero", "name": "BigHero", "scale": [2, 2, 1]})");
  WriteFile("Prefabs/Loop.json", R"({"template": "Prefabs/Loop"})");
  WriteFile("Scenes/Party.json", R"({"objects": [{"name": "Team", "children": [
      {"template": "Prefabs/Hero", "name": "Left", "position": [-3, 1], "active": false},
      {"template": "Prefabs/Hero", "position": [4, 0], "children": [{"name": "Hat"}]},
      {"template": "Prefabs/BigHero", "name": "Big"},
      {"template": "Prefabs/Nobody", "name": "Ghost"},
      {"template": "Prefabs/Loop", "name": "Loop"}]}]})");
  ASSERT_TRUE(eng::Scenes::LoadNow("Party"));
  eng::SceneObject* team = eng::Scene::FindByName("Team");
  ASSERT_NE(team, nullptr);
  // Five children are listed, but Nobody has no file and Loop never resolves, so three remain, in
  // document order. The indexes below depend on that.
  ASSERT_EQ(team->children().size(), 3u);
  eng::SceneObject* left = team->children()[0].get();
  eng::SceneObject* plain = team->children()[1].get();
  eng::SceneObject* big = team->children()[2].get();
  EXPECT_EQ(left->name, "Left");
  EXPECT_EQ(left->transform.localPosition, (eng::Vec3{-3, 1, 0}));
  EXPECT_FALSE(left->IsActiveSelf());
  EXPECT_EQ(left->transform.localScale.x, -1);  // what the instance does not set stays the template's
  EXPECT_EQ(left->tag, "CharEntity");
  EXPECT_EQ(plain->name, "Hero");  // no name of its own: the template's
  EXPECT_EQ(plain->transform.localPosition, (eng::Vec3{4, 0, 0}));
  EXPECT_NE(plain->transform.Find("Anime/Weapon"), nullptr);
  EXPECT_NE(plain->transform.Find("Hat"), nullptr);
  // Inner references point into each instance.
  auto* l = plain->Get<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->count, 7);
  EXPECT_EQ(l->target.Get(), plain->transform.Find("Anime/Weapon")->sceneObject());
  EXPECT_EQ(l->created, 1);
  EXPECT_EQ(big->name, "Big");
  // The scale set by BigHero replaces Hero's -1; multiplying the two would give -2.
  EXPECT_EQ(big->transform.localScale.x, 2);
  EXPECT_NE(big->Get<Linker>(), nullptr);
  // The log path says "(template instance)" and not "Ghost", the name the scene gives to this
  // instance.
  EXPECT_TRUE(log->HasError("Scenes/Party.json: Team/(template instance): no template \"Prefabs/Nobody\""));
  EXPECT_TRUE(log->HasError("template instances nest deeper than 16 (a cycle?) at \"Prefabs/Loop\""));
}

TEST_F(AssetTest, ResourcePathsWithChineseCharactersAndUnsafePaths) {
  WriteFile("Config/测试表.json", "{\"金币\": 1}");
  auto text = eng::Assets::Load<eng::TextAsset>("Config/测试表");
  ASSERT_NE(text, nullptr);
  // The asset is named after the last part of its path, without folder or extension.
  EXPECT_EQ(text->name, "测试表");
  EXPECT_EQ(text->text, "{\"金币\": 1}");
  // Each of these must be refused: steps to a parent, an absolute path, a drive, a URL and an
  // empty path. "a/../../b" begins inside the root, but its second ".." climbs above it.
  for (const char* bad : {"../secret", "/etc/passwd", "C:/x", "http://x/y", "a/../../b", ""})
    EXPECT_EQ(eng::Assets::Load<eng::TextAsset>(bad), nullptr) << bad;
}

TEST_F(AssetTest, AsyncSceneLoadProgressAndActivation) {
  WriteFile("Scenes/Arena.json", R"({"objects":[{"name":"Thing","components":[{"type":"Linker"}]}]})");
  auto op = eng::Scenes::LoadAsync("Arena");
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  std::vector<float> seen;
  // The loop stops at five frames, so a load that never completes fails the assertion below and
  // does not hang the test. Progress is sampled after each frame, which makes the last sample the
  // one from the completing frame.
  for (int i = 0; i < 5 && !op->isDone; ++i) {
    Frames(1);
    seen.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_TRUE(op->succeeded);
  EXPECT_EQ(seen.back(), 1.0f);
  // The last sample is skipped because it is the finished 1.0. The earlier ones may not fall and
  // may not pass 0.9, so a value above that means the scene is in place.
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    EXPECT_LE(seen[i], 0.9f);
    EXPECT_LE(seen[i], seen[i + 1]);
  }
  EXPECT_EQ(eng::Scenes::ActiveName(), "Arena");
  auto* thing = eng::Scene::FindByName("Thing");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->Get<Linker>()->created, 1);

  // A scene with no file is finished and failed as soon as LoadAsync returns, with no frame run in
  // between.
  auto missing = eng::Scenes::LoadAsync("Nowhere");
  EXPECT_TRUE(missing->isDone);
  EXPECT_FALSE(missing->succeeded);
  EXPECT_TRUE(log->HasError("Nowhere"));
  WriteFile("Scenes/Broken.json", "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}]}");
  WriteFile("Scenes/Twice.json", R"({"objects": [{"name": "A", "name": "B"}]})");
  // Both loads are started before a frame runs, so they are pending together and each must report
  // its own error. Neither may displace Arena, the scene already active.
  auto broken = eng::Scenes::LoadAsync("Broken");
  auto twice = eng::Scenes::LoadAsync("Twice");
  Frames(3);
  EXPECT_TRUE(broken->isDone);
  EXPECT_FALSE(broken->succeeded);
  EXPECT_TRUE(log->HasError("Scenes/Broken.json: broken JSON: line 3, column 3: syntax error"));
  EXPECT_FALSE(twice->succeeded);
  EXPECT_TRUE(log->HasError("Scenes/Twice.json: broken JSON: line 1, column 28: duplicate key \"name\""));
  EXPECT_EQ(eng::Scenes::ActiveName(), "Arena");
}

TEST_F(AssetTest, SynchronousLoadTakesEffectAtTheFramesEnd) {
  WriteFile("Scenes/One.json", R"({"objects":[{"name":"A"}]})");
  WriteFile("Scenes/Two.json", R"({"objects":[{"name":"B"}]})");
  ASSERT_TRUE(eng::Scenes::LoadNow("One"));
  // A true result means only that the scene was accepted: One stays active until the frame has
  // run, whereas LoadNow above took effect at once.
  EXPECT_TRUE(eng::Scenes::Load("Two"));
  EXPECT_EQ(eng::Scenes::ActiveName(), "One");
  Frames(1);
  EXPECT_EQ(eng::Scenes::ActiveName(), "Two");
  EXPECT_EQ(eng::Scene::FindByName("A"), nullptr);
  EXPECT_NE(eng::Scene::FindByName("B"), nullptr);
  // A scene that cannot be found is reported by the return value straight away, not at the end of
  // the frame.
  EXPECT_FALSE(eng::Scenes::Load("Three"));
}

}  // namespace
