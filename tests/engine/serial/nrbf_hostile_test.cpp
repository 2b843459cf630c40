// Malformed, truncated and hostile input: always a clear error, never a crash, a hang or an
// allocation out of proportion to the input (run under ASan/UBSan in the ci preset).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "tests/engine/serial/nrbf_test_util.hpp"
#include "tests/engine/serial/reads_agree.hpp"
#include "tests/engine/serial/sample_types.hpp"

namespace {

using namespace eng::nrbf;
using nrbftest::Bytes;

// Turns a read into one comparable string: a graph that reads gives the literal "no error", which
// the truncation and trailing-byte tests compare against, and a failed read gives the reader's own
// message.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
  auto graph = ReadGraph(bytes);
  return graph ? std::string("no error") : graph.Error();
}

// Everything a reader of untrusted bytes does with them: read, dump, rewrite, read typed (the
// direct and the generic way, which must agree).
void Exercise(const std::vector<std::uint8_t>& bytes) {
  if (auto graph = ReadGraph(bytes)) {
    EXPECT_TRUE(graph.Error().empty());
    (void)DumpGraph(graph.Value());
    (void)WriteGraph(graph.Value());
  } else {
    // rfind from position 0 can match only at the very start, so this checks the prefix without
    // searching the rest of the message.
    EXPECT_EQ(graph.Error().rfind("NRBF: ", 0), 0u) << graph.Error();
  }
  // Runs after failed reads as well, because the two typed ways have to agree on what they reject
  // and not just on what they accept.
  nrbftest::ExpectReadsAgree<sample::SampleRoot>(bytes);
}

// Registration must come first, since Serialize reports a class the schema does not know as an
// error. The result is a whole, valid stream for the tests below to damage.
std::vector<std::uint8_t> SampleBytes() {
  sample::RegisterSampleTypes();
  auto bytes = Serialize(sample::MakeSample());
  EXPECT_TRUE(bytes);
  return bytes.Value();
}

TEST(NrbfHostile, EveryTruncationFails) {
  const auto bytes = SampleBytes();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    const std::string error = ErrorOf(cut);
    ASSERT_NE(error, "no error") << "a prefix of " << n << " bytes read as a whole graph";
    // A cut can show up in two ways: the bytes run out in the middle of a value, or a declared
    // length is larger than what is left. The wording for empty input is checked in Cases instead.
    if (n > 0) {
      EXPECT_TRUE(error.find("truncated") != std::string::npos || error.find("exceeds the input") != std::string::npos)
          << n << ": " << error;
    }
    nrbftest::ExpectReadsAgree<sample::SampleRoot>(cut);
  }
}

// Nothing here demands that a damaged stream fail: a changed byte inside a number or a text can
// leave a valid stream. Exercise checks what must hold either way, an empty error on success and a
// prefixed one on failure.
TEST(NrbfHostile, EverySingleByteCorruptionIsSafe) {
  const auto bytes = SampleBytes();
  for (std::uint8_t value : {0x00, 0x80, 0xFF}) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto bad = bytes;
      bad[i] = value;
      Exercise(bad);
    }
  }
}

TEST(NrbfHostile, RandomMutationsAreSafe) {
  const auto bytes = SampleBytes();
  // The fixed seed makes a failing round repeatable, as the standard fixes the output of mt19937.
  std::mt19937 rng(20261218);
  for (int round = 0; round < 3000; ++round) {
    auto bad = bytes;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      // Drawn anew for each edit because erasing and inserting change the size.
      const std::size_t at = rng() % bad.size();
      switch (rng() % 4) {
        case 0: bad[at] = static_cast<std::uint8_t>(rng()); break;
        case 1: bad.erase(bad.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 2: bad.insert(bad.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
        case 3: {
          const std::size_t from = rng() % bytes.size();
          // The bounds keep the copy inside both vectors. With `from` 5 bytes before the end of
          // the sample and `at` 10 before the end of `bad`, at most 5 bytes are copied, whatever
          // rng() % 32 gives.
          const std::size_t len =
              std::min({static_cast<std::size_t>(rng() % 32), bytes.size() - from, bad.size() - at});
          std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), len,
                      bad.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        }
      }
      // An erase can take the last byte, and the next edit would then compute rng() % 0.
      if (bad.empty()) bad.push_back(0);
    }
    Exercise(bad);
  }
}

// The texts are plain pointers, so they must outlive the vector; Cases passes string literals.
struct HostileCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* error;  // a part of the expected message
};

std::vector<HostileCase> Cases() {
  std::vector<HostileCase> cases;
  auto add = [&](const char* what, const Bytes& b, const char* error) { cases.push_back({what, b.b, error}); };
  add("empty input", Bytes(), "truncated");
  add("not a header", Bytes().U8(7), "not an MS-NRBF stream");
  // The header is spelled out by hand so that its version pair can be 2 and 0, which the message
  // prints as 2.0.
  add("wrong version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "unsupported format version 2.0");
  add("no message end", Bytes().Header().U8(6).I32(1).Str("x"), "truncated");
  // The length prefix holds seven bits per byte, lowest first: four 0xFF give 28 one bits and 0x07
  // adds three, so 2^31 - 1. That is a legal length with no text behind it. In the next case 0x0F
  // adds four bits, giving 2^32 - 1, which is refused for its value.
  add("huge string length", Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07), "truncated");
  add("string length above int.MaxValue", Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F),
      "string length above 2^31 - 1");
  add("huge primitive array", Bytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End(), "exceeds the input");
  add("negative array length", Bytes().Header().U8(15).I32(1).I32(-1).U8(8).End(), "negative array length");
  add("invalid primitive type", Bytes().Header().U8(15).I32(1).I32(1).U8(4).End(), "invalid primitive type 4");
  // One null run covers the whole array, so a few bytes describe 2^31 - 1 elements. Comparing the
  // length with the bytes left cannot catch this as it does for primitive arrays; it takes a limit
  // on the size of the graph.
  add("huge object array of nulls", Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(),
      "graph too large");
  add("null run past the array", Bytes().Header().U8(16).I32(1).I32(3).U8(13).U8(4).End(), "longer than the array");
  add("zero null run", Bytes().Header().U8(16).I32(1).I32(3).U8(13).U8(0).End(), "invalid null count 0");
  add("null run as a member", Bytes().Header().U8(2).I32(1).Str("C").I32(1).Str("m").U8(13).U8(2).End(),
      "unexpected record type 13");
  add("huge member count", Bytes().Header().U8(2).I32(1).Str("C").I32(0x7FFFFFFF).End(),
      "member count exceeds the input");
  add("invalid member type", Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(9).End(),
      "invalid member type 9");
  add("unknown library", Bytes().Header().U8(5).I32(1).Str("C").I32(0).I32(7).End(), "unknown library id 7");
  add("unknown member library",
      Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(4).Str("D").I32(9).U8(10).End(),
      "unknown library id 9");
  add("unknown metadata", Bytes().Header().U8(1).I32(1).I32(5).End(), "class metadata id 5 not found");
  add("dangling reference", Bytes().Header().U8(2).I32(1).Str("C").I32(1).Str("m").U8(9).I32(42).End(),
      "reference to missing object id 42");
  add("duplicate id", Bytes().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End(), "duplicate object id 1");
  add("object id zero", Bytes().Header().U8(6).I32(0).Str("a").End(), "object id 0");
  add("missing root", Bytes().Header(3).U8(6).I32(1).Str("a").End(), "root object id 3 not found");
  add("unknown record", Bytes().Header().U8(42).End(), "unexpected record type 42");
  add("remoting call", Bytes().Header().U8(21).End(), "remoting call");
  add("reference at top level", Bytes().Header().U8(9).I32(1).End(), "unexpected record type 9");
  add("rank zero", Bytes().Header().U8(7).I32(1).U8(0).I32(0).End(), "invalid array rank 0");
  // Three dimensions of 2^16 make 2^48 elements, a product that would wrap to 0 in 32 bits and
  // pass for an empty array.
  add("rank overflow",
      Bytes().Header().U8(7).I32(1).U8(2).I32(3).I32(0x10000).I32(0x10000).I32(0x10000).U8(0).U8(8).End(),
      "more than 2^31 elements");
  // The product is 0 because the last dimension is 0, so a limit on elements alone would let this
  // through. The rows have to count as well. The next case reaches 2^15 * 2^15 = 2^30 rows through
  // two dimensions.
  add("empty array of 2^31 rows", Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(0x7FFFFFFF).I32(0).U8(0).U8(8).End(),
      "graph too large");
  add("empty array of 2^30 rows in three dimensions",
      Bytes().Header().U8(7).I32(1).U8(2).I32(3).I32(0x8000).I32(0x8000).I32(0).U8(0).U8(8).End(), "graph too large");
  add("invalid array type", Bytes().Header().U8(7).I32(1).U8(9).I32(1).I32(1).End(), "invalid array type 9");
  add("empty decimal", Bytes().Header().U8(15).I32(1).I32(1).U8(5).U8(0).End(), "empty Decimal");
  add("invalid char", Bytes().Header().U8(15).I32(1).I32(1).U8(3).U8(0xFF).End(), "invalid UTF-8 in a Char");
  {
    // Each round opens a class whose single member is again a class written inline, so the records
    // nest 100 deep. The ids -1 to -100 differ, which keeps the duplicate id check out of the way.
    Bytes deep;
    deep.Header();
    for (int i = 0; i < 100; ++i) deep.U8(4).I32(-(i + 1)).Str("S").I32(1).Str("s").U8(3).Str("S");
    add("nesting too deep", deep, "nested deeper than 64");
  }
  return cases;
}

// Matching the reason matters: a stream that failed for some other cause would no longer test the
// rule it was built for.
TEST(NrbfHostile, EachHostileCaseFailsWithItsReason) {
  for (const auto& c : Cases()) {
    const std::string error = ErrorOf(c.bytes);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.rfind("NRBF: ", 0), 0u) << c.what;
    Exercise(c.bytes);
  }
}

struct Buff {
  std::vector<float> posV;  // by value: each buff gets its own copy
};
struct Buffs {
  std::shared_ptr<eng::List<std::shared_ptr<Buff>>> list;
};

TEST(NrbfHostile, OneArraySharedByManyByValueMembersCannotMultiplyMemory) {
  static const bool registered = [] {
    RegisterClass<Buff>("Buff", sample::kLibrary).Member("posV", &Buff::posV);
    RegisterClass<Buffs>("Buffs", sample::kLibrary).Member("list", &Buffs::list);
    return true;
  }();
  (void)registered;
  // Builds the objects first and rewires the graph afterwards, because the C++ types cannot
  // express the sharing: each Buff owns its vector, so the objects alone would yield separate
  // arrays.
  auto make = [](int buffs) {
    auto root = std::make_shared<Buffs>();
    root->list = std::make_shared<eng::List<std::shared_ptr<Buff>>>();
    for (int i = 0; i < buffs; ++i) root->list->push_back(std::make_shared<Buff>());
    auto graph = ToGraph(root);
    EXPECT_TRUE(graph);
    // Point every buff's posV at one array of a million floats.
    Object* shared = graph.Value().NewArray(TypeInfo::Primitive(PrimitiveType::Single), 1 << 20);
    Object* items = graph.Value().root.AsObject()->Member("list")->AsObject()->Member("_items")->AsObject();
    for (const Value& buff : items->elements) *buff.AsObject()->Member("posV") = Value::Ref(shared);
    return WriteGraph(graph.Value());
  };
  const auto few = make(4);  // 4 Mi floats copied: fine
  // False means the direct read declined the stream; the results still have to agree.
  EXPECT_FALSE(nrbftest::ExpectReadsAgree<Buffs>(few)) << "the generic read charges the copies";
  auto ok = Deserialize<Buffs>(few);
  ASSERT_TRUE(ok) << ok.Error();
  EXPECT_EQ((*ok.Value()->list)[3]->posV.size(), 1u << 20);
  // The limit of 2^24 elements equals 16 arrays of 2^20, so 4 copies pass and 200 do not. The file
  // holds the array once, about 4 MiB, which is why it stays under 5 MiB.
  const auto many = make(200);  // would be 800 MB of copies
  EXPECT_LT(many.size(), 5u << 20);
  auto refused = Deserialize<Buffs>(many);
  EXPECT_EQ(refused.Error(), "NRBF: in Buff.posV: arrays shared by value are copied more than 2^24 elements over");
}

TEST(NrbfHostile, InputsTheFuzzerFoundStaySafe) {
  // tests/fixtures/nrbf/regressions: each file once made the fuzz target fail.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ASHBLADE_NRBF_FIXTURES "/regressions")) {
    Exercise(nrbftest::ReadFileBytes(entry.path().string()));
    ++files;
  }
  // Without this an empty directory would pass with nothing tested.
  EXPECT_GE(files, 1);
}

// 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte sequence that has no second byte. Each
// becomes U+FFFD, three bytes long, so 3 bytes turn into 7. A lone Char is stricter: there 0xFF is
// an error, as Cases shows.
TEST(NrbfHostile, InvalidUtf8BecomesReplacementCharacters) {
  auto bytes = Bytes().Header().U8(6).I32(1).Str("a\xFF\xC3").End();
  auto graph = ReadGraph(bytes.b);
  ASSERT_TRUE(graph) << graph.Error();
  EXPECT_EQ(graph.Value().root.AsString(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(NrbfHostile, TrailingBytesAfterMessageEndAreIgnored) {
  auto bytes = Bytes().Header().U8(6).I32(1).Str("x").End().U8(99).U8(98);
  EXPECT_EQ(ErrorOf(bytes.b), "no error");
}

}  // namespace
