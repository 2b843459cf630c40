// The generic layer: every record kind read, written back and dumped in the format of NRBF.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <thread>

#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "tests/engine/serial/nrbf_test_util.hpp"

namespace {

using namespace eng::nrbf;
using nrbftest::Bytes;

// A failed read comes back as text, so a comparison with the expected dump fails and prints the
// reader's reason.
std::string DumpOf(const std::vector<std::uint8_t>& bytes) {
  auto graph = ReadGraph(bytes);
  if (!graph) return "ERROR " + graph.Error();
  return DumpGraph(graph.Value());
}

// Reads, dumps, writes with our writer, reads again: the dump must not change.
void ExpectStableRoundTrip(const std::vector<std::uint8_t>& bytes, const std::string& dump) {
  auto graph = ReadGraph(bytes);
  ASSERT_TRUE(graph) << graph.Error();
  EXPECT_EQ(DumpGraph(graph.Value()), dump);
  // The new bytes are not compared with the input: a hand-built stream may order its records in
  // ways the writer would not. Only the writer's own output has to repeat byte for byte.
  const auto rewritten = WriteGraph(graph.Value());
  EXPECT_EQ(DumpOf(rewritten), dump);
  auto again = ReadGraph(rewritten);
  ASSERT_TRUE(again) << again.Error();
  EXPECT_EQ(WriteGraph(again.Value()), rewritten) << "the writer is deterministic";
}

// Names and types belong together by position. An empty library is used for system classes.
// Objects made from the same returned pointer share one layout, which lets the writer describe the
// class once.
std::shared_ptr<ClassLayout> Layout(std::string name, std::string library, std::vector<std::string> names,
                                    std::vector<TypeInfo> types) {
  auto l = std::make_shared<ClassLayout>();
  l->name = std::move(name);
  l->library = std::move(library);
  l->memberNames = std::move(names);
  l->memberTypes = std::move(types);
  return l;
}

TEST(NrbfGraph, UntypedClassesNullRunsForwardReferencesAndLateLibraries) {
  Bytes s;
  s.Header(1);
  s.U8(12).I32(2).Str("Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  // ClassWithMembers: members untyped, each value a record.
  s.U8(3).I32(1).Str("Game.Thing").I32(3).Str("a").Str("b").Str("c").I32(2);
  s.U8(8).U8(8).I32(5);  // a: MemberPrimitiveTyped Int32 5
  // Object 5 has not been read yet, so the reader has to keep b open and fill it in once that
  // record arrives.
  s.U8(9).I32(5);        // b: forward reference
  s.U8(10);              // c: null
  // A library in the middle of the stream, before the record that needs it.
  s.U8(12).I32(3).Str("Other");
  s.U8(2).I32(5).Str("System.Holder").I32(2).Str("x").Str("y");  // SystemClassWithMembers
  s.U8(6).I32(6).Str("hi");                                      // x
  s.U8(9).I32(7);                                                // y: forward reference to the array
  // The 301 elements are one double, 298 nulls from a single record, one string and one object.
  // The run is longer than 255, so its count needs the record with four bytes.
  s.U8(16).I32(7).I32(301);                                      // ArraySingleObject of 301
  s.U8(8).U8(6).F64(1.5);                                        // a boxed double
  s.U8(14).I32(298);                                             // ObjectNullMultiple
  s.U8(9).I32(6);                                                // the string again, by reference
  // The library record must not use up an element: the object after it is still the last of the
  // 301.
  s.U8(12).I32(4).Str("Late");                                   // a library even where an element stands
  // 8 is the new object's id and 1 the object whose names it borrows. The members are untyped, so
  // a can be a Boolean here although it was an Int32 in the first object.
  s.U8(1).I32(8).I32(1);                                         // ClassWithId reusing Game.Thing's metadata
  s.U8(8).U8(1).U8(1);
  s.U8(10);
  s.U8(10);
  s.End();

  // Floating-point values are dumped in quotes, integers and booleans without. The string "hi" is
  // referenced twice yet printed in full both times, with no $id.
  std::string items = "\"1.5\"";
  for (int i = 0; i < 298; ++i) items += ",null";
  items += ",\"hi\",{\"$type\":\"Game.Thing\",\"a\":true,\"b\":null,\"c\":null}";
  const std::string dump = "{\"$type\":\"Game.Thing\",\"a\":5,\"b\":{\"$type\":\"System.Holder\",\"x\":\"hi\",\"y\":[" +
                           items + "]},\"c\":null}";
  ExpectStableRoundTrip(s.b, dump);
}

TEST(NrbfGraph, BinaryArraysJaggedOffsetRectangularAndRankThree) {
  Bytes s;
  s.Header(1);
  s.U8(4).I32(1).Str("System.Arrays").I32(4).Str("jag").Str("off").Str("rect").Str("cube");
  // Type code 3 stands for a system class, and each of the four is followed by its type name on
  // the next line.
  s.U8(3).U8(3).U8(3).U8(3);
  s.Str("System.Int32[][]").Str("System.Int32[]").Str("System.String[,]").Str("System.Int32[,,]");
  // All four arrays are forward references. In the array records below, the byte after the id
  // gives the kind: 1 jagged, 2 rectangular, 3 single with an offset. Rank, one length per
  // dimension, lower bounds if the kind has them, and the element type follow.
  s.U8(9).I32(2).U8(9).I32(3).U8(9).I32(4).U8(9).I32(5);
  // Jagged int[][]: elements are references to primitive arrays, one null.
  s.U8(7).I32(2).U8(1).I32(1).I32(3).U8(7).U8(8);
  s.U8(9).I32(10).U8(10).U8(9).I32(11);
  // SingleOffset int[] with lower bound 1.
  s.U8(7).I32(3).U8(3).I32(1).I32(2).I32(1).U8(0).U8(8).I32(-7).I32(8);
  // Rectangular string[2,2].
  s.U8(7).I32(4).U8(2).I32(2).I32(2).I32(2).U8(1);
  // Elements come row by row: "a" and null, then "a" again by reference and a string ending in a
  // backslash, which the dump has to escape.
  s.U8(6).I32(20).Str("a").U8(10).U8(9).I32(20).U8(6).I32(21).Str("d\\");
  // Rank-3 int[2,1,2].
  s.U8(7).I32(5).U8(2).I32(3).I32(2).I32(1).I32(2).U8(0).U8(8).I32(1).I32(2).I32(3).I32(4);
  // The inner arrays of the jagged one stand last in the stream, so its elements are forward
  // references too. The second has no elements at all and must dump as [], unlike the null beside
  // it.
  s.U8(15).I32(10).I32(2).U8(8).I32(1).I32(2);
  s.U8(15).I32(11).I32(0).U8(8);
  s.End();
  // The last index runs fastest, so 1, 2, 3, 4 in a 2 x 1 x 2 cube nest as [[1,2]] and [[3,4]].
  // The lower bound of 1 leaves no trace in the dump: "off" is simply its two values.
  ExpectStableRoundTrip(
      s.b,
      R"({"$type":"System.Arrays","jag":[[1,2],null,[]],"off":[-7,8],"rect":[["a",null],["a","d\\"]],"cube":[[[1,2]],[[3,4]]]})");
}

TEST(NrbfGraph, DumpEscapesStringsAndPrintsEveryPrimitive) {
  Graph g;
  auto layout = Layout(
      "P", "Lib", {"s", "c1", "c2", "b", "sb", "i16", "u16", "i32", "u32", "i64", "u64", "f", "d", "t", "dt", "dec"},
      {TypeInfo::String(), TypeInfo::Primitive(PrimitiveType::Char), TypeInfo::Primitive(PrimitiveType::Char),
       TypeInfo::Primitive(PrimitiveType::Boolean), TypeInfo::Primitive(PrimitiveType::SByte),
       TypeInfo::Primitive(PrimitiveType::Int16), TypeInfo::Primitive(PrimitiveType::UInt16),
       TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Primitive(PrimitiveType::UInt32),
       TypeInfo::Primitive(PrimitiveType::Int64), TypeInfo::Primitive(PrimitiveType::UInt64),
       TypeInfo::Primitive(PrimitiveType::Single), TypeInfo::Primitive(PrimitiveType::Double),
       TypeInfo::Primitive(PrimitiveType::TimeSpan), TypeInfo::Primitive(PrimitiveType::DateTime),
       TypeInfo::Primitive(PrimitiveType::Decimal)});
  Object* o = g.NewClass(layout);
  // The length counts UTF-8 bytes: ten for the ASCII part, three for 中 and one for the newline.
  // The integers after it sit at the ends of their ranges, where a wrong width or sign would
  // change the printed number.
  o->members = {g.NewString(std::string("q\"b\\s/\x01\x1f\x7f 中\n", 14)),
                Value::Char(u'x'),
                Value::Char(u'中'),
                Value::Boolean(true),
                Value::SByte(-128),
                Value::Int16(-32768),
                Value::UInt16(65535),
                Value::Int32(std::numeric_limits<std::int32_t>::min()),
                Value::UInt32(4294967295u),
                Value::Int64(std::numeric_limits<std::int64_t>::min()),
                Value::UInt64(std::numeric_limits<std::uint64_t>::max()),
                Value::Single(-1.5f),
                Value::Double(0.1),
                Value::TimeSpan(-5),
                Value::DateTime(630822816000000000ull),
                g.NewDecimal("-12.50")};
  g.root = Value::Ref(o);
  const std::string dump =
      R"({"$type":"P","s":"q\"b\\s/\u0001\u001f)"
      "\x7f"
      R"( 中\u000a","c1":"x","c2":"中","b":true,"sb":-128,"i16":-32768,"u16":65535,"i32":-2147483648,"u32":4294967295,"i64":-9223372036854775808,"u64":18446744073709551615,"f":"-1.5","d":"0.1","t":-5,"dt":630822816000000000,"dec":"-12.50"})";
  EXPECT_EQ(DumpGraph(g), dump);
  ExpectStableRoundTrip(WriteGraph(g), dump);
}

TEST(NrbfGraph, DumpMarksSharedObjectsArraysListsAndDictionaries) {
  Graph g;
  auto listLayout =
      Layout("System.Collections.Generic.List`1[[System.Int32, mscorlib]]", "", {"_items", "_size", "_version"},
             {TypeInfo::PrimitiveArray(PrimitiveType::Int32), TypeInfo::Primitive(PrimitiveType::Int32),
              TypeInfo::Primitive(PrimitiveType::Int32)});
  Object* list = g.NewClass(listLayout);
  // Four places but a _size of 1: the dump must stop after the 7 and not show the spare zeros.
  Object* items = g.NewArray(TypeInfo::Primitive(PrimitiveType::Int32), 4);  // spare capacity
  // Primitive arrays keep their elements as bytes in raw, so setting the lowest byte makes the
  // first Int32 a 7.
  items->raw[0] = 7;
  list->members = {Value::Ref(items), Value::Int32(1), Value::Int32(3)};
  auto pairLayout = Layout("System.Collections.Generic.KeyValuePair`2[[System.String],[System.Int32]]", "",
                           {"key", "value"}, {TypeInfo::String(), TypeInfo::Primitive(PrimitiveType::Int32)});
  auto dictLayout = Layout("System.Collections.Generic.Dictionary`2[[System.String],[System.Int32]]", "",
                           {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                           {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Object(),
                            TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass("KVP[]")});
  Object* dict = g.NewClass(dictLayout);
  Object* pairs = g.NewArray(TypeInfo::SystemClass("KVP"), 1);
  Object* pair = g.NewClass(pairLayout, true);
  pair->members = {g.NewString("k"), Value::Int32(9)};
  pairs->elements[0] = Value::Ref(pair);
  // In the order of the layout: version 1, no comparer, hash size 3 and the pairs. Only the pairs
  // reach the dump, each as a key and value in brackets.
  dict->members = {Value::Int32(1), Value(), Value::Int32(3), Value::Ref(pairs)};
  Object* array = g.NewArray(TypeInfo::String(), 1);
  array->elements[0] = g.NewString("s");
  auto ptLayout = Layout("Pt", "L", {"x"}, {TypeInfo::Primitive(PrimitiveType::Int32)});
  auto rootLayout =
      Layout("Root", "L", {"l1", "l2", "d1", "d2", "a1", "a2", "me", "pt"},
             {TypeInfo::Object(), TypeInfo::Object(), TypeInfo::Object(), TypeInfo::Object(), TypeInfo::StringArray(),
              TypeInfo::StringArray(), TypeInfo::Class("Root", "L"), TypeInfo::Class("Pt", "L")});
  Object* root = g.NewClass(rootLayout);
  Object* pt = g.NewClass(ptLayout, true);
  pt->members = {Value::Int32(4)};
  // The list, the dictionary and the array are each referenced twice and the root refers to
  // itself, which would never end if the dump followed it. The Pt is referenced once.
  root->members = {Value::Ref(list),  Value::Ref(list),  Value::Ref(dict), Value::Ref(dict),
                   Value::Ref(array), Value::Ref(array), Value::Ref(root), Value::Ref(pt)};
  g.root = Value::Ref(root);
  // Ids are handed out in the order objects are first met, and only to shared ones: root 1, list
  // 2, dictionary 3, array 4. Later meetings print just $ref, and the Pt has no $id.
  const std::string dump =
      R"({"$id":1,"$type":"Root","l1":{"$id":2,"$items":[7]},"l2":{"$ref":2},"d1":{"$id":3,"$items":[["k",9]]},"d2":{"$ref":3},"a1":{"$id":4,"$items":["s"]},"a2":{"$ref":4},"me":{"$ref":1},"pt":{"$type":"Pt","x":4}})";
  EXPECT_EQ(DumpGraph(g), dump);
  ExpectStableRoundTrip(WriteGraph(g), dump);
}

TEST(NrbfGraph, WriterFollowsTheFormatterConventions) {
  Graph g;
  auto ptLayout = Layout("Pt", "L", {"x"}, {TypeInfo::Primitive(PrimitiveType::Int32)});
  auto itemLayout = Layout("Item", "L", {"v"}, {TypeInfo::Primitive(PrimitiveType::Int32)});
  auto rootLayout =
      Layout("Root", "L", {"s1", "s2", "pt", "items"},
             {TypeInfo::String(), TypeInfo::String(), TypeInfo::Class("Pt", "L"), TypeInfo::Class("Item[]", "L")});
  Object* root = g.NewClass(rootLayout);
  Object* pt = g.NewClass(ptLayout, true);
  pt->members = {Value::Int32(1)};
  Object* items = g.NewArray(TypeInfo::Class("Item", "L"), 300);
  // Filling places 0, 3 and 299 leaves gaps of 2 and 295 nulls, one on each side of what a
  // one-byte count can hold.
  for (int i : {0, 3, 299}) {
    Object* item = g.NewClass(itemLayout);
    item->members = {Value::Int32(i)};
    items->elements[static_cast<std::size_t>(i)] = Value::Ref(item);
  }
  // The two strings are made separately and are equal only in their text; the writer is expected
  // to find that out and write the second as a reference.
  root->members = {g.NewString("same"), g.NewString("same"), Value::Ref(pt), Value::Ref(items)};
  g.root = Value::Ref(root);
  const auto bytes = WriteGraph(g);
  // Counts each place where the bytes occur, overlapping ones included, as the search resumes one
  // byte after a match. The patterns include ids and lengths so that they do not match by chance.
  auto count = [&](std::vector<std::uint8_t> pattern) {
    int n = 0;
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), pattern.begin(), pattern.end())) != bytes.end();
         ++it)
      ++n;
    return n;
  };
  // Header: root id 1, header id -1, version 1.0; the library follows at once with id 2.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 22),
            (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0}));
  EXPECT_EQ(count({6, 3, 0, 0, 0, 4, 's', 'a', 'm', 'e'}), 1) << "the string is written once, id 3";
  EXPECT_EQ(count({9, 3, 0, 0, 0}), 1) << "then referenced";
  // Ids run on in writing order: root 1, library 2, string 3, struct 4, array 5, items 6 to 8. The
  // struct's number is negated, and 0xFC with three 0xFF bytes is -4 in little-endian order.
  EXPECT_EQ(count({5, 0xFC, 0xFF, 0xFF, 0xFF, 2, 'P', 't'}), 1) << "the struct inline with a negative id";
  EXPECT_EQ(count({13, 2}), 1) << "two nulls as ObjectNullMultiple256";
  // 39 + 1 * 256 = 295.
  EXPECT_EQ(count({14, 39, 1, 0, 0}), 1) << "295 nulls as ObjectNullMultiple";
  // Item 7 names object 6, the first item, as the one that carries the class description; item 8
  // below does the same.
  EXPECT_EQ(count({1, 7, 0, 0, 0, 6, 0, 0, 0}), 1) << "repeated items reuse metadata (ClassWithId)";
  EXPECT_EQ(count({1, 8, 0, 0, 0, 6, 0, 0, 0}), 1);
  EXPECT_EQ(bytes.back(), 11);
}

// The writer knows objects by their place in their graph: one a value takes from another graph
// (whose place there matches one here) and a graph moved after reading write the same bytes.
TEST(NrbfGraph, ObjectsOfAnotherGraphAndAMovedGraphWriteTheSameBytes) {
  auto itemLayout = Layout("Item", "L", {"v"}, {TypeInfo::Primitive(PrimitiveType::Int32)});
  auto rootLayout = Layout("Root", "L", {"a", "b", "c"},
                           {TypeInfo::Class("Item", "L"), TypeInfo::Class("Item", "L"), TypeInfo::Class("Item", "L")});
  auto build = [&](Graph& g, Graph& itemsFrom) {
    Object* root = g.NewClass(rootLayout);
    // When the items come from another graph, this object is the first there, just as the root is
    // the first in g. A writer that went by place alone would take one for the other.
    Object* shared = itemsFrom.NewClass(itemLayout);
    shared->members = {Value::Int32(7)};
    Object* own = g.NewClass(itemLayout);
    own->members = {Value::Int32(8)};
    root->members = {Value::Ref(shared), Value::Ref(own), Value::Ref(shared)};
    g.root = Value::Ref(root);
  };
  Graph one;
  build(one, one);
  // Both must live until the write below, because two holds a plain pointer to an object that
  // other owns.
  Graph two, other;
  build(two, other);
  const auto bytes = WriteGraph(one);
  EXPECT_EQ(WriteGraph(two), bytes);
  EXPECT_EQ(DumpOf(bytes), R"({"$type":"Root","a":{"$id":1,"$type":"Item","v":7},"b":{"$type":"Item","v":8},)"
                           R"("c":{"$ref":1}})");
  auto read = ReadGraph(bytes);
  ASSERT_TRUE(read) << read.Error();
  // Moving the graph must leave its objects where they are, since root and the members point at
  // them.
  Graph moved = std::move(read).Value();
  EXPECT_EQ(WriteGraph(moved), bytes);
}

// An object's storage comes from its graph (or the heap for one outside any): growing it from one
// of its own elements, and copying an object of a graph that then goes, leave nothing dangling.
TEST(NrbfGraph, ObjectStorageOutlivesGrowthAndTheGraphItWasCopiedFrom) {
  Graph kept;
  Object outside;
  // The first object takes its storage from the graph's memory and the second from the heap, so
  // both ways of growing are run.
  for (Object* o : {kept.NewArray(TypeInfo::Object(), 0), &outside}) {
    o->elements.push_back(Value::Int32(5));
    // The argument lies inside the vector being grown, so the value must be copied before the old
    // storage is given up. The resize below asks the same while going from 41 elements to 100.
    for (int i = 0; i < 40; ++i) o->elements.push_back(o->elements[0]);
    o->elements.resize(100, o->elements[1]);
    ASSERT_EQ(o->elements.size(), 100u);
    for (const Value& v : o->elements) EXPECT_EQ(v, Value::Int32(5));
  }
  Object* copy = kept.NewClass(Layout("Item", "L", {"v"}, {TypeInfo::Primitive(PrimitiveType::Int32)}));
  {
    Graph gone;
    Object* original = gone.NewClass(copy->layout);
    original->members = {Value::Int32(9)};
    *copy = *original;
    // Both copies must have storage of their own, because the graph that holds the original ends
    // with this block.
    outside = *original;
  }
  EXPECT_EQ(copy->members[0], Value::Int32(9));
  EXPECT_EQ(outside.members[0], Value::Int32(9));
}

// The reader settles a reference to an object it has already read at once: an inline object
// referenced again becomes shared. A graph moved onto one that holds objects lets those go
// (the sanitizer build sees a leak otherwise: the array's long library name is on the heap).
TEST(NrbfGraph, BackReferencesShareInlineObjectsAndAGraphMovedOntoAnotherLetsItsObjectsGo) {
  Bytes s;
  s.Header(1);
  s.U8(12).I32(2).Str("Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  s.U8(3).I32(1).Str("Game.Root").I32(2).Str("a").Str("b").I32(2);
  s.U8(3).I32(-3).Str("Game.Pt").I32(1).Str("x").I32(2);  // a: inline, a value type's negative id
  s.U8(8).U8(8).I32(4);                                   // its x
  s.U8(9).I32(-3);                                        // b: back to a
  s.End();
  const std::string dump = R"({"$type":"Game.Root","a":{"$id":1,"$type":"Game.Pt","x":4},"b":{"$ref":1}})";
  ExpectStableRoundTrip(s.b, dump);

  auto read = ReadGraph(s.b);
  ASSERT_TRUE(read) << read.Error();
  const Object* root = read.Value().root.AsObject();
  EXPECT_EQ(root->members[0].AsObject(), root->members[1].AsObject());
  // A value type is written inside its owner and has no identity to refer to. Once a second member
  // points at it, it has to become an ordinary object, or sharing would be lost on writing.
  EXPECT_FALSE(root->members[0].AsObject()->valueType);
  // Taken now, because the graph is moved out of read a few lines further down.
  const auto bytes = WriteGraph(read.Value());
  Graph held;
  // A hundred characters do not fit the small buffer inside a std::string, so the name takes heap
  // memory that must be freed with the array.
  held.NewArray(TypeInfo::Class("Game.Pt", std::string(100, 'L')), 2);
  held.root = held.NewString("held");
  held = std::move(read).Value();
  // The root and its Pt: nothing that held owned before is still counted.
  EXPECT_EQ(held.ObjectCount(), 2u);
  EXPECT_EQ(WriteGraph(held), bytes);
}

// A thread keeps what the graph it dropped used for its next one (so reading file after file
// does not fault the same memory in again), but no more than its latest graph used: a big
// graph's memory goes once a smaller one has come and gone.
TEST(NrbfGraph, AThreadKeepsTheMemoryOfItsLatestGraphAndNoMore) {
  // Spare memory is kept per thread. A new thread starts with none, whatever the other tests in
  // this process have built.
  std::thread([] {
    auto layout = Layout("Item", "L", {"v"}, {TypeInfo::Primitive(PrimitiveType::Int32)});
    // The graph ends with each call, and that is the moment its chunks become spare.
    auto build = [&](int objects) {
      Graph g;
      for (int i = 0; i < objects; ++i) g.NewClass(layout)->members[0] = Value::Int32(i);
    };
    EXPECT_EQ(GraphArena::SpareChunks(), 0u);
    constexpr int kBig = 100000;
    build(kBig);
    const std::size_t big = GraphArena::SpareChunks();
    // This bound counts the objects alone. Their members need room as well, so the true number
    // must lie above it.
    EXPECT_GT(big, kBig * sizeof(Object) / GraphArena::kChunk);
    // The count has to stay under the cap; at the cap, the equal count after the second build
    // would prove nothing about reuse.
    EXPECT_LT(big, GraphArena::kMaxSpareChunks);
    build(kBig);
    EXPECT_EQ(GraphArena::SpareChunks(), big) << "the second graph reuses the first one's chunks";
    build(10);
    // Ten objects need little, so the spares fall to the fixed minimum and not to zero.
    EXPECT_EQ(GraphArena::SpareChunks(), GraphArena::kMinSpareChunks);
  }).join();
}

TEST(NrbfGraph, NullAndStringRoots) {
  Graph g;
  // A new graph has a null root and can be written without adding any object.
  EXPECT_EQ(DumpOf(WriteGraph(g)), "null");
  g.root = g.NewString("root text");
  EXPECT_EQ(DumpOf(WriteGraph(g)), "\"root text\"");
}

// The chain nests 100000 objects, each inside the one before. Code that called itself for every
// level would run out of stack in the writer, the reader or the dump, and DumpOf(WriteGraph(g))
// passes through all three.
TEST(NrbfGraph, LongReferenceChainsReadWriteAndDumpWithoutRecursion) {
  Graph g;
  auto layout = Layout("Node", "L", {"next"}, {TypeInfo::Class("Node", "L")});
  constexpr int kNodes = 100000;
  Object* first = g.NewClass(layout);
  Object* last = first;
  for (int i = 1; i < kNodes; ++i) {
    Object* next = g.NewClass(layout);
    // The last node is never linked on, so its member stays null and ends the chain.
    last->members[0] = Value::Ref(next);
    last = next;
  }
  g.root = Value::Ref(first);
  const std::string dump = DumpOf(WriteGraph(g));
  std::string expected;
  // Each node opens one object that is closed only after the innermost null, hence the run of
  // closing braces at the end. No node is referenced twice, so no $id appears.
  for (int i = 0; i < kNodes; ++i) expected += R"({"$type":"Node","next":)";
  expected += "null";
  expected.append(kNodes, '}');
  EXPECT_EQ(dump, expected);
}

}  // namespace
