#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serial/arena_vector.hpp"
#include "engine/serial/graph_arena.hpp"

/// The generic MS-NRBF object graph: what a file holds, without any knowledge of C++ classes.
/// The reader (nrbf_reader.hpp) builds it, the writer (nrbf_writer.hpp) writes it, nrbf-dump
/// prints it, and the typed schema (nrbf_schema.hpp) converts it to and from game classes.
///
/// Ownership: a Graph is an arena. It owns every Object and string in it; Values are small
/// handles that point into it, so cycles and sharing cost nothing and nothing can leak. A Value
/// is valid as long as its Graph lives; Objects never move (the arena keeps them in blocks).
namespace eng::nrbf {

/// PrimitiveTypeEnumeration of MS-NRBF 2.1.2.3.
enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// BinaryTypeEnumeration of MS-NRBF 2.1.2.2: how a member or an array element is typed.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// BinaryArrayTypeEnumeration of MS-NRBF 2.4.1.1.
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// Which array record an array is written as.
enum class ArrayShape : std::uint8_t {
  SinglePrimitive,  ///< ArraySinglePrimitive (15): a one-dimensional primitive array.
  SingleString,     ///< ArraySingleString (17): string[].
  SingleObject,     ///< ArraySingleObject (16): object[].
  Binary,           ///< BinaryArray (7): everything else (class arrays, rank 2, jagged, offsets).
};

/// Name of a primitive type as .NET spells it after "System." ("Int32"); "" for None.
std::string_view PrimitiveName(PrimitiveType type);
/// Bytes a primitive takes in memory here (Char is one UTF-16 unit, 2 bytes); 0 for the
/// variable-sized Decimal and for None, Null and String.
std::size_t PrimitiveSize(PrimitiveType type);
/// True for the primitive types a member or array may carry (not None, Null or String).
bool IsValidPrimitive(PrimitiveType type);

/// A member's or an array element's type, as in MemberTypeInfo.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  ///< Primitive and PrimitiveArray
  std::string className;                          ///< SystemClass and Class
  std::string library;                            ///< Class: the full library name

  static TypeInfo Primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
  static TypeInfo String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
  static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
  static TypeInfo SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
  }
  static TypeInfo Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
  }
  static TypeInfo PrimitiveArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, {}}; }
  static TypeInfo StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
  static TypeInfo ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
  bool operator==(const TypeInfo&) const = default;
};

/// A class's metadata: type name, library and members with their types. Shared by every
/// object of the class (the writer then emits ClassWithId records for the repeats).
struct ClassLayout {
  std::string name;     ///< full .NET type name as on the wire ("Outer+Inner")
  std::string library;  ///< full library name; empty for a system class (mscorlib)
  std::vector<std::string> memberNames;
  std::vector<TypeInfo> memberTypes;  ///< parallel to memberNames

  bool IsSystem() const { return library.empty(); }
  /// Index of the member with this name, or -1.
  int MemberIndex(std::string_view memberName) const;
};

class Object;

enum class ValueKind : std::uint8_t { Null, Primitive, String, Object };

/// A member value or array element: null, a primitive, a string or an object of the graph.
/// Strings and objects point into their Graph. 16 bytes, copied freely.
class Value {
 public:
  Value() = default;  ///< null

  static Value Boolean(bool v) { return Integral(PrimitiveType::Boolean, v ? 1 : 0); }
  static Value Byte(std::uint8_t v) { return Integral(PrimitiveType::Byte, v); }
  static Value SByte(std::int8_t v) { return Integral(PrimitiveType::SByte, v); }
  static Value Char(char16_t v) { return Integral(PrimitiveType::Char, v); }
  static Value Int16(std::int16_t v) { return Integral(PrimitiveType::Int16, v); }
  static Value UInt16(std::uint16_t v) { return Integral(PrimitiveType::UInt16, v); }
  static Value Int32(std::int32_t v) { return Integral(PrimitiveType::Int32, v); }
  static Value UInt32(std::uint32_t v) { return Integral(PrimitiveType::UInt32, v); }
  static Value Int64(std::int64_t v) { return Integral(PrimitiveType::Int64, v); }
  static Value UInt64(std::uint64_t v);
  static Value TimeSpan(std::int64_t ticks) { return Integral(PrimitiveType::TimeSpan, ticks); }
  static Value DateTime(std::uint64_t raw);
  static Value Single(float v);
  static Value Double(double v);
  /// A Decimal, kept as its text; `text` must be owned by the graph (Graph::NewDecimal).
  static Value Decimal(const std::string* text);
  /// Builds an integral primitive of any integral type (Boolean, Char, ints, TimeSpan).
  static Value Integral(PrimitiveType type, std::int64_t v);
  /// Use Graph::NewString to make one.
  static Value String(const std::string* text);
  static Value Ref(Object* object);

  ValueKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == ValueKind::Null; }
  bool IsPrimitive() const { return kind_ == ValueKind::Primitive; }
  bool IsString() const { return kind_ == ValueKind::String; }
  bool IsObject() const { return kind_ == ValueKind::Object; }
  /// The primitive type; None unless IsPrimitive().
  PrimitiveType Primitive() const { return primitive_; }

  /// Integral primitives (Boolean, Byte, Char, ints, TimeSpan, DateTime) as int64; a UInt64 or
  /// DateTime above INT64_MAX wraps. Floats truncate. 0 for non-primitives.
  std::int64_t AsInt64() const;
  std::uint64_t AsUInt64() const;
  float AsSingle() const;
  double AsDouble() const;
  bool AsBool() const { return AsInt64() != 0; }
  /// Text of a String or Decimal; empty otherwise.
  const std::string& AsString() const;
  /// The object, or nullptr.
  Object* AsObject() const { return kind_ == ValueKind::Object ? u_.object : nullptr; }

  /// Same kind, primitive type and bits, same string text or same object.
  bool operator==(const Value& other) const;

 private:
  ValueKind kind_ = ValueKind::Null;
  PrimitiveType primitive_ = PrimitiveType::None;
  union {
    std::int64_t i;
    std::uint64_t u;
    double d;
    float f;
    const std::string* text;
    Object* object;
  } u_{};
};

// The constructors every read of a member goes through, inline.
inline Value Value::Integral(PrimitiveType type, std::int64_t v) {
  Value out;
  out.kind_ = ValueKind::Primitive;
  out.primitive_ = type;
  out.u_.i = v;
  return out;
}

inline Value Value::Single(float v) {
  Value out;
  out.kind_ = ValueKind::Primitive;
  out.primitive_ = PrimitiveType::Single;
  out.u_.f = v;
  return out;
}

inline Value Value::Double(double v) {
  Value out;
  out.kind_ = ValueKind::Primitive;
  out.primitive_ = PrimitiveType::Double;
  out.u_.d = v;
  return out;
}

inline Value Value::String(const std::string* text) {
  Value out;
  out.kind_ = ValueKind::String;
  out.u_.text = text;
  return out;
}

inline Value Value::Ref(Object* object) {
  Value out;
  if (!object) return out;
  out.kind_ = ValueKind::Object;
  out.u_.object = object;
  return out;
}

enum class ObjectKind : std::uint8_t { Class, Array };

/// A class instance or an array. Created only through a Graph.
class Object {
 public:
  ObjectKind kind = ObjectKind::Class;
  /// Written inline where it is used (structs, enums, KeyValuePair): it has one parent, gets a
  /// negative id on the wire and never a "$id" in dumps.
  bool valueType = false;
  // The array's shape and type stand here, so that the small fields share one word.
  ArrayShape shape = ArrayShape::SinglePrimitive;
  BinaryArrayType arrayType = BinaryArrayType::Single;

 private:
  std::uint32_t index_ = 0;

 public:
  // --- class instances
  std::shared_ptr<const ClassLayout> layout;
  ArenaVector<Value> members;  ///< parallel to layout->memberNames

  const std::string& TypeName() const;
  /// The member's value, or nullptr when the class has no such member.
  const Value* Member(std::string_view name) const;
  Value* Member(std::string_view name);

  // --- arrays (with shape and arrayType above)
  ArenaVector<std::int32_t> lengths;      ///< one per dimension
  ArenaVector<std::int32_t> lowerBounds;  ///< empty unless an *Offset array type
  TypeInfo elementType;
  /// Elements of a fixed-size primitive type, little-endian (Char as UTF-16 units).
  ArenaVector<std::uint8_t> raw;
  /// Elements of every other type, including Decimal.
  ArenaVector<Value> elements;

  /// True when the elements live in `raw`.
  bool HasRawElements() const;
  /// Total element count (product of the lengths).
  std::size_t Length() const;
  /// Element i (0 <= i < Length()), decoded from `raw` when needed.
  Value Element(std::size_t i) const;

  /// Its place among the objects of its graph (0, 1, ...), for flat per-object tables.
  std::uint32_t Index() const { return index_; }

 private:
  friend class Graph;
};

/// An arena that owns one object graph; `root` is its root value.
class Graph {
 public:
  Graph() = default;
  Graph(Graph&& other) noexcept { *this = std::move(other); }
  Graph& operator=(Graph&& other) noexcept {
    if (this == &other) return *this;
    DestroyObjects();
    root = other.root;
    objects_ = std::move(other.objects_);
    arena_ = std::move(other.arena_);
    objectCount_ = std::exchange(other.objectCount_, 0);
    readFromBytes = std::exchange(other.readFromBytes, 0);
    strings_ = std::move(other.strings_);
    other.objects_.clear();
    other.root = Value();
    return *this;
  }
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;
  ~Graph() { DestroyObjects(); }

  Value root;
  /// The size of the stream the reader built it from (0 for one built here): writing it back
  /// makes room for about as many bytes at once instead of growing step by step.
  std::size_t readFromBytes = 0;

  /// A new class instance with every member null (primitive members must be set before
  /// writing; the writer writes a missing primitive as zero).
  Object* NewClass(std::shared_ptr<const ClassLayout> layout, bool valueType = false);
  /// A new one-dimensional array of `length` elements: raw zero bytes for a fixed-size
  /// primitive element type, else nulls. The shape follows the element type (primitive →
  /// ArraySinglePrimitive, string → ArraySingleString, object → ArraySingleObject, other →
  /// BinaryArray).
  Object* NewArray(const TypeInfo& elementType, std::size_t length);
  /// A new BinaryArray with the given dimensions (e.g. {rows, cols} and Rectangular).
  Object* NewBinaryArray(BinaryArrayType type, std::vector<std::int32_t> lengths, const TypeInfo& elementType);
  Value NewString(std::string text);
  Value NewDecimal(std::string text);

  std::size_t ObjectCount() const { return objectCount_; }
  /// True when `o` is one of this graph's objects (its Index() then counts below ObjectCount()).
  bool Owns(const Object* o) const {
    const std::uint32_t i = o->index_;
    return i < objectCount_ && static_cast<const void*>(&objects_[i / kBlock][i % kBlock]) == o;
  }
  /// For the reader: an empty object to fill.
  Object* NewBlankObject();

 private:
  // Objects in blocks of a fixed size, so that they never move and a graph of thousands costs
  // a few allocations (a deque would take one per two objects). A block is one arena chunk, so
  // it comes back for the thread's next graph with the rest. Each object is made in its slot
  // when it is asked for, so a block is not cleared in one sweep that leaves the cache before
  // its objects are filled.
  struct alignas(Object) ObjectSlot {
    std::byte bytes[sizeof(Object)];
  };
  static constexpr std::size_t kBlock = GraphArena::kChunk / sizeof(ObjectSlot);
  static_assert(alignof(ObjectSlot) <= 16);
  void DestroyObjects() noexcept;
  // Their blocks and their member and element storage; declared first, so it goes after them.
  std::unique_ptr<GraphArena> arena_;
  std::vector<ObjectSlot*> objects_;
  std::size_t objectCount_ = 0;
  std::deque<std::string> strings_;
};

}  // namespace eng::nrbf
