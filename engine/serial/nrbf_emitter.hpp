#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/serial/nrbf_graph.hpp"
#include "engine/serial/pointer_pair_map.hpp"

/// The typed direct writer's byte end: the schema's Wires write their members straight into
/// the buffer through it, with no generic graph in between, in the order and with the ids
/// .NET's formatter (and WriteGraph) gives them. Assumes a little-endian machine, as WriteGraph
/// does.
namespace eng::nrbf::detail {

/// A class layout made once per C++ type (and variant) for the whole program. The generic graph
/// shares `layout`; the direct writer finds the metadata record it wrote for it by `index`.
/// Layouts, and the element types kept beside them, are made with `new` and never destroyed: a
/// slot save serialised on the writer thread may still be running while the program exits and
/// destroys its statics.
struct StaticLayout {
  explicit StaticLayout(ClassLayout made);
  std::shared_ptr<const ClassLayout> layout;
  std::size_t index;
};

/// Thrown when a graph names a library besides its root's: the order WriteGraph gives several
/// libraries comes from a walk of the whole graph, so such a graph goes the generic way.
struct OtherLibrary {};

/// One tag per C++ type: with the address, the key under which a shared object is written once.
template <class X>
inline constexpr char kTypeTag = 0;

class Emitter {
 public:
  /// Writes the record of `object` under `id` (a queued reference object).
  using RecordFn = void (*)(Emitter&, std::int32_t id, const void* object);

  /// Where the bytes go in `out`: after what it holds, or over it from the start (a buffer
  /// kept from an earlier write is filled again as it is, with no clearing first).
  enum class Start { Append, Overwrite };
  /// Writes into `out`, which holds exactly the bytes it held before plus those written (or,
  /// overwriting, only those written) once the emitter is gone. `expected`: about how many
  /// bytes will come (room is made for them at once, unless `out` has it already).
  explicit Emitter(std::vector<std::uint8_t>& out, std::size_t expected = 0, Start start = Start::Append);
  ~Emitter();
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  /// The header and the root's library (`library`, may be empty); the root gets id 1.
  void Begin(std::string_view library, const void* root, const void* tag);
  /// The header of a null root.
  void BeginNull();
  /// Writes every queued object, then MessageEnd.
  void Finish();

  void U8(std::uint8_t b) { *Room(1) = b; }
  void I32(std::int32_t v) { std::memcpy(Room(4), &v, 4); }
  void Put(const void* bytes, std::size_t n) {
    if (n != 0) std::memcpy(Room(n), bytes, n);
  }
  void Lps(std::string_view text);
  void Utf8Char(std::uint32_t c);
  /// A primitive as a member or array element holds it.
  template <class P>
  void Raw(const P& v) {
    if constexpr (std::is_same_v<P, bool>)
      U8(v ? 1 : 0);
    else if constexpr (std::is_same_v<P, char16_t>)
      Utf8Char(v);
    else
      Put(&v, sizeof(P));
  }

  void Null() { U8(kObjectNull); }
  /// `count` nulls in a row of array elements, compressed as .NET does.
  void NullRun(std::size_t count);
  /// A string: its record the first time this text is written, a reference after.
  void String(const std::string& text);
  /// The id of a value type written inline here.
  std::int32_t InlineId() { return -(nextId_++); }
  /// A reference to a new object of its own (a member held by value): written later, once.
  void Fresh(const void* object, RecordFn record);
  /// A reference to a shared object (null allowed): written later, once, whoever reaches it.
  void Shared(const void* object, const void* tag, RecordFn record);
  /// A reference to the equality comparer .NET keeps once per type (a dictionary's Comparer).
  void Comparer(const StaticLayout& comparer);

  /// The class metadata of a record: in full the first time a layout is written, then a
  /// ClassWithId naming the first record.
  void Metadata(const StaticLayout& layout, std::int32_t id);
  /// The header of a one-dimensional array of `length` elements of type `element`.
  void ArrayHeader(std::int32_t id, const TypeInfo& element, std::size_t length, BinaryArrayType arrayType);
  /// The header of a rows × cols array.
  void RectangularHeader(std::int32_t id, const TypeInfo& element, std::int32_t rows, std::int32_t cols);

 private:
  static constexpr std::uint8_t kObjectNull = 10;
  // `out_` runs ahead of the bytes written (`pos_` of them): most writes are a few bytes, and
  // a bounds check and a copy is all they cost.
  std::uint8_t* Room(std::size_t n) {
    if (out_.size() - pos_ < n) Grow(n);
    std::uint8_t* at = out_.data() + pos_;
    pos_ += n;
    return at;
  }
  void Grow(std::size_t n);
  /// A record type byte and one or two Int32s in one write.
  void Record(std::uint8_t type, std::int32_t a) {
    std::uint8_t* at = Room(5);
    at[0] = type;
    std::memcpy(at + 1, &a, 4);
  }
  void Record(std::uint8_t type, std::int32_t a, std::int32_t b) {
    std::uint8_t* at = Room(9);
    at[0] = type;
    std::memcpy(at + 1, &a, 4);
    std::memcpy(at + 5, &b, 4);
  }
  void Reference(std::int32_t id);
  void AdditionalInfo(const TypeInfo& t);
  std::int32_t LibraryId(const std::string& library);
  void Enqueue(const void* object, RecordFn record, std::int32_t id) { queue_.push_back({object, record, id}); }

  struct Queued {
    const void* object;
    RecordFn record;
    std::int32_t id;
  };
  // Open addressing, linear probing, a power of two in size; a zero id marks a free slot.
  struct StringSlot {
    std::string_view text;
    std::size_t hash;
    std::int32_t id;
  };
  std::int32_t* FindString(std::string_view text, std::size_t hash);
  void GrowStrings();

  // The lookup tables of one write, kept by the thread from write to write: a save of the same
  // graph every few seconds finds them at their size instead of allocating and faulting them in.
  struct Tables {
    std::vector<Queued> queue;
    PointerPairMap shared;
    std::vector<StringSlot> strings;
    std::vector<std::int32_t> metadataIds;  // by StaticLayout::index; 0 when not yet written
    std::vector<std::pair<const std::string*, std::int32_t>> comparers;
  };
  static std::unique_ptr<Tables>& KeptTables();
  static std::unique_ptr<Tables> BorrowTables();
  static void ReturnTables(std::unique_ptr<Tables> tables);

  std::vector<std::uint8_t>& out_;
  std::size_t pos_;
  std::string library_;
  std::int32_t nextId_ = 1;
  std::unique_ptr<Tables> tables_;
  std::vector<Queued>& queue_;
  PointerPairMap& shared_;
  std::vector<StringSlot>& strings_;
  std::size_t stringCount_ = 0;
  std::vector<std::int32_t>& metadataIds_;
  std::vector<std::pair<const std::string*, std::int32_t>>& comparers_;
};

}  // namespace eng::nrbf::detail
