// The typed schema: round trips of game-like classes, sharing, cycles, zeroing and root checks.
#include "engine/serial/nrbf_schema.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "tests/engine/serial/nrbf_test_util.hpp"
#include "tests/engine/serial/sample_types.hpp"

namespace {

using namespace eng::nrbf;
using sample::SampleRoot;
using sample::Treasure;

std::string DumpOfObjects(const std::shared_ptr<SampleRoot>& root) {
  auto graph = ToGraph(root);
  EXPECT_TRUE(graph) << graph.error;
  return DumpGraph(graph.value);
}

class NrbfSchema : public ::testing::Test {
 protected:
  void SetUp() override { sample::RegisterSampleTypes(); }
};

TEST_F(NrbfSchema, SampleRoundTripKeepsValuesSharingAndCycles) {
  auto original = sample::MakeSample();
  auto bytes = Serialize(original);
  ASSERT_TRUE(bytes) << bytes.error;
  auto read = Deserialize<SampleRoot>(bytes.value);
  ASSERT_TRUE(read) << read.error;
  const auto& r = read.value;
  ASSERT_TRUE(r);

  EXPECT_EQ(r->i, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r->f, 0.0f);
  EXPECT_TRUE(std::signbit(r->f));
  EXPECT_TRUE(std::isnan(r->d));
  EXPECT_EQ(r->l, 1234567890123);
  EXPECT_EQ(r->b, 255);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->text, "中文 text \"quoted\"\n");
  EXPECT_FALSE(r->maybe.has_value());
  EXPECT_EQ(r->mode, SampleRoot::Mode::C);
  EXPECT_EQ(r->pt.x, 3);
  EXPECT_EQ(r->pt.y, -4);
  EXPECT_EQ(r->stats.atk, 1.5f);
  EXPECT_TRUE(std::isnan(r->stats.hp));
  EXPECT_EQ(r->stats.name, "勇者");
  EXPECT_EQ(r->floats, original->floats);
  EXPECT_EQ(r->keys, original->keys);
  EXPECT_EQ(r->strings, original->strings);
  EXPECT_EQ(r->grid, original->grid);

  // Sharing: one treasure reached through an array, a list, two dictionaries and a back reference.
  ASSERT_EQ(r->treasureArray.size(), 4u);
  auto t1 = r->treasureArray[0];
  auto t2 = r->treasureArray[3];
  EXPECT_EQ(r->treasureArray[1], nullptr);
  EXPECT_EQ((*r->treasureList)[0], t1);
  EXPECT_EQ((*r->treasureList)[1], t2);
  EXPECT_EQ((*r->treasureList)[2], t1);
  EXPECT_EQ(*r->treasureDic->Find(3), t1);
  EXPECT_EQ((*r->bags->Find(0))->at(0), t1);
  EXPECT_TRUE((*r->bags->Find(2))->empty());
  ASSERT_EQ(t1->actions->size(), 1u);
  EXPECT_EQ((*t1->actions)[0]->treasure.lock(), t1);
  EXPECT_EQ(t2->actions, nullptr);
  EXPECT_EQ(r->wallet, r->walletAlias);
  ASSERT_TRUE(r->emptyDic);
  EXPECT_TRUE(r->emptyDic->empty());
  EXPECT_EQ(r->start->front->back.lock(), r->start);
  EXPECT_EQ(r->self.lock(), r);

  // Insertion order survives.
  std::vector<int> keys;
  for (auto& [k, v] : *r->treasureDic) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{3, 1}));

  // The whole graph, compared through the dump; and writing again gives the same bytes.
  EXPECT_EQ(DumpOfObjects(r), DumpOfObjects(original));
  auto again = Serialize(r);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.value, bytes.value);
}

TEST_F(NrbfSchema, DumpOfTheSampleMatchesMonosFile) {
  // The fixture was written by mono's BinaryFormatter from the same sample (SampleGame.cs).
  const std::string expected = nrbftest::ReadFileText(ASHBLADE_NRBF_FIXTURES "/mono_sample.dump");
  EXPECT_EQ(DumpOfObjects(sample::MakeSample()) + "\n", expected);
}

TEST_F(NrbfSchema, MonoFixtureReadsIntoTheSchema) {
  auto read = Deserialize<SampleRoot>(nrbftest::ReadFileBytes(ASHBLADE_NRBF_FIXTURES "/mono_sample.bin"));
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(DumpOfObjects(read.value), DumpOfObjects(sample::MakeSample()));
  EXPECT_EQ((*read.value->treasureList)[0], read.value->treasureArray[0]);
  EXPECT_EQ(read.value->wallet, read.value->walletAlias);

  using Names = eng::Dictionary<std::string, std::string>;
  auto names = Deserialize<Names>(nrbftest::ReadFileBytes(ASHBLADE_NRBF_FIXTURES "/mono_names.bin"));
  ASSERT_TRUE(names) << names.error;
  ASSERT_EQ(names.value->size(), 2u);
  EXPECT_EQ(names.value->begin()->first, "slime");
  EXPECT_EQ(*names.value->Find("boss"), "Prefabs/Boss");
}

TEST_F(NrbfSchema, RootDictionaryOfStrings) {
  using Names = eng::Dictionary<std::string, std::string>;
  auto names = std::make_shared<Names>();
  names->Add("slime", "Prefabs/Slime");
  names->Add("中文", "Prefabs/中文");
  auto bytes = Serialize(names);
  ASSERT_TRUE(bytes);
  std::string error;
  auto graph = ReadGraph(bytes.value, error);
  ASSERT_TRUE(graph) << error;
  EXPECT_EQ(DumpGraph(*graph), R"([["slime","Prefabs/Slime"],["中文","Prefabs/中文"]])");
  EXPECT_EQ(graph->root.AsObject()->TypeName(),
            "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089],[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
  EXPECT_EQ(graph->root.AsObject()->Member("HashSize")->AsInt64(), 3);
  auto back = Deserialize<Names>(bytes.value);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(*back.value, *names);
}

TEST_F(NrbfSchema, RootChecks) {
  auto bytes = Serialize(sample::MakeSample());
  ASSERT_TRUE(bytes);
  auto wrong = Deserialize<Treasure>(bytes.value);
  EXPECT_FALSE(wrong);
  EXPECT_EQ(wrong.error, "NRBF: invalid cast: the root is SampleRoot, not Treasure");
  EXPECT_EQ(wrong.value, nullptr);

  auto nullBytes = Serialize(std::shared_ptr<SampleRoot>());
  ASSERT_TRUE(nullBytes);
  auto null = Deserialize<SampleRoot>(nullBytes.value);
  EXPECT_TRUE(null) << null.error;
  EXPECT_EQ(null.value, nullptr);
}

TEST_F(NrbfSchema, CollectionsMatchByTypeArgumentsNotAssemblies) {
  EXPECT_EQ(detail::WithoutAssemblies(
                "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
                "PublicKeyToken=b77a5c561934e089],[System.Collections.Generic.List`1[[Treasure, SampleGame, "
                "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]], mscorlib, Version=4.0.0.0]]"),
            "System.Collections.Generic.Dictionary`2[[System.Int32],[System.Collections.Generic.List`1[[Treasure]]]]");
  EXPECT_EQ(detail::WithoutAssemblies("System.Collections.Generic.List`1[[System.Byte[], System.Private.CoreLib]]"),
            "System.Collections.Generic.List`1[[System.Byte[]]]");
  EXPECT_EQ(detail::WithoutAssemblies("System.Boolean[,]"), "System.Boolean[,]");

  // An empty Dictionary<int,int> is not a Dictionary<string,string>, as .NET's cast would say.
  auto ints = Serialize(std::make_shared<eng::Dictionary<std::int32_t, std::int32_t>>());
  ASSERT_TRUE(ints);
  auto asNames = Deserialize<eng::Dictionary<std::string, std::string>>(ints.value);
  EXPECT_FALSE(asNames);
  EXPECT_EQ(
      asNames.error.rfind("NRBF: invalid cast: the root is System.Collections.Generic.Dictionary`2[[System.Int32", 0),
      0u)
      << asNames.error;
}

// Two versions of one saved class: the reader zeroes what the file lacks and skips the rest.
struct VersionOne {
  std::int32_t a = 0;
  std::string gone;
};
struct Inner {
  float x = 7;
  std::int32_t y = 8;
};
struct VersionTwo {
  std::int32_t a = 0;
  float alertRange = 5;  // a C++ initialiser, which reading must not keep
  bool on = true;
  std::string name = "default";
  Inner inner;
  std::shared_ptr<eng::List<std::int32_t>> list = std::make_shared<eng::List<std::int32_t>>(3, 1);
  sample::KeyCode key = sample::KeyCode::A;
};

void RegisterVersions() {
  RegisterClass<VersionOne>("Versioned", sample::kLibrary)
      .Member("a", &VersionOne::a)
      .Member("gone", &VersionOne::gone);
  RegisterStruct<Inner>("Versioned+Inner", sample::kLibrary).Member("x", &Inner::x).Member("y", &Inner::y);
  RegisterClass<VersionTwo>("Versioned", sample::kLibrary)
      .Member("a", &VersionTwo::a)
      .Member("alertRange", &VersionTwo::alertRange)
      .Member("on", &VersionTwo::on)
      .Member("name", &VersionTwo::name)
      .Member("inner", &VersionTwo::inner)
      .Member("list", &VersionTwo::list)
      .Member("key", &VersionTwo::key);
}

TEST_F(NrbfSchema, MissingMembersReadAsZeroAndExtraMembersAreSkipped) {
  RegisterVersions();
  auto one = std::make_shared<VersionOne>();
  one->a = 42;
  one->gone = "old field";
  auto bytes = Serialize(one);
  ASSERT_TRUE(bytes);
  auto two = Deserialize<VersionTwo>(bytes.value);
  ASSERT_TRUE(two) << two.error;
  EXPECT_EQ(two.value->a, 42);
  EXPECT_EQ(two.value->alertRange, 0.0f);
  EXPECT_FALSE(two.value->on);
  EXPECT_EQ(two.value->name, "");
  EXPECT_EQ(two.value->inner.x, 0.0f);
  EXPECT_EQ(two.value->inner.y, 0);
  EXPECT_EQ(two.value->list, nullptr);
  EXPECT_EQ(two.value->key, sample::KeyCode::None);

  auto full = std::make_shared<VersionTwo>();
  full->a = 1;
  auto fullBytes = Serialize(full);
  ASSERT_TRUE(fullBytes);
  auto back = Deserialize<VersionOne>(fullBytes.value);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->a, 1);
  EXPECT_EQ(back.value->gone, "");
  auto same = Deserialize<VersionTwo>(fullBytes.value);
  ASSERT_TRUE(same) << same.error;
  EXPECT_EQ(same.value->alertRange, 5.0f);
  EXPECT_EQ(same.value->name, "default");
  EXPECT_EQ(same.value->inner.x, 7.0f);
  EXPECT_EQ(*same.value->list, (eng::List<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(same.value->key, sample::KeyCode::A);
}

struct Holder {
  std::shared_ptr<Treasure> treasure;
};
struct Loop {
  std::shared_ptr<Loop> next;  // a strong cycle in C++: used only to prove failures release it
  std::int32_t v = 0;
};

TEST_F(NrbfSchema, WrongTypesFailWithTheMemberNamed) {
  RegisterClass<Holder>("Holder", sample::kLibrary).Member("treasure", &Holder::treasure);
  // A Holder whose treasure is a SampleRoot: a class the member does not expect.
  Graph g;
  auto holderLayout = std::make_shared<ClassLayout>();
  holderLayout->name = "Holder";
  holderLayout->library = sample::kLibrary;
  holderLayout->memberNames = {"treasure"};
  holderLayout->memberTypes = {TypeInfo::Class("Treasure", sample::kLibrary)};
  Object* holder = g.NewClass(holderLayout);
  auto evilLayout = std::make_shared<ClassLayout>();
  evilLayout->name = "Evil";
  evilLayout->library = sample::kLibrary;
  holder->members[0] = Value::Ref(g.NewClass(evilLayout));
  g.root = Value::Ref(holder);
  auto r = Deserialize<Holder>(WriteGraph(g));
  EXPECT_EQ(r.error, "NRBF: in Holder.treasure: expected Treasure, found Evil");

  // A Treasure whose id is a string.
  auto treasureLayout = std::make_shared<ClassLayout>();
  treasureLayout->name = "Treasure";
  treasureLayout->library = sample::kLibrary;
  treasureLayout->memberNames = {"id"};
  treasureLayout->memberTypes = {TypeInfo::String()};
  Object* t = g.NewClass(treasureLayout);
  t->members[0] = g.NewString("7");
  holder->members[0] = Value::Ref(t);
  r = Deserialize<Holder>(WriteGraph(g));
  EXPECT_EQ(r.error, "NRBF: in Treasure.id: expected Int32, found a String");

  // A list whose _size lies.
  auto two = Serialize(sample::MakeSample());
  ASSERT_TRUE(two);
  std::string error;
  auto graph = ReadGraph(two.value, error);
  ASSERT_TRUE(graph);
  graph->root.AsObject()->Member("intList")->AsObject()->Member("_size")[0] = Value::Int32(99);
  auto lie = Deserialize<SampleRoot>(WriteGraph(*graph));
  EXPECT_EQ(lie.error, "NRBF: list _size 99 outside its _items");
}

TEST_F(NrbfSchema, FailuresReleaseHalfReadCycles) {
  RegisterClass<Loop>("Loop", sample::kLibrary).Member("next", &Loop::next).Member("v", &Loop::v);
  Graph g;
  auto layout = std::make_shared<ClassLayout>();
  layout->name = "Loop";
  layout->library = sample::kLibrary;
  layout->memberNames = {"next", "v"};
  layout->memberTypes = {TypeInfo::Class("Loop", sample::kLibrary), TypeInfo::Object()};
  Object* a = g.NewClass(layout);
  Object* b = g.NewClass(layout);
  a->members = {Value::Ref(b), Value::Int32(1)};
  b->members = {Value::Ref(a), g.NewString("not an int")};
  g.root = Value::Ref(a);
  auto r = Deserialize<Loop>(WriteGraph(g));
  EXPECT_EQ(r.error, "NRBF: in Loop.v: expected Int32, found a String");
  // LeakSanitizer (ci preset) fails this test if the a <-> b cycle survived.
}

TEST_F(NrbfSchema, UnregisteredClassesAndByValueReferencesAreErrors) {
  struct Unknown {
    int x = 0;
  };
  struct HoldsUnknown {
    std::shared_ptr<Unknown> u = std::make_shared<Unknown>();
  };
  RegisterClass<HoldsUnknown>("HoldsUnknown", sample::kLibrary).Member("u", &HoldsUnknown::u);
  auto r = Serialize(std::make_shared<HoldsUnknown>());
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("class not registered with the schema"), std::string::npos) << r.error;

  struct ByValue {
    Treasure t;
  };
  RegisterClass<ByValue>("ByValue", sample::kLibrary).Member("t", &ByValue::t);
  auto v = Serialize(std::make_shared<ByValue>());
  EXPECT_EQ(v.error, "NRBF: Treasure is a reference class: hold it by std::shared_ptr");
}

TEST_F(NrbfSchema, ObjectsOnlyWeaklyHeldAreReleasedAfterReading) {
  // The link B is reachable only through A's strong `front`; A only through B's weak `back`
  // and the root. Reading a lone B (its back pointing to A) keeps A only while reading.
  auto a = std::make_shared<sample::Link>();
  auto b = std::make_shared<sample::Link>();
  a->name = "A";
  b->name = "B";
  a->front = b;
  b->back = a;
  auto bytes = Serialize(b);
  ASSERT_TRUE(bytes);
  auto read = Deserialize<sample::Link>(bytes.value);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.value->name, "B");
  EXPECT_TRUE(read.value->back.expired()) << "A was held only by B's weak back reference";
}

TEST_F(NrbfSchema, SharedObjectReadAsTwoTypesIsAnError) {
  struct TwoViews {
    std::shared_ptr<eng::List<std::int32_t>> ints;
    std::shared_ptr<eng::List<float>> floats;
  };
  RegisterClass<TwoViews>("TwoViews", sample::kLibrary)
      .Member("ints", &TwoViews::ints)
      .Member("floats", &TwoViews::floats);
  auto v = std::make_shared<TwoViews>();
  v->ints = std::make_shared<eng::List<std::int32_t>>(2, 5);
  auto graph = ToGraph(v);
  ASSERT_TRUE(graph);
  Object* root = graph.value.root.AsObject();
  *root->Member("floats") = *root->Member("ints");
  auto r = Deserialize<TwoViews>(WriteGraph(graph.value));
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("read as two different C++ types"), std::string::npos) << r.error;
}

}  // namespace

// The usage example of the schema API, kept compiling and passing here.
namespace example {

constexpr const char* kLib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class Languages : std::int32_t { CN = 0, EN = 1, JP = 2 };

struct ViewSeting {  // a value type: written inline, never null
  std::int32_t viewRate = 0;
  bool isFullView = false;
};

struct UseData {
  std::string playTime;
  std::int32_t maxLevel = -1;
  std::int32_t fusionNum = 0;
  float gameVer = 0;
};

struct SystemSave {
  ViewSeting viewSeting;
  std::int32_t selectSaveDataIndex = 0;
  std::shared_ptr<eng::Dictionary<std::int32_t, std::shared_ptr<UseData>>> useDic =
      std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<UseData>>>();
  std::shared_ptr<eng::List<std::int32_t>> history = std::make_shared<eng::List<std::int32_t>>();
  std::vector<sample::KeyCode> pauseKey;
  Languages languages = Languages::CN;
};

void Register() {
  using namespace eng::nrbf;
  RegisterEnum<Languages>("CFG_Text+Languages", kLib);
  RegisterEnum<sample::KeyCode>("KeyCode", sample::kLibrary);
  RegisterStruct<ViewSeting>("SystemSetingSaveData+ViewSeting", kLib)
      .Member("viewRate", &ViewSeting::viewRate)
      .Member("isFullView", &ViewSeting::isFullView);
  RegisterClass<UseData>("SystemSave+UseData", kLib)
      .Member("playTime", &UseData::playTime)
      .Member("maxLevel", &UseData::maxLevel)
      .Member("fusionNum", &UseData::fusionNum)
      .Member("gameVer", &UseData::gameVer);
  RegisterClass<SystemSave>("SystemSave", kLib)
      .Member("viewSeting", &SystemSave::viewSeting)
      .Member("selectSaveDataIndex", &SystemSave::selectSaveDataIndex)
      .Member("useDic", &SystemSave::useDic)
      .Member("history", &SystemSave::history)
      .Member("pauseKey", &SystemSave::pauseKey)
      .Member("languages", &SystemSave::languages);
}

TEST(NrbfSchemaExample, DeclareSerializeAndReadBack) {
  Register();
  auto save = std::make_shared<SystemSave>();
  save->selectSaveDataIndex = 2;
  save->viewSeting.isFullView = true;
  auto slot = std::make_shared<UseData>();
  slot->playTime = "2026/12/18 14:00";
  save->useDic->Add(2, slot);
  save->history->Add(7);
  save->pauseKey = {sample::KeyCode::A, sample::KeyCode::Joy0};
  save->languages = Languages::EN;

  eng::nrbf::Result<std::vector<std::uint8_t>> bytes = eng::nrbf::Serialize(save);
  ASSERT_TRUE(bytes) << bytes.error;
  eng::nrbf::Result<std::shared_ptr<SystemSave>> back = eng::nrbf::Deserialize<SystemSave>(bytes.value);
  ASSERT_TRUE(back) << back.error;

  EXPECT_EQ(back.value->selectSaveDataIndex, 2);
  EXPECT_TRUE(back.value->viewSeting.isFullView);
  EXPECT_EQ((*back.value->useDic->Find(2))->playTime, "2026/12/18 14:00");
  EXPECT_EQ((*back.value->useDic->Find(2))->maxLevel, -1);
  EXPECT_EQ(*back.value->history, (eng::List<std::int32_t>{7}));
  EXPECT_EQ(back.value->pauseKey, save->pauseKey);
  EXPECT_EQ(back.value->languages, Languages::EN);
}

}  // namespace example
