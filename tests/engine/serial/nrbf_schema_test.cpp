// The typed schema: round trips of game-like classes, sharing, cycles, zeroing, root checks,
// what a read mends and reports, and registration rules.
#include "engine/serial/nrbf_schema.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/assert.hpp"
#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "tests/engine/serial/nrbf_test_util.hpp"
#include "tests/engine/serial/reads_agree.hpp"
#include "tests/engine/serial/sample_types.hpp"

namespace {

using namespace eng::nrbf;
using sample::SampleRoot;
using sample::Treasure;

// Reduces an object graph to text, which lets tests compare whole graphs, NaN values included,
// without an equality operator for the sample classes.
std::string DumpOfObjects(const std::shared_ptr<SampleRoot>& root) {
  auto graph = ToGraph(root);
  EXPECT_TRUE(graph) << graph.Error();
  return DumpGraph(graph.Value());
}

// Puts one repair on a line, so an empty string means nothing was mended, and comparing with a
// literal checks the number and order of the repairs as well as their words.
std::string TextsOf(const Repairs& repairs) {
  std::string out;
  for (const Repair& r : repairs) out += r.Text() + "\n";
  return out;
}

// Registers before each test, because Serialize and Deserialize look classes up in the schema. The
// call is repeated for every test, so RegisterSampleTypes has to tolerate that.
class NrbfSchema : public ::testing::Test {
 protected:
  void SetUp() override { sample::RegisterSampleTypes(); }
};

TEST_F(NrbfSchema, SampleRoundTripKeepsValuesSharingAndCycles) {
  auto original = sample::MakeSample();
  auto bytes = Serialize(original);
  ASSERT_TRUE(bytes) << bytes.Error();
  Repairs repairs;
  auto read = Deserialize<SampleRoot>(bytes.Value(), &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(TextsOf(repairs), "");
  const auto& r = read.Value();
  ASSERT_TRUE(r);

  EXPECT_EQ(r->i, std::numeric_limits<std::int32_t>::min());
  // Negative zero equals 0.0f, so the value check alone would accept a lost sign; signbit on the
  // next line settles it. The NaN fields use isnan because NaN is unequal to itself.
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
  // From here on pointers are compared, not contents: two equal but separate treasures would pass
  // a comparison of values and still mean that sharing was lost.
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
  // The action points back to its treasure through a weak pointer, so lock() must give the very
  // object the array holds.
  EXPECT_EQ((*t1->actions)[0]->treasure.lock(), t1);
  EXPECT_EQ(t2->actions, nullptr);
  EXPECT_EQ(r->wallet, r->walletAlias);
  ASSERT_TRUE(r->emptyDic);
  EXPECT_TRUE(r->emptyDic->empty());
  EXPECT_EQ(r->start->front->back.lock(), r->start);
  EXPECT_EQ(r->self.lock(), r);

  // Insertion order survives.
  std::vector<int> keys;
  // Iteration must give 3 before 1, which a container sorted by key would turn round.
  for (auto& [k, v] : *r->treasureDic) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{3, 1}));

  // The whole graph, compared through the dump; and writing again gives the same bytes.
  EXPECT_EQ(DumpOfObjects(r), DumpOfObjects(original));
  // Equal bytes on a second write show that the output depends on the graph alone and not on
  // addresses or on what was written earlier.
  auto again = Serialize(r);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.Value(), bytes.Value());
}

TEST_F(NrbfSchema, DumpOfTheSampleMatchesMonosFile) {
  // The fixture was written by mono's BinaryFormatter from the same sample (SampleGame.cs).
  const std::string expected = nrbftest::ReadFileText(ASHBLADE_NRBF_FIXTURES "/mono_sample.dump");
  // The stored dump ends with a newline that DumpGraph does not add.
  EXPECT_EQ(DumpOfObjects(sample::MakeSample()) + "\n", expected);
}

TEST_F(NrbfSchema, MonoFixtureReadsIntoTheSchemaWithoutRepairs) {
  // .NET omits the pairs of a dictionary that never held an entry (emptyDic); that is its own
  // shape, not a repair.
  Repairs repairs;
  auto read = Deserialize<SampleRoot>(nrbftest::ReadFileBytes(ASHBLADE_NRBF_FIXTURES "/mono_sample.bin"), &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(TextsOf(repairs), "");
  EXPECT_EQ(DumpOfObjects(read.Value()), DumpOfObjects(sample::MakeSample()));
  // Sharing is checked here too, since the object ids in this file were handed out by mono and not
  // by our writer.
  EXPECT_EQ((*read.Value()->treasureList)[0], read.Value()->treasureArray[0]);
  EXPECT_EQ(read.Value()->wallet, read.Value()->walletAlias);

  using Names = eng::Dictionary<std::string, std::string>;
  auto names = Deserialize<Names>(nrbftest::ReadFileBytes(ASHBLADE_NRBF_FIXTURES "/mono_names.bin"), &repairs);
  ASSERT_TRUE(names) << names.Error();
  EXPECT_EQ(TextsOf(repairs), "");
  ASSERT_EQ(names.Value()->size(), 2u);
  EXPECT_EQ(names.Value()->begin()->first, "slime");
  EXPECT_EQ(*names.Value()->Find("boss"), "Prefabs/Boss");
}

TEST_F(NrbfSchema, DictionaryKeepsDotnetsOrderAfterRemovesAndAdds) {
  // mono wrote the fixture from the same steps (SampleGame.cs dictorder): new keys take the
  // places freed last first, so its pairs are in that order, and so are ours.
  const auto bytes = nrbftest::ReadFileBytes(ASHBLADE_NRBF_FIXTURES "/mono_dict_order.bin");
  auto graph = ReadGraph(bytes);
  ASSERT_TRUE(graph) << graph.Error();
  const auto ours = sample::MakeDictOrder();
  auto ourGraph = ToGraph(ours);
  ASSERT_TRUE(ourGraph) << ourGraph.Error();
  // The dump lists pairs in stored order, so equal dumps mean equal order and not merely equal
  // contents.
  EXPECT_EQ(DumpGraph(ourGraph.Value()), DumpGraph(graph.Value()));
  std::vector<int> keys;
  for (const auto& [k, v] : *ours) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{30, 40, 22, 4, 5, 6, 21, 8, 9, 20, 11}));
  // Read back, the dictionary holds the file's order.
  Repairs repairs;
  auto read = Deserialize<eng::Dictionary<int, int>>(bytes, &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_TRUE(*read.Value() == *ours);
}

TEST_F(NrbfSchema, RootDictionaryOfStrings) {
  using Names = eng::Dictionary<std::string, std::string>;
  auto names = std::make_shared<Names>();
  names->Add("slime", "Prefabs/Slime");
  names->Add("中文", "Prefabs/中文");
  auto bytes = Serialize(names);
  ASSERT_TRUE(bytes);
  auto graph = ReadGraph(bytes.Value());
  ASSERT_TRUE(graph) << graph.Error();
  // A dictionary is dumped as an array of pairs, which keeps the order visible; the root's own
  // members, such as HashSize, are checked separately below.
  EXPECT_EQ(DumpGraph(graph.Value()), R"([["slime","Prefabs/Slime"],["中文","Prefabs/中文"]])");
  const Object* root = graph.Value().root.AsObject();
  EXPECT_EQ(root->TypeName(),
            "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089],[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
  // .NET sizes its buckets with primes starting at 3, so two pairs are stored with a HashSize of
  // 3, not 2.
  EXPECT_EQ(root->Member("HashSize")->AsInt64(), 3);
  auto back = Deserialize<Names>(bytes.Value());
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(*back.Value(), *names);
}

TEST_F(NrbfSchema, RootChecks) {
  auto bytes = Serialize(sample::MakeSample());
  ASSERT_TRUE(bytes);
  auto wrong = Deserialize<Treasure>(bytes.Value());
  EXPECT_FALSE(wrong);
  EXPECT_EQ(wrong.Error(), "NRBF: invalid cast: the root is SampleRoot, not Treasure");
  // A failed result can still be asked for its value and then gives an empty pointer, so a failure
  // never hands out a half-read object.
  EXPECT_EQ(wrong.Value(), nullptr);

  // A null root is legal: the read succeeds and yields an empty pointer. Callers must therefore
  // test the pointer as well as the result, since success alone does not promise an object.
  auto nullBytes = Serialize(std::shared_ptr<SampleRoot>());
  ASSERT_TRUE(nullBytes);
  auto null = Deserialize<SampleRoot>(nullBytes.Value());
  EXPECT_TRUE(null) << null.Error();
  EXPECT_EQ(null.Value(), nullptr);
}

// Assembly names differ between runtimes, so they are cut from every nested type argument before
// names are compared. In the first case both the key type and the list inside the value type lose
// theirs, while the nesting brackets stay.
TEST_F(NrbfSchema, CollectionsMatchByTypeArgumentsNotAssemblies) {
  EXPECT_EQ(detail::WithoutAssemblies(
                "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
                "PublicKeyToken=b77a5c561934e089],[System.Collections.Generic.List`1[[Treasure, SampleGame, "
                "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]], mscorlib, Version=4.0.0.0]]"),
            "System.Collections.Generic.Dictionary`2[[System.Int32],[System.Collections.Generic.List`1[[Treasure]]]]");
  EXPECT_EQ(detail::WithoutAssemblies("System.Collections.Generic.List`1[[System.Byte[], System.Private.CoreLib]]"),
            "System.Collections.Generic.List`1[[System.Byte[]]]");
  // The comma here marks a second array dimension and must not be taken for the start of an
  // assembly name.
  EXPECT_EQ(detail::WithoutAssemblies("System.Boolean[,]"), "System.Boolean[,]");

  // An empty Dictionary<int,int> is not a Dictionary<string,string>, as .NET's cast would say.
  auto ints = Serialize(std::make_shared<eng::Dictionary<std::int32_t, std::int32_t>>());
  ASSERT_TRUE(ints);
  auto asNames = Deserialize<eng::Dictionary<std::string, std::string>>(ints.Value());
  EXPECT_FALSE(asNames);
  EXPECT_EQ(
      asNames.Error().rfind("NRBF: invalid cast: the root is System.Collections.Generic.Dictionary`2[[System.Int32", 0),
      0u)
      << asNames.Error();
}

// Two versions of one saved class: the reader zeroes what the file lacks, skips the rest, and
// reports both. The old version is registered under its own name; its files are renamed to the
// new one's before reading, as if the old build had written them.
struct VersionOne {
  std::int32_t a = 0;
  std::string gone;
};
// The initialisers 7 and 8 are nonzero on purpose of the test: after a read that lacks the member,
// 0 can only mean the field was cleared, not left alone.
struct Inner {
  float x = 7;
  std::int32_t y = 8;
};
// Every field but `a` starts with a value different from its cleared one, so a field that kept its
// initialiser is told apart from one that was zeroed. The list, for example, starts as three ones
// and must become a null pointer.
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
  // The initialiser of a function-level static runs once per process, so tests can call this
  // freely although registering a class twice is an assertion failure.
  static const bool registered = [] {
    RegisterClass<VersionOne>("VersionedOld", sample::kLibrary)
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
    return true;
  }();
  (void)registered;
}

// The bytes with the root's class renamed.
std::vector<std::uint8_t> WithRootNamed(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  auto graph = ReadGraph(bytes);
  EXPECT_TRUE(graph) << graph.Error();
  Object* root = graph.Value().root.AsObject();
  // Layouts are held by shared pointer and may serve several objects, so the copy is renamed and
  // given to the root alone. Renaming in place could rename other objects of the class too.
  auto layout = std::make_shared<ClassLayout>(*root->layout);
  layout->name = name;
  root->layout = std::move(layout);
  return WriteGraph(graph.Value());
}

TEST_F(NrbfSchema, MissingAndExtraMembersAreMendedAndReported) {
  RegisterVersions();
  auto one = std::make_shared<VersionOne>();
  one->a = 42;
  one->gone = "old field";
  auto bytes = Serialize(one);
  ASSERT_TRUE(bytes);
  Repairs repairs;
  // The old object is written as VersionedOld, then its bytes are renamed to Versioned, so the
  // reader picks VersionTwo for a record that holds just `a` and `gone`.
  auto two = Deserialize<VersionTwo>(WithRootNamed(bytes.Value(), "Versioned"), &repairs);
  ASSERT_TRUE(two) << two.Error();
  EXPECT_EQ(two.Value()->a, 42);
  EXPECT_EQ(two.Value()->alertRange, 0.0f);
  EXPECT_FALSE(two.Value()->on);
  EXPECT_EQ(two.Value()->name, "");
  EXPECT_EQ(two.Value()->inner.x, 0.0f);
  EXPECT_EQ(two.Value()->inner.y, 0);
  EXPECT_EQ(two.Value()->list, nullptr);
  EXPECT_EQ(two.Value()->key, sample::KeyCode::None);
  // The order is part of the check: missing members come first in the order they were registered,
  // then the member that only the file has.
  EXPECT_EQ(TextsOf(repairs),
            "Versioned.alertRange is missing from the file (left unset)\n"
            "Versioned.on is missing from the file (left unset)\n"
            "Versioned.name is missing from the file (left unset)\n"
            "Versioned.inner is missing from the file (left unset)\n"
            "Versioned.list is missing from the file (left unset)\n"
            "Versioned.key is missing from the file (left unset)\n"
            "Versioned.gone is in the file but not a member of Versioned (skipped)\n");
  ASSERT_EQ(repairs.size(), 7u);
  EXPECT_EQ(repairs[0], (Repair{Repair::Kind::MissingMember, "Versioned", "alertRange", "", ""}));
  EXPECT_EQ(repairs[6], (Repair{Repair::Kind::UnknownMember, "Versioned", "gone", "", ""}));

  auto full = std::make_shared<VersionTwo>();
  full->a = 1;
  auto fullBytes = Serialize(full);
  ASSERT_TRUE(fullBytes);
  auto back = Deserialize<VersionOne>(WithRootNamed(fullBytes.Value(), "VersionedOld"), &repairs);
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back.Value()->a, 1);
  EXPECT_EQ(back.Value()->gone, "");
  // Seven again, from the other side: six members of VersionTwo that VersionOne lacks, plus
  // `gone`, which the file lacks. A list that was added to rather than replaced would hold 14.
  EXPECT_EQ(repairs.size(), 7u) << TextsOf(repairs);
  // Under its own name the file holds every member, so the values 5 and "default" are read from
  // the bytes and nothing is mended. This separates clearing a missing member from clearing one
  // that is present.
  auto same = Deserialize<VersionTwo>(fullBytes.Value(), &repairs);
  ASSERT_TRUE(same) << same.Error();
  EXPECT_EQ(TextsOf(repairs), "");
  EXPECT_EQ(same.Value()->alertRange, 5.0f);
  EXPECT_EQ(same.Value()->name, "default");
  EXPECT_EQ(same.Value()->inner.x, 7.0f);
  EXPECT_EQ(*same.Value()->list, (eng::List<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(same.Value()->key, sample::KeyCode::A);
}

// The sample's graph with one root member replaced by `value` of type `type`.
std::vector<std::uint8_t> SampleWithMember(const std::string& member, const TypeInfo& type,
                                           const std::function<Value(Graph&)>& value) {
  auto graph = ToGraph(sample::MakeSample());
  EXPECT_TRUE(graph) << graph.Error();
  Object* root = graph.Value().root.AsObject();
  auto layout = std::make_shared<ClassLayout>(*root->layout);
  // One index serves both memberTypes and members, which run in parallel. Type and value must be
  // changed together, or the layout would describe a different kind of value than the one stored.
  const int at = layout->MemberIndex(member);
  EXPECT_GE(at, 0) << member;
  layout->memberTypes[static_cast<std::size_t>(at)] = type;
  root->layout = std::move(layout);
  // The callback receives the graph because strings and arrays are objects that have to be created
  // inside it; plain numbers ignore the argument.
  root->members[static_cast<std::size_t>(at)] = value(graph.Value());
  return WriteGraph(graph.Value());
}

TEST_F(NrbfSchema, MembersOfTheWrongKindAreLeftUnsetAndReported) {
  // Pairs a wrong value with the repair it must cause and with a test that the field was cleared.
  // MakeSample gives these fields other values where it matters; `mode`, for example, is C there,
  // so finding A shows it was reset.
  struct Case {
    std::string member;
    TypeInfo type;
    std::function<Value(Graph&)> value;
    std::string repair;
    std::function<bool(const SampleRoot&)> isUnset;
  };
  auto arrayOf = [](PrimitiveType t) {
    // Captures `t` by value because the inner lambda is stored in the table and runs long after
    // arrayOf has returned.
    return [t](Graph& g) { return Value::Ref(g.NewArray(TypeInfo::Primitive(t), 2)); };
  };
  // Near misses are not converted: an Int32 of 1 does not become true, a Single of 1.5 does not
  // become 1, and the string "C" is not looked up as an enum name. Each leaves its field unset and
  // costs one repair.
  const Case cases[] = {
      {"i", TypeInfo::Primitive(PrimitiveType::Single), [](Graph&) { return Value::Single(1.5f); },
       "SampleRoot.i is a Single in the file, not Int32 (left unset)", [](const SampleRoot& r) { return r.i == 0; }},
      {"flag", TypeInfo::Primitive(PrimitiveType::Int32), [](Graph&) { return Value::Int32(1); },
       "SampleRoot.flag is a Int32 in the file, not Boolean (left unset)", [](const SampleRoot& r) { return !r.flag; }},
      {"text", TypeInfo::Primitive(PrimitiveType::Int32), [](Graph&) { return Value::Int32(7); },
       "SampleRoot.text is a Int32 in the file, not String (left unset)",
       [](const SampleRoot& r) { return r.text.empty(); }},
      {"mode", TypeInfo::String(), [](Graph& g) { return g.NewString("C"); },
       "SampleRoot.mode is a String in the file, not SampleRoot+Mode (left unset)",
       [](const SampleRoot& r) { return r.mode == SampleRoot::Mode::A; }},
      {"pt", TypeInfo::Primitive(PrimitiveType::Int64), [](Graph&) { return Value::Int64(3); },
       "SampleRoot.pt is a Int64 in the file, not SampleRoot+Point (left unset)",
       [](const SampleRoot& r) { return r.pt.x == 0 && r.pt.y == 0; }},
      {"ints", TypeInfo::PrimitiveArray(PrimitiveType::Single), arrayOf(PrimitiveType::Single),
       "SampleRoot.ints is an array Single[] in the file, not System.Int32[] (left unset)",
       [](const SampleRoot& r) { return r.ints.empty(); }},
      {"intList", TypeInfo::PrimitiveArray(PrimitiveType::Int32), arrayOf(PrimitiveType::Int32),
       "SampleRoot.intList is an array Int32[] in the file, not System.Collections.Generic.List`1[[System.Int32]] "
       "(left unset)",
       [](const SampleRoot& r) { return r.intList == nullptr; }},
      {"treasureArray", TypeInfo::PrimitiveArray(PrimitiveType::Int32), arrayOf(PrimitiveType::Int32),
       "SampleRoot.treasureArray is an array Int32[] in the file, not Treasure[] (left unset)",
       [](const SampleRoot& r) { return r.treasureArray.empty(); }},
  };
  const std::string sampleDump = DumpOfObjects(sample::MakeSample());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    Repairs repairs;
    auto read = Deserialize<SampleRoot>(SampleWithMember(c.member, c.type, c.value), &repairs);
    ASSERT_TRUE(read) << read.Error();
    // Comparing the whole text also shows that the wrong member caused no further repairs, neither
    // in its own class nor in the objects around it.
    EXPECT_EQ(TextsOf(repairs), c.repair + "\n");
    EXPECT_TRUE(c.isUnset(*read.Value()));
    // Everything else reads as written.
    EXPECT_EQ(read.Value()->stats.name, "勇者");
    EXPECT_EQ(read.Value()->self.lock(), read.Value());
  }
}

TEST_F(NrbfSchema, CollectionsReportMembersTheyDoNotHave) {
  // Renames one member of a collection in a copied layout and leaves its value where it is. A
  // single rename therefore causes two repairs: the new name is unknown and the old one is
  // missing.
  auto rename = [](const std::string& member, const std::string& inner, const std::string& to) {
    auto graph = ToGraph(sample::MakeSample());
    EXPECT_TRUE(graph);
    Object* node = graph.Value().root.AsObject()->Member(member)->AsObject();
    auto layout = std::make_shared<ClassLayout>(*node->layout);
    layout->memberNames[static_cast<std::size_t>(layout->MemberIndex(inner))] = to;
    node->layout = std::move(layout);
    return WriteGraph(graph.Value());
  };
  const std::string dict = "System.Collections.Generic.Dictionary`2[[System.Int32],[System.Int32]]";
  Repairs repairs;
  // The pairs of a filled dictionary under another name: the entries are lost, and said so.
  auto lostPairs = Deserialize<SampleRoot>(rename("wallet", "KeyValuePairs", "KeyValuePairt"), &repairs);
  ASSERT_TRUE(lostPairs) << lostPairs.Error();
  EXPECT_TRUE(lostPairs.Value()->wallet->empty());
  // For collections the unknown member is reported before the missing one, the reverse of the
  // order for registered classes.
  EXPECT_EQ(TextsOf(repairs), dict + ".KeyValuePairt is in the file but not a member of " + dict + " (skipped)\n" +
                                  dict + ".KeyValuePairs is missing from the file (left unset)\n");
  auto lostVersion = Deserialize<SampleRoot>(rename("wallet", "Version", "Versiom"), &repairs);
  ASSERT_TRUE(lostVersion);
  // Losing the version counter costs no entries: both pairs are still there, and the two repairs
  // just name the renamed member. Only the loss of the pairs themselves empties the dictionary.
  EXPECT_EQ(lostVersion.Value()->wallet->size(), 2u);
  EXPECT_EQ(repairs.size(), 2u) << TextsOf(repairs);
  auto list = Deserialize<SampleRoot>(rename("intList", "_version", "_versioN"), &repairs);
  ASSERT_TRUE(list);
  EXPECT_EQ(*list.Value()->intList, (eng::List<std::int32_t>{5, 6, 7}));
  EXPECT_EQ(TextsOf(repairs),
            "System.Collections.Generic.List`1[[System.Int32]]._versioN is in the file but not a member of "
            "System.Collections.Generic.List`1[[System.Int32]] (skipped)\n"
            "System.Collections.Generic.List`1[[System.Int32]]._version is missing from the file (left unset)\n");
}

TEST_F(NrbfSchema, EachRepairIsReportedOncePerClassAndMember) {
  // Both treasures of the sample lose `lv`, each in a record of its own.
  auto graph = ToGraph(sample::MakeSample());
  ASSERT_TRUE(graph);
  const Object* array = graph.Value().root.AsObject()->Member("treasureArray")->AsObject();
  // Slots 0 and 3 hold the sample's two different treasures, while slot 1 is null. Each gets its
  // own layout copy, so the file describes the class twice and the reader meets the same two
  // differences twice. Four findings must come out as two repairs.
  for (std::size_t i : {0u, 3u}) {
    Object* treasure = array->elements[i].AsObject();
    auto layout = std::make_shared<ClassLayout>(*treasure->layout);
    layout->memberNames[1] = "lw";
    treasure->layout = std::move(layout);
  }
  Repairs repairs;
  auto read = Deserialize<SampleRoot>(WriteGraph(graph.Value()), &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value()->treasureArray[0]->lv, 0);
  EXPECT_EQ(TextsOf(repairs),
            "Treasure.lv is missing from the file (left unset)\n"
            "Treasure.lw is in the file but not a member of Treasure (skipped)\n");
}

TEST_F(NrbfSchema, UndeclaredKeyCodesAreNoRepair) {
  // A key code this build does not name may be one a later build does: it is kept as read.
  auto sampleRoot = sample::MakeSample();
  sampleRoot->keys.push_back(static_cast<sample::KeyCode>(9999));
  auto bytes = Serialize(sampleRoot);
  ASSERT_TRUE(bytes);
  Repairs repairs;
  auto read = Deserialize<SampleRoot>(bytes.Value(), &repairs);
  ASSERT_TRUE(read);
  EXPECT_EQ(TextsOf(repairs), "");
  EXPECT_EQ(static_cast<int>(read.Value()->keys.back()), 9999);
}

struct Holder {
  std::shared_ptr<Treasure> treasure;
};
struct Loop {
  std::shared_ptr<Loop> next;  // a strong cycle in C++: used only to prove failures release it
  std::shared_ptr<Loop> other;
};

TEST_F(NrbfSchema, AnotherClassWhereOneIsDeclaredFailsWithTheMemberNamed) {
  // The comma operator drops the result of the registration chain and stores true, which lets a
  // static run the registration once without a lambda.
  static const bool registered =
      (RegisterClass<Holder>("Holder", sample::kLibrary).Member("treasure", &Holder::treasure), true);
  (void)registered;
  // A Holder whose treasure is an Evil: a class the member does not expect.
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
  Repairs repairs;
  auto r = Deserialize<Holder>(WriteGraph(g), &repairs);
  // A member of the wrong kind is left unset and reported, but an object of another class fails
  // the whole read. The message names the member that holds it, and the list of repairs stays
  // empty.
  EXPECT_EQ(r.Error(), "NRBF: in Holder.treasure: expected Treasure, found Evil");
  EXPECT_TRUE(repairs.empty());

  // A list whose _size lies.
  auto two = Serialize(sample::MakeSample());
  ASSERT_TRUE(two);
  auto graph = ReadGraph(two.Value());
  ASSERT_TRUE(graph);
  // Member returns a pointer, so [0] is the size value itself. The list has three numbers, 5, 6
  // and 7; a reader that believed 99 would run past the end of the items array.
  graph.Value().root.AsObject()->Member("intList")->AsObject()->Member("_size")[0] = Value::Int32(99);
  auto lie = Deserialize<SampleRoot>(WriteGraph(graph.Value()));
  EXPECT_EQ(lie.Error(), "NRBF: list _size 99 outside its _items");
}

TEST_F(NrbfSchema, FailuresReleaseHalfReadCycles) {
  static const bool registered =
      (RegisterClass<Loop>("Loop", sample::kLibrary).Member("next", &Loop::next).Member("other", &Loop::other), true);
  (void)registered;
  Graph g;
  auto layout = std::make_shared<ClassLayout>();
  layout->name = "Loop";
  layout->library = sample::kLibrary;
  layout->memberNames = {"next", "other"};
  layout->memberTypes = {TypeInfo::Class("Loop", sample::kLibrary), TypeInfo::Class("Loop", sample::kLibrary)};
  auto evilLayout = std::make_shared<ClassLayout>();
  evilLayout->name = "Evil";
  evilLayout->library = sample::kLibrary;
  Object* a = g.NewClass(layout);
  Object* b = g.NewClass(layout);
  // `next` comes before `other` in the layout, so a read in member order has already closed the
  // strong a <-> b cycle when it meets the Evil in b. Reference counts alone would never free
  // those two, so the failing read has to break the links itself.
  a->members = {Value::Ref(b), Value()};
  b->members = {Value::Ref(a), Value::Ref(g.NewClass(evilLayout))};
  g.root = Value::Ref(a);
  auto r = Deserialize<Loop>(WriteGraph(g));
  EXPECT_EQ(r.Error(), "NRBF: in Loop.other: expected Loop, found Evil");
  // LeakSanitizer (ci preset) fails this test if the a <-> b cycle survived.
}

TEST_F(NrbfSchema, UnregisteredClassesAreErrorsAndByValueReferencesStandAlone) {
  // Deliberately never registered. HoldsUnknown can be registered all the same; the error comes
  // when Serialize reaches the object behind `u`, which the initialiser makes non-null.
  struct Unknown {
    int x = 0;
  };
  struct HoldsUnknown {
    std::shared_ptr<Unknown> u = std::make_shared<Unknown>();
  };
  struct ByValue {
    Treasure t;
    Treasure u;
  };
  static const bool registered = [] {
    RegisterClass<HoldsUnknown>("HoldsUnknown", sample::kLibrary).Member("u", &HoldsUnknown::u);
    RegisterClass<ByValue>("ByValue", sample::kLibrary).Member("t", &ByValue::t).Member("u", &ByValue::u);
    return true;
  }();
  (void)registered;
  auto r = Serialize(std::make_shared<HoldsUnknown>());
  EXPECT_FALSE(r);
  EXPECT_NE(r.Error().find("class not registered with the schema"), std::string::npos) << r.Error();

  // A reference class held by value is written as an object of its own; a null reads as zeros.
  auto held = std::make_shared<ByValue>();
  held->t.id = 7;
  auto bytes = Serialize(held);
  ASSERT_TRUE(bytes) << bytes.Error();
  auto graph = ReadGraph(bytes.Value());
  ASSERT_TRUE(graph);
  const Object* t = graph.Value().root.AsObject()->Member("t")->AsObject();
  ASSERT_NE(t, nullptr);
  // Registration decides how a class is stored, not the way a C++ member holds it: Treasure is
  // held by value here, yet the file has an ordinary object behind a reference. `t` and `u` are
  // two such objects, not one shared.
  EXPECT_FALSE(t->valueType);
  EXPECT_NE(t, graph.Value().root.AsObject()->Member("u")->AsObject());
  auto back = Deserialize<ByValue>(bytes.Value());
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back.Value()->t.id, 7);
  // Overwrites the reference to `t` in the graph with null. A C++ value cannot be null, so the
  // read has to give a cleared Treasure, with id 0 in place of the 7 written before.
  graph.Value().root.AsObject()->members[0] = Value();
  auto nulled = Deserialize<ByValue>(WriteGraph(graph.Value()));
  ASSERT_TRUE(nulled) << nulled.Error();
  EXPECT_EQ(nulled.Value()->t.id, 0);
}

// The kinds the sample lacks, for the writer tests: every one with its null and its runs.
struct Kinds {
  char16_t letter = 0;
  std::vector<char16_t> letters;
  std::vector<bool> bits;
  std::optional<std::vector<std::int32_t>> absent;
  std::optional<std::vector<std::int32_t>> present;
  std::vector<std::optional<std::string>> gaps;  // null runs of 1, 3 and 300
  std::vector<std::vector<std::int32_t>> jagged;
  eng::List<std::vector<std::int32_t>> rows;
  eng::Array2D<std::int32_t> cells;
  std::vector<std::shared_ptr<const Treasure>> rowsKept;
  eng::Dictionary<std::string, std::int32_t> byName;  // shares its comparer with none
  eng::Dictionary<std::int32_t, sample::KeyCode> keys;
  MeshRef<Kinds> mesh;
  std::shared_ptr<Kinds> next;
};
struct OtherLibrary {  // a class of a second library, beside the sample's
  std::shared_ptr<Treasure> treasure;
};

// Registers two classes under two different library names, so a stream that holds both
// OtherLibrary and a Treasure has to carry two libraries.
void RegisterKinds() {
  static const bool registered = [] {
    RegisterClass<Kinds>("Kinds", sample::kLibrary)
        .Member("letter", &Kinds::letter)
        .Member("letters", &Kinds::letters)
        .Member("bits", &Kinds::bits)
        .Member("absent", &Kinds::absent)
        .Member("present", &Kinds::present)
        .Member("gaps", &Kinds::gaps)
        .Member("jagged", &Kinds::jagged)
        .Member("rows", &Kinds::rows)
        .Member("cells", &Kinds::cells)
        .Member("rowsKept", &Kinds::rowsKept)
        .Member("byName", &Kinds::byName)
        .Member("keys", &Kinds::keys)
        .Member("mesh", &Kinds::mesh)
        .Member("next", &Kinds::next);
    RegisterClass<OtherLibrary>("OtherLibrary", "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")
        .Member("treasure", &OtherLibrary::treasure);
    return true;
  }();
  (void)registered;
}

// Builds a value that reaches the edge cases of each kind in one graph. It contains a strong
// cycle, so whoever calls this must reset next->next before letting go, or the inner object is
// never freed.
std::shared_ptr<Kinds> MakeKinds() {
  auto k = std::make_shared<Kinds>();
  k->letter = u'\u4e2d';
  // 0xD800 is half of a surrogate pair and has no UTF-8 form of its own, and the read-back test
  // compares only the length of `letters`.
  k->letters = {u'a', u'\u00e9', u'\u4e2d', static_cast<char16_t>(0xD800)};
  k->bits = {true, false, true};
  k->present = std::vector<std::int32_t>{1, 2};
  k->gaps.emplace_back("same");
  k->gaps.emplace_back();
  k->gaps.emplace_back("same");
  // Growing the vector appends empty optionals, which are written as nulls: first a run of 3, then
  // one of 300 at the very end. A count of 300 does not fit the single byte of the short null-run
  // record, so the wider record is needed.
  k->gaps.resize(k->gaps.size() + 3);
  k->gaps.emplace_back("\u4e2d\u6587");
  k->gaps.resize(k->gaps.size() + 300);
  k->jagged = {{1}, {}, {2, 3}};
  k->rows.push_back({4, 5});
  // rows * cols must equal the number of cells, here 2 * 3 = 6. Later tests remove one cell to
  // make a write fail.
  k->cells.rows = 2;
  k->cells.cols = 3;
  k->cells.cells = {1, 2, 3, 4, 5, 6};
  auto row = std::make_shared<const Treasure>();
  // The same row stands on both sides of a null, so a reader has to restore one object seen twice
  // and not two equal ones.
  k->rowsKept = {row, nullptr, row};
  k->byName.Add("same", 1);
  k->keys.Add(1, sample::KeyCode::Joy0);
  k->next = std::make_shared<Kinds>();
  k->next->next = k->next;  // a cycle on itself, not through the root
  k->next->mesh.Set(k, false);
  k->mesh.Set(k->next, true);
  return k;
}

// The slower way to bytes, through a complete graph in memory. The tests take its output as the
// yardstick for Serialize.
template <class T>
std::vector<std::uint8_t> GenericBytes(const std::shared_ptr<T>& root) {
  auto graph = ToGraph(root);
  EXPECT_TRUE(graph) << graph.Error();
  return WriteGraph(graph.Value());
}

TEST_F(NrbfSchema, SerializeWritesWhatTheGenericGraphWrites) {
  RegisterKinds();
  auto sampleRoot = sample::MakeSample();
  auto big = sample::MakeBig(200, 3, 1000);
  auto kinds = MakeKinds();
  auto list = std::make_shared<eng::List<std::shared_ptr<Treasure>>>();
  list->push_back(sampleRoot->treasureList->front());
  list->push_back(nullptr);
  auto other = std::make_shared<OtherLibrary>();
  // Shares a treasure with the sample, so the holder and the held object belong to different
  // libraries.
  other->treasure = sampleRoot->treasureList->front();
  // Each entry yields its bytes either way, chosen by the flag, so one loop can compare them all.
  // The lambdas refer to the local objects and must run before the test changes those.
  const std::vector<std::pair<const char*, std::function<std::vector<std::uint8_t>(bool)>>> cases = {
      {"sample", [&](bool generic) { return generic ? GenericBytes(sampleRoot) : Serialize(sampleRoot).Value(); }},
      {"big", [&](bool generic) { return generic ? GenericBytes(big) : Serialize(big).Value(); }},
      {"kinds", [&](bool generic) { return generic ? GenericBytes(kinds) : Serialize(kinds).Value(); }},
      {"list root", [&](bool generic) { return generic ? GenericBytes(list) : Serialize(list).Value(); }},
      {"two libraries", [&](bool generic) { return generic ? GenericBytes(other) : Serialize(other).Value(); }},
      {"null root",
       [&](bool generic) {
         // An empty pointer of a registered class: both ways have to write a stream that has a
         // null root, and neither may dereference it.
         const std::shared_ptr<Kinds> none;
         return generic ? GenericBytes(none) : Serialize(none).Value();
       }},
  };
  for (const auto& [name, bytes] : cases) EXPECT_EQ(bytes(false), bytes(true)) << name;

  // The edge cases read back as they were written.
  auto back = Deserialize<Kinds>(Serialize(kinds).Value());
  ASSERT_TRUE(back) << back.Error();
  const Kinds& k = *back.Value();
  EXPECT_EQ(k.letter, kinds->letter);
  EXPECT_EQ(k.letters.size(), 4u);
  EXPECT_EQ(k.bits, kinds->bits);
  EXPECT_FALSE(k.absent.has_value());
  EXPECT_EQ(k.present, kinds->present);
  EXPECT_EQ(k.gaps, kinds->gaps);
  EXPECT_EQ(k.jagged, kinds->jagged);
  EXPECT_EQ(k.cells.cells, kinds->cells.cells);
  EXPECT_NE(k.rowsKept[0], nullptr);
  EXPECT_EQ(k.rowsKept[0], k.rowsKept[2]) << "one row, read once";
  EXPECT_EQ(k.rowsKept[1], nullptr);
  // Find may return a null pointer, so the value is fetched only if there is one. A lost key then
  // shows as None and fails the comparison instead of crashing the test.
  EXPECT_EQ(k.keys.Find(1) ? *k.keys.Find(1) : sample::KeyCode::None, sample::KeyCode::Joy0);
  ASSERT_NE(k.next, nullptr);
  EXPECT_EQ(k.next->next, k.next);
  // Object identity again: the mesh and the strong pointer must lead to the same inner object, and
  // the inner mesh must lead back to the new root, not to the one that was written.
  EXPECT_EQ(k.mesh.get(), k.next);
  EXPECT_EQ(k.next->mesh.get(), back.Value());
  k.next->next.reset();  // break the cycle the test made
  kinds->next->next.reset();

  // A mismatched 2D array fails the whole write, as the generic graph does.
  kinds->cells.cells.pop_back();
  EXPECT_EQ(Serialize(kinds).Error(), "NRBF: Array2D cells do not match rows * cols");
}

// A save writes over the buffer of the last one: whatever the buffer held (longer or shorter,
// any bytes), the result is Serialize's bytes exactly, and writes of other graphs in between (or
// one that failed) leave nothing behind in the tables the thread keeps.
TEST_F(NrbfSchema, SerializeIntoAKeptBufferWritesSerializesBytes) {
  RegisterKinds();
  auto sampleRoot = sample::MakeSample();
  auto big = sample::MakeBig(200, 3, 1000);
  auto kinds = MakeKinds();
  const auto sampleBytes = Serialize(sampleRoot).Value();
  const auto bigBytes = Serialize(big).Value();
  const auto kindsBytes = Serialize(kinds).Value();
  // Twice the size of the largest result and filled with a pattern, so leftover bytes after a
  // shorter write would show up in the comparison.
  std::vector<std::uint8_t> kept(bigBytes.size() * 2, 0xAB);
  // Returns a copy of the buffer, while `kept` itself lives on and carries its contents and
  // capacity into the next write.
  const auto into = [&kept](const auto& root) {
    EXPECT_TRUE(SerializeInto(root, kept));
    return kept;
  };
  EXPECT_EQ(into(sampleRoot), sampleBytes) << "over longer old bytes";
  // Sixteen bytes are far fewer than the big graph needs, so this write has to grow the buffer
  // while it works.
  kept.assign(16, 0xCD);
  kept.shrink_to_fit();
  EXPECT_EQ(into(big), bigBytes) << "over shorter old bytes, grown";
  EXPECT_EQ(into(kinds), kindsBytes);
  EXPECT_EQ(into(big), bigBytes) << "again, with the tables the last writes kept";

  auto broken = MakeKinds();
  broken->cells.cells.pop_back();
  // The failure comes from inside the graph, at the cells, so a write may already be under way.
  // The next call shows that neither the buffer nor the kept tables suffer from it.
  EXPECT_FALSE(SerializeInto(broken, kept));
  EXPECT_EQ(into(sampleRoot), sampleBytes) << "after a failed write";
  broken->next->next.reset();  // break the cycles the fixtures made
  kinds->next->next.reset();
}

// A save copies the state and serialises the copy on another thread: the copy writes the
// original's bytes exactly, shares what the original shares, does not follow later changes of
// the original, and a copy of the same graphs again fills the objects the copier kept.
TEST_F(NrbfSchema, CopiesSerializeToTheOriginalsBytes) {
  RegisterKinds();
  auto sampleRoot = sample::MakeSample();
  auto big = sample::MakeBig(200, 3, 1000);
  auto kinds = MakeKinds();
  auto other = std::make_shared<OtherLibrary>();
  other->treasure = sampleRoot->treasureList->front();
  GraphCopier copier;
  std::shared_ptr<Kinds> kindsCopy;
  // ASSERT_TRUE returns from the enclosing function and needs that function to be void, so here it
  // leaves just this lambda and the test goes on. The pointers are compared only for a non-null
  // root, since the copy of a null root is null as well.
  const auto same = [&copier](const auto& root, const char* name) {
    auto copy = CopyGraph(root, copier);
    ASSERT_TRUE(copy) << name << ": " << copy.Error();
    EXPECT_EQ(Serialize(copy.Value()).Value(), Serialize(root).Value()) << name;
    if (root) {
      EXPECT_NE(copy.Value(), root) << name;
    }
  };
  std::size_t madeFirst = 0;
  for (int round = 0; round < 2; ++round) {
    same(sampleRoot, "sample");
    same(big, "big");
    same(other, "two libraries");
    same(std::shared_ptr<Kinds>(), "null root");
    // Copied outside `same` because the copy holds a strong cycle of its own. The test has to keep
    // the pointer to be able to break that cycle at the end.
    auto copy = CopyGraph(kinds, copier);
    ASSERT_TRUE(copy) << copy.Error();
    kindsCopy = copy.Value();
    EXPECT_EQ(Serialize(kindsCopy).Value(), Serialize(kinds).Value()) << "kinds";
    // Taken after all graphs of the first round, so the check below covers them together: a single
    // object made anew in round two would raise the number.
    if (round == 0) madeFirst = copier.ObjectsMade();
  }
  EXPECT_EQ(copier.ObjectsMade(), madeFirst) << "the second round fills the objects of the first";
  EXPECT_EQ(kindsCopy->next->next, kindsCopy->next) << "a cycle stays a cycle";
  EXPECT_NE(kindsCopy->next, kinds->next);

  auto copy = CopyGraph(sampleRoot, copier);
  ASSERT_TRUE(copy) << copy.Error();
  // Taken from the original after the copy was made and before anything changes, so it is the
  // state the copy must still show at the end.
  const auto before = Serialize(sampleRoot).Value();
  EXPECT_EQ(copy.Value()->wallet, copy.Value()->walletAlias) << "one object, one copy";
  EXPECT_NE(copy.Value()->wallet, sampleRoot->wallet);
  // The three changes touch different storage: an object behind a shared pointer, a dictionary and
  // a field of the root itself. A copy that shared any of them with the original would write
  // different bytes.
  sampleRoot->treasureList->front()->id = 999;
  sampleRoot->wallet->Set(1, 5);
  sampleRoot->text = "changed after the copy";
  EXPECT_EQ(Serialize(copy.Value()).Value(), before);

  // An unregistered class is no copy.
  struct Unknown {};
  EXPECT_FALSE(CopyGraph(std::make_shared<Unknown>(), copier));

  kindsCopy->next->next.reset();  // break the cycles the fixtures made
  kinds->next->next.reset();
}

TEST_F(NrbfSchema, TheDirectReadGivesWhatTheGenericReadGives) {
  RegisterKinds();
  RegisterVersions();
  auto kinds = MakeKinds();
  kinds->next->next.reset();  // no strong cycle: three reads of it must not leak
  auto list = std::make_shared<eng::List<std::shared_ptr<Treasure>>>();
  list->push_back(std::make_shared<Treasure>());
  list->push_back(nullptr);
  auto names = std::make_shared<eng::Dictionary<std::string, std::string>>();
  names->Add("\u4e2d", "Prefabs/\u4e2d");
  const auto sampleBytes = Serialize(sample::MakeSample()).Value();
  const auto mono = nrbftest::ReadFileBytes(ASHBLADE_NRBF_FIXTURES "/mono_sample.bin");
  const auto monoNames = nrbftest::ReadFileBytes(ASHBLADE_NRBF_FIXTURES "/mono_names.bin");
  using Names = eng::Dictionary<std::string, std::string>;
  // Our files and .NET's take the direct read.
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SampleRoot>(sampleBytes)) << "sample";
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SampleRoot>(Serialize(sample::MakeBig(50, 2, 300)).Value())) << "big";
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<Kinds>(Serialize(kinds).Value())) << "kinds";
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<eng::List<std::shared_ptr<Treasure>>>(Serialize(list).Value()));
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<Names>(Serialize(names).Value())) << "names";
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<Kinds>(Serialize(std::shared_ptr<Kinds>()).Value())) << "null root";
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SampleRoot>(mono)) << "mono's sample";
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<Names>(monoNames)) << "mono's names";
  // What needs mending, another root or another class goes the generic way.
  auto one = std::make_shared<VersionOne>();
  EXPECT_FALSE(nrbftest::ExpectReadsAgree<VersionTwo>(WithRootNamed(Serialize(one).Value(), "Versioned"))) << "mended";
  EXPECT_FALSE(nrbftest::ExpectReadsAgree<Kinds>(sampleBytes)) << "another root";
  // The contents are still those of the sample and only the root's class name differs, so the name
  // alone has to stop the direct read.
  EXPECT_FALSE(nrbftest::ExpectReadsAgree<SampleRoot>(WithRootNamed(sampleBytes, "Kinds"))) << "renamed root";
  EXPECT_FALSE(nrbftest::ExpectReadsAgree<SampleRoot>(monoNames)) << "a dictionary root";

  // Deserialize ends as the generic read does where the direct read declines: mended, or failed.
  Repairs repairs{{}}, genericRepairs;
  const auto mended = WithRootNamed(Serialize(one).Value(), "Versioned");
  ASSERT_TRUE(Deserialize<VersionTwo>(mended, &repairs));
  ASSERT_TRUE(DeserializeGeneric<VersionTwo>(mended, &genericRepairs));
  EXPECT_EQ(repairs, genericRepairs);
  EXPECT_FALSE(repairs.empty());
  auto cut = sampleBytes;
  // Half a stream makes both ways fail, and the messages must be the same. The repairs of the
  // mended read are still in the list at this point and have to be gone even though this read
  // fails.
  cut.resize(cut.size() / 2);
  EXPECT_EQ(Deserialize<SampleRoot>(cut, &repairs).Error(), DeserializeGeneric<SampleRoot>(cut).Error());
  EXPECT_TRUE(repairs.empty());
  // Where it takes the stream, no repairs are left from before.
  repairs = {Repair{}};
  ASSERT_TRUE(Deserialize<SampleRoot>(sampleBytes, &repairs));
  EXPECT_TRUE(repairs.empty());
}

TEST_F(NrbfSchema, RegisteringATypeOrANameTwiceIsAProgrammerError) {
  struct Once {
    std::int32_t v = 0;
  };
  struct Other {
    std::int32_t v = 0;
  };
  enum class Mood : std::int32_t { Calm };
  enum class OtherMood : std::int32_t { Calm };
  static const bool registered = [] {
    RegisterClass<Once>("Once", sample::kLibrary).Member("v", &Once::v);
    RegisterEnum<Mood>("Mood", sample::kLibrary);
    return true;
  }();
  (void)registered;
  // Turns failed assertions into exceptions for as long as this object lives, so it has to outlast
  // the EXPECT_THROW lines. Without it the first repeated registration would not reach the test as
  // an exception.
  eng::ScopedThrowingAsserts asserts;
  EXPECT_THROW(RegisterClass<Once>("Once", sample::kLibrary), eng::AssertionFailure);
  // Type and name are guarded separately: this repeats the type under a new name, the next line
  // repeats the name with a new type. Further down, an enum may not take the name of a class
  // either, so classes and enums share one set of names.
  EXPECT_THROW(RegisterClass<Once>("OnceAgain", sample::kLibrary), eng::AssertionFailure);
  EXPECT_THROW(RegisterStruct<Other>("Once", sample::kLibrary), eng::AssertionFailure);
  EXPECT_THROW(RegisterEnum<Mood>("Mood", sample::kLibrary), eng::AssertionFailure);
  EXPECT_THROW(RegisterEnum<OtherMood>("Mood", sample::kLibrary), eng::AssertionFailure);
  EXPECT_THROW(RegisterEnum<OtherMood>("Once", sample::kLibrary), eng::AssertionFailure);
  // A refused registration must leave no trace, or a later lookup would find a type that was never
  // accepted.
  EXPECT_FALSE(IsRegistered<Other>());
  EXPECT_FALSE(IsRegistered<OtherMood>());
  // The first registrations still stand.
  auto once = std::make_shared<Once>();
  once->v = 3;
  auto bytes = Serialize(once);
  ASSERT_TRUE(bytes) << bytes.Error();
  EXPECT_EQ(Deserialize<Once>(bytes.Value()).Value()->v, 3);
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
  // Writing starts at B and follows its weak `back`, so the file contains A as well, and A's
  // `front` leads back to B.
  auto bytes = Serialize(b);
  ASSERT_TRUE(bytes);
  auto read = Deserialize<sample::Link>(bytes.Value());
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value()->name, "B");
  EXPECT_TRUE(read.Value()->back.expired()) << "A was held only by B's weak back reference";
}

// An object in the file becomes one C++ object behind shared pointers, so it can have only one C++
// type. Here both members of the graph refer to the same list of integers, and the second one asks
// for it as a list of floats.
TEST_F(NrbfSchema, SharedObjectReadAsTwoTypesIsAnError) {
  struct TwoViews {
    std::shared_ptr<eng::List<std::int32_t>> ints;
    std::shared_ptr<eng::List<float>> floats;
  };
  static const bool registered = (RegisterClass<TwoViews>("TwoViews", sample::kLibrary)
                                      .Member("ints", &TwoViews::ints)
                                      .Member("floats", &TwoViews::floats),
                                  true);
  (void)registered;
  auto v = std::make_shared<TwoViews>();
  v->ints = std::make_shared<eng::List<std::int32_t>>(2, 5);
  auto graph = ToGraph(v);
  ASSERT_TRUE(graph);
  Object* root = graph.Value().root.AsObject();
  *root->Member("floats") = *root->Member("ints");
  auto r = Deserialize<TwoViews>(WriteGraph(graph.Value()));
  EXPECT_FALSE(r);
  EXPECT_NE(r.Error().find("read as two different C++ types"), std::string::npos) << r.Error();
}

}  // namespace

// The usage example of the schema API, kept compiling and passing here.
namespace example {

constexpr const char* kLib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The numbers are written out because the file stores an enum as its integer; changing one would
// change the meaning of existing files.
enum class Languages : std::int32_t { CN = 0, EN = 1, JP = 2 };

struct ViewSeting {  // a value type: written inline, never null
  std::int32_t viewRate = 0;
  bool isFullView = false;
};

// maxLevel starts at -1, not 0, so reading back -1 shows that the value came from the file and was
// not merely cleared.
struct UseData {
  std::string playTime;
  std::int32_t maxLevel = -1;
  std::int32_t fusionNum = 0;
  float gameVer = 0;
};

// The two collections start as empty objects, so new saves can be filled without a null check. A
// read gives no such promise: a collection missing from the file ends as a null pointer, as
// VersionTwo's list does above.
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
  // Once per process: registering a class twice is a programmer error.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // pauseKey holds sample::KeyCode, which is registered there and not here.
  sample::RegisterSampleTypes();  // KeyCode
  RegisterEnum<Languages>("CFG_Text+Languages", kLib);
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

// Shows the whole sequence: register, fill the objects, serialise, read back with a list for
// repairs, then compare. Registration has to come before both calls.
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

  eng::Result<std::vector<std::uint8_t>> bytes = eng::nrbf::Serialize(save);
  ASSERT_TRUE(bytes) << bytes.Error();
  eng::nrbf::Repairs repairs;  // what the read had to mend: nothing, for a file of the same classes
  eng::Result<std::shared_ptr<SystemSave>> back = eng::nrbf::Deserialize<SystemSave>(bytes.Value(), &repairs);
  ASSERT_TRUE(back) << back.Error();
  EXPECT_TRUE(repairs.empty());

  const SystemSave& r = *back.Value();
  EXPECT_EQ(r.selectSaveDataIndex, 2);
  EXPECT_TRUE(r.viewSeting.isFullView);
  // Find gives a pointer to the stored shared pointer, so it takes two steps to reach the object.
  // It would be null for a key that is not there; key 2 was added above.
  EXPECT_EQ((*r.useDic->Find(2))->playTime, "2026/12/18 14:00");
  EXPECT_EQ((*r.useDic->Find(2))->maxLevel, -1);
  EXPECT_EQ(*r.history, (eng::List<std::int32_t>{7}));
  EXPECT_EQ(r.pauseKey, save->pauseKey);
  EXPECT_EQ(r.languages, Languages::EN);
}

}  // namespace example
