/*
 * Holds an NRBF graph in memory: values, the class and array objects that contain them, and the
 * Graph that owns the objects and their text. Objects are built in place in arena blocks, and a
 * Value refers to an object or a text by pointer, so such a Value is usable no longer than its
 * graph. Arrays of fixed-width primitives are packed as bytes in `raw`, while other arrays hold
 * Values in `elements`. HasRawElements decides between the two for builders and readers alike, and
 * Length and Element hide the difference.
 */
#include "engine/serial/nrbf_graph.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace eng::nrbf {
namespace {

const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

}  // namespace

std::string_view PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::String: return "String";
    default: return "";
  }
}

// Bytes per element in Object::raw, with 0 for types that have no fixed width there, such as
// Decimal and String. Char takes 2 here as a UTF-16 unit, though the emitter writes it as UTF-8.
std::size_t PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Char:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

bool IsValidPrimitive(PrimitiveType type) { return type == PrimitiveType::Decimal || PrimitiveSize(type) != 0; }

int ClassLayout::MemberIndex(std::string_view memberName) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == memberName) return static_cast<int>(i);
  return -1;
}

Value Value::UInt64(std::uint64_t v) {
  Value out;
  out.kind_ = ValueKind::Primitive;
  out.primitive_ = PrimitiveType::UInt64;
  out.u_.u = v;
  return out;
}

Value Value::DateTime(std::uint64_t raw) {
  Value out = UInt64(raw);
  out.primitive_ = PrimitiveType::DateTime;
  return out;
}

Value Value::Decimal(const std::string* text) {
  Value out;
  out.kind_ = ValueKind::Primitive;
  out.primitive_ = PrimitiveType::Decimal;
  out.u_.text = text;
  return out;
}

// Fractions are cut toward zero, so -2.9 gives -2. A UInt64 above the signed range comes back as
// the same bits: 2^64-1 reads as -1, which AsUInt64 turns back.
std::int64_t Value::AsInt64() const {
  if (kind_ != ValueKind::Primitive) return 0;
  switch (primitive_) {
    case PrimitiveType::Single: {
      const float f = u_.f;
      // The bound lies a little inside 2^63 (about 9.223e18), since converting a float beyond the
      // target's range is undefined. The test is negated so that NaN, which fails both
      // comparisons, also gives 0.
      if (!(f > -9.2e18f && f < 9.2e18f)) return 0;
      return static_cast<std::int64_t>(f);
    }
    case PrimitiveType::Double: {
      const double d = u_.d;
      if (!(d > -9.2e18 && d < 9.2e18)) return 0;
      return static_cast<std::int64_t>(d);
    }
    case PrimitiveType::Decimal: return 0;
    default: return u_.i;
  }
}

std::uint64_t Value::AsUInt64() const { return static_cast<std::uint64_t>(AsInt64()); }

float Value::AsSingle() const {
  if (kind_ != ValueKind::Primitive) return 0.0f;
  if (primitive_ == PrimitiveType::Single) return u_.f;
  if (primitive_ == PrimitiveType::Double) return static_cast<float>(u_.d);
  // Read as unsigned, or values from 2^63 up would turn negative.
  if (primitive_ == PrimitiveType::UInt64 || primitive_ == PrimitiveType::DateTime) return static_cast<float>(u_.u);
  if (primitive_ == PrimitiveType::Decimal) return 0.0f;
  return static_cast<float>(u_.i);
}

double Value::AsDouble() const {
  if (kind_ != ValueKind::Primitive) return 0.0;
  if (primitive_ == PrimitiveType::Single) return u_.f;
  if (primitive_ == PrimitiveType::Double) return u_.d;
  if (primitive_ == PrimitiveType::UInt64 || primitive_ == PrimitiveType::DateTime) return static_cast<double>(u_.u);
  if (primitive_ == PrimitiveType::Decimal) return 0.0;
  return static_cast<double>(u_.i);
}

const std::string& Value::AsString() const {
  if (kind_ == ValueKind::String || (kind_ == ValueKind::Primitive && primitive_ == PrimitiveType::Decimal))
    return *u_.text;
  return EmptyString();
}

bool Value::operator==(const Value& other) const {
  // The primitive types must match too: an Int32 1 and an Int64 1 are unequal.
  if (kind_ != other.kind_ || primitive_ != other.primitive_) return false;
  switch (kind_) {
    case ValueKind::Null: return true;
    case ValueKind::String: return *u_.text == *other.u_.text;
    // Identity, not content, which also keeps cyclic graphs from recursing.
    case ValueKind::Object: return u_.object == other.u_.object;
    case ValueKind::Primitive:
      if (primitive_ == PrimitiveType::Decimal) return *u_.text == *other.u_.text;
      // Bits, not numbers: equal NaN patterns match, while 0.0 and -0.0 differ. A Double gets the
      // same treatment through `u` below; a Single fills just half of it, so the comparison stays
      // on its 32 bits.
      if (primitive_ == PrimitiveType::Single)
        return std::bit_cast<std::uint32_t>(u_.f) == std::bit_cast<std::uint32_t>(other.u_.f);
      return u_.u == other.u_.u;
  }
  return false;
}

const std::string& Object::TypeName() const { return layout ? layout->name : EmptyString(); }

const Value* Object::Member(std::string_view name) const {
  if (!layout) return nullptr;
  const int i = layout->MemberIndex(name);
  // `members` can be shorter than the layout's names, so the index is checked against both.
  return i < 0 || static_cast<std::size_t>(i) >= members.size() ? nullptr : &members[i];
}

Value* Object::Member(std::string_view name) {
  return const_cast<Value*>(static_cast<const Object*>(this)->Member(name));
}

// Decimal is a primitive with size 0, so its arrays use `elements`.
bool Object::HasRawElements() const {
  return elementType.binaryType == BinaryType::Primitive && PrimitiveSize(elementType.primitive) != 0;
}

std::size_t Object::Length() const {
  if (kind != ObjectKind::Array) return 0;
  if (HasRawElements()) return raw.size() / PrimitiveSize(elementType.primitive);
  return elements.size();
}

Value Object::Element(std::size_t i) const {
  if (!HasRawElements()) return i < elements.size() ? elements[i] : Value();
  const PrimitiveType t = elementType.primitive;
  const std::size_t size = PrimitiveSize(t);
  // An element cut off by the end of `raw` counts as missing: with 10 bytes of Int32, index 2
  // would need 12.
  if ((i + 1) * size > raw.size()) return Value();
  const std::uint8_t* p = raw.data() + i * size;
  std::uint64_t bits = 0;
  // Assembled low byte first, whatever the machine's own order: 01 02 as Int16 gives 0x0201, or
  // 513.
  for (std::size_t b = 0; b < size; ++b) bits |= static_cast<std::uint64_t>(p[b]) << (8 * b);
  switch (t) {
    case PrimitiveType::Boolean: return Value::Boolean(bits != 0);
    case PrimitiveType::Byte: return Value::Byte(static_cast<std::uint8_t>(bits));
    case PrimitiveType::SByte: return Value::SByte(static_cast<std::int8_t>(bits));
    case PrimitiveType::Char: return Value::Char(static_cast<char16_t>(bits));
    case PrimitiveType::Int16: return Value::Int16(static_cast<std::int16_t>(bits));
    case PrimitiveType::UInt16: return Value::UInt16(static_cast<std::uint16_t>(bits));
    case PrimitiveType::Int32: return Value::Int32(static_cast<std::int32_t>(bits));
    case PrimitiveType::UInt32: return Value::UInt32(static_cast<std::uint32_t>(bits));
    case PrimitiveType::Int64: return Value::Int64(static_cast<std::int64_t>(bits));
    case PrimitiveType::UInt64: return Value::UInt64(bits);
    case PrimitiveType::TimeSpan: return Value::TimeSpan(static_cast<std::int64_t>(bits));
    case PrimitiveType::DateTime: return Value::DateTime(bits);
    case PrimitiveType::Single: {
      const auto b32 = static_cast<std::uint32_t>(bits);
      float f;
      std::memcpy(&f, &b32, sizeof f);
      return Value::Single(f);
    }
    case PrimitiveType::Double: {
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return Value::Double(d);
    }
    default: return Value();
  }
}

// The objects were made by placement new in arena memory, so their destructors have to be called
// by hand; the memory itself is not released here. The last block may be part full, hence the min:
// with 2 * kBlock + 5 objects the third pass destroys 5.
void Graph::DestroyObjects() noexcept {
  // Block by block: a block holds a number of objects that is no power of two.
  for (std::size_t first = 0; first < objectCount_; first += kBlock) {
    ObjectSlot* block = objects_[first / kBlock];
    const std::size_t n = std::min(kBlock, objectCount_ - first);
    for (std::size_t i = 0; i < n; ++i) std::launder(reinterpret_cast<Object*>(&block[i]))->~Object();
  }
  objectCount_ = 0;
}

Object* Graph::NewBlankObject() {
  if (!arena_) arena_ = std::make_unique<GraphArena>();
  const std::size_t slot = objectCount_ % kBlock;
  // Slot 0 means the first object or a full last block. Filled blocks are not moved, so Object
  // pointers hold as the graph grows.
  if (slot == 0) objects_.push_back(static_cast<ObjectSlot*>(arena_->AllocateChunk()));
  Object* o = new (&objects_.back()[slot]) Object;
  o->index_ = static_cast<std::uint32_t>(objectCount_++);
  GraphArena* arena = arena_.get();
  o->members.UseArena(arena);
  o->lengths.UseArena(arena);
  o->lowerBounds.UseArena(arena);
  o->raw.UseArena(arena);
  o->elements.UseArena(arena);
  return o;
}

Object* Graph::NewClass(std::shared_ptr<const ClassLayout> layout, bool valueType) {
  Object* o = NewBlankObject();
  o->kind = ObjectKind::Class;
  o->valueType = valueType;
  // Sized before `layout` is moved from on the next line; a null layout gives no members.
  o->members.resize(layout ? layout->memberNames.size() : 0);
  o->layout = std::move(layout);
  return o;
}

Object* Graph::NewArray(const TypeInfo& elementType, std::size_t length) {
  Object* o = NewBlankObject();
  o->kind = ObjectKind::Array;
  o->elementType = elementType;
  o->lengths = {static_cast<std::int32_t>(length)};
  switch (elementType.binaryType) {
    case BinaryType::Primitive: o->shape = ArrayShape::SinglePrimitive; break;
    case BinaryType::String: o->shape = ArrayShape::SingleString; break;
    case BinaryType::Object: o->shape = ArrayShape::SingleObject; break;
    default: o->shape = ArrayShape::Binary; break;
  }
  // Three Int32 take 12 zero bytes of `raw`; three strings take three default Values.
  if (o->HasRawElements())
    o->raw.assign(length * PrimitiveSize(elementType.primitive), 0);
  else
    o->elements.resize(length);
  return o;
}

Object* Graph::NewBinaryArray(BinaryArrayType type, std::vector<std::int32_t> lengths, const TypeInfo& elementType) {
  std::size_t total = 1;
  // All dimensions share one flat run: {2, 3} gives 6 elements. A negative length counts as 0, and
  // an empty list leaves 1 element.
  for (std::int32_t n : lengths) total *= static_cast<std::size_t>(n < 0 ? 0 : n);
  Object* o = NewArray(elementType, total);
  // NewArray chose a shape from the element type and stored the flat total as the single length;
  // both are replaced here.
  o->shape = ArrayShape::Binary;
  o->arrayType = type;
  o->lengths.assign(lengths.begin(), lengths.end());
  return o;
}

// The Value points at the stored string, so strings_ has to keep its elements in place as it
// grows. Equal texts are stored separately.
Value Graph::NewString(std::string text) { return Value::String(&strings_.emplace_back(std::move(text))); }

Value Graph::NewDecimal(std::string text) { return Value::Decimal(&strings_.emplace_back(std::move(text))); }

}  // namespace eng::nrbf
