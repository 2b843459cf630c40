#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serial/nrbf_cursor.hpp"
#include "engine/serial/nrbf_emitter.hpp"
#include "engine/serial/nrbf_graph.hpp"
#include "engine/serial/nrbf_reader.hpp"

/// The typed direct reader's byte end. A first pass (StreamIndex) checks the whole stream as
/// ReadGraph does and notes where each record stands; the schema's Wires then read the records
/// they reach straight into their objects, in the order FromGraph would build them, with no
/// generic graph in between. Whatever the direct reader cannot vouch for (a layout other than
/// the declared one, a value of another kind, a record where .NET never puts one, a failure)
/// throws Fallback, and the read is done again the generic way, which mends or fails with its
/// own words: the direct reader never decides anything the generic path would decide otherwise.
namespace eng::nrbf::detail {

/// Thrown when the direct reader cannot vouch for a stream.
struct Fallback {};
[[noreturn]] void FallBack();

/// A member or element type as the stream gives it; names point into the input.
struct IndexedType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;
  std::string_view className;
  std::int32_t libraryId = 0;
};

/// The metadata of a class record as the stream gives it.
struct IndexedLayout {
  std::string_view name;
  bool typed = false;   // with member types (…WithMembersAndTypes)
  bool system = false;  // SystemClass…: no library
  std::int32_t libraryId = 0;
  std::vector<std::string_view> memberNames;
  std::vector<IndexedType> memberTypes;
  /// Per member, how the index steps over its value: the size of a fixed-size primitive, else
  /// kVariable (a Char or Decimal) or kRecord (a record stands there).
  std::vector<std::uint8_t> steps;
  static constexpr std::uint8_t kVariable = 0;
  static constexpr std::uint8_t kRecord = 0xFF;
  const StaticLayout* fits = nullptr;  // the declared layout last found equal
};

enum class RecordKind : std::uint8_t { None, Class, Array, String };

/// Where a record with an id stands, and what the direct reader made of it.
struct IndexEntry {
  std::uint32_t record = 0;  // its record type byte
  std::uint32_t body = 0;    // class: its first member; string: its length prefix
  std::uint32_t layout = 0;  // class: its metadata in StreamIndex::Layout
  std::int32_t state = 0;    // 0 not reached, n > 0 built (n - 1 in DirectReader), -1 read by value
  RecordKind kind = RecordKind::None;
  bool metadata = false;  // a class record that gives its metadata in full (not ClassWithId)
  bool negative = false;  // its id is below 0 (StreamIndex keeps both signs in one table)
};

class StreamIndex {
 public:
  /// Streams of 4 GiB and more are left to the generic read (offsets are 32-bit here).
  static constexpr std::size_t kMaxInput = 0xFFFFFFFFu;
  explicit StreamIndex(std::size_t inputSize);
  /// Checks `bytes` as ReadGraph does; throws ReadFailure where it would fail.
  void Build(std::span<const std::uint8_t> bytes, const ReadLimits& limits);
  /// The entry of `id`, or nullptr. Entries stay where they are once Build is done.
  IndexEntry* Find(std::int32_t id) {
    const std::uint64_t magnitude = Magnitude(id);
    if (magnitude < byMagnitude_.size()) {
      IndexEntry& e = byMagnitude_[magnitude];
      if (e.kind == RecordKind::None) return nullptr;
      if (e.negative == (id < 0)) return &e;
    } else if (magnitude <= denseLimit_) {
      return nullptr;
    }
    auto it = far_.find(id);
    return it == far_.end() ? nullptr : &it->second;
  }
  IndexedLayout& Layout(std::uint32_t index) { return layouts_[index]; }
  /// The library's name, or nullptr.
  const std::string* Library(std::int32_t id) const;
  std::int32_t RootId() const { return rootId_; }

 private:
  friend class IndexBuilder;
  static std::uint64_t Magnitude(std::int32_t id) {
    return id < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(id)) : static_cast<std::uint64_t>(id);
  }
  /// The entry of an id not yet taken, to be filled in (its kind marks it taken).
  IndexEntry& Put(std::int32_t id);

  // Writers count ids up from 1 with one counter for both signs (value types take the negated
  // next id), so one table by magnitude holds them without gaps; the rest (the other sign of a
  // magnitude taken, or ids beyond a quarter of the input's size) go to a hash map, whose
  // entries do not move either.
  std::uint64_t denseLimit_;
  std::vector<IndexEntry> byMagnitude_;
  std::unordered_map<std::int32_t, IndexEntry> far_;
  std::vector<IndexedLayout> layouts_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::int32_t rootId_ = 0;
};

/// The cursor and bookkeeping of one typed direct read (see the Wires' Take and FillAt).
class DirectReader : public Cursor {
 public:
  DirectReader(std::span<const std::uint8_t> bytes, StreamIndex& index) : Cursor(bytes), index_(index) {}
  DirectReader(const DirectReader&) = delete;
  DirectReader& operator=(const DirectReader&) = delete;
  ~DirectReader() { ReleaseAll(false); }

  /// What a member or an element holds, when it is not a primitive.
  struct Token {
    enum class Kind : std::uint8_t { Null, NullRun, Ref, String, Class } kind = Kind::Null;
    IndexEntry* entry = nullptr;  // Ref, String (inline) and Class (inline)
    std::uint32_t run = 0;        // NullRun
    std::size_t text = 0;         // String: its length prefix
  };
  /// Reads the next value record (library records skipped). An inline class record leaves the
  /// cursor at its first member; everything else leaves it past the record.
  Token Next(bool element);
  /// The entry of a referenced id (every reference resolves: the index checked).
  IndexEntry& Referenced(std::int32_t id);

  /// The text of a string token or of a reference to a string.
  void StringOf(const Token& t, std::string& out);
  /// True when the class record of `e` has exactly `layout`'s name, library and members.
  bool Fits(const IndexEntry& e, const StaticLayout& layout);
  /// Fits, or falls back.
  void ExpectClass(const IndexEntry& e, const StaticLayout& layout) {
    if (!Fits(e, layout)) FallBack();
  }
  /// Reads the header of the array record of `e`, which must hold `element`s in `rank`
  /// dimensions (1, or 2 for a rectangular array), leaving the cursor at its first element.
  /// Returns the element count; `dims` receives the lengths.
  std::size_t ExpectArray(const IndexEntry& e, const TypeInfo& element, int rank, std::int32_t* dims);

  struct Built {
    std::shared_ptr<void> object;
    const void* tag;
    void (*zero)(void*);
  };
  /// The object built for `e`, or nullptr; falls back when `e` was read by value.
  Built* FindBuilt(IndexEntry& e) {
    if (e.state < 0) FallBack();
    return e.state == 0 ? nullptr : &built_[static_cast<std::size_t>(e.state - 1)];
  }
  void AddBuilt(IndexEntry& e, std::shared_ptr<void> object, const void* tag, void (*zero)(void*));
  /// Claims `e` for one by-value member: a record read by value twice, or also shared, is left
  /// to the generic path (which charges repeated copies).
  void ClaimByValue(IndexEntry& e) {
    if (e.state != 0) FallBack();
    e.state = -1;
  }
  /// Guards the recursion of by-value reads.
  void Enter() {
    if (++depth_ > kMaxDepth) FallBack();
  }
  void Leave() { --depth_; }

  using FillFn = void (*)(DirectReader&, IndexEntry&, void* object);
  /// Fills `object` from `e` once the objects met so far are built (breadth first, as FromGraph).
  void Defer(IndexEntry& e, void* object, FillFn fill) { deferred_.push_back({&e, object, fill}); }
  void RunDeferred();
  /// Zeroes every object built (so that cycles among them cannot keep them alive) when
  /// `zero`, and lets them go.
  void ReleaseAll(bool zero);

 private:
  static constexpr int kMaxDepth = 512;
  struct Deferred {
    IndexEntry* entry;
    void* object;
    FillFn fill;
  };
  bool SameType(const IndexedType& file, const TypeInfo& declared) const;

  StreamIndex& index_;
  std::vector<Built> built_;
  std::vector<Deferred> deferred_;
  int depth_ = 0;
};

}  // namespace eng::nrbf::detail
