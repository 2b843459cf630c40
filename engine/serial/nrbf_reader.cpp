#include "engine/serial/nrbf_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/serial/nrbf_cursor.hpp"
#include "engine/serial/nrbf_records.hpp"

namespace eng::nrbf {
namespace {

enum class Where { TopLevel, Member, Element };

class Reader : detail::Cursor {
 public:
  Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits, Graph& graph)
      : Cursor(bytes),
        limits_(limits),
        graph_(graph),
        budget_(bytes.size(), limits.maxSlotsPerByte, limits.maxSlotsBase),
        maxSlots_(budget_.Max()),
        ids_(bytes.size()) {}

  void Run() {
    if (U8() != record::SerializedStreamHeader) Fail("not an MS-NRBF stream (no header record)");
    const std::int32_t rootId = I32();
    I32();  // header id, unused
    const std::int32_t major = I32();
    const std::int32_t minor = I32();
    if (major != 1 || minor != 0) Fail(fmt::format("unsupported format version {}.{}", major, minor));

    for (;;) {
      if (Peek() == record::MessageEnd) {
        Seek(Tell() + 1);
        break;
      }
      ReadRecordInto(topLevel_, 0, 0, Where::TopLevel, nullptr);
    }

    for (auto& [type, id] : pendingLibraries_) {
      auto it = libraries_.find(id);
      if (it == libraries_.end()) Fail(fmt::format("member type names unknown library id {}", id), kNoOffset);
      type->library = it->second;
    }
    for (const auto& ref : pendingRefs_) {
      Value known;
      if (!FindId(ref.id, known)) Fail(fmt::format("reference to missing object id {}", ref.id), kNoOffset);
      Resolve((*ref.owner)[ref.index], known);
    }
    if (rootId == 0) {
      graph_.root = Value();
    } else {
      Value known;
      if (!FindId(rootId, known)) Fail(fmt::format("root object id {} not found", rootId), kNoOffset);
      graph_.root = known;
      if (Object* o = graph_.root.AsObject()) o->valueType = false;
    }
  }

 private:
  void Budget(std::size_t slots) { budget_.Spend(slots, *this); }

  static void Resolve(Value& slot, const Value& known) {
    slot = known;
    // An object referenced from elsewhere is shared, whatever its id's sign said.
    if (Object* o = slot.AsObject(); o && o->valueType) o->valueType = false;
  }

  // What the id table keeps of a value, in half a Value's size: an object, or a string with
  // the low bit set (both are at least 2-aligned).
  struct IdEntry {
    std::uintptr_t bits = 0;
    bool IsNull() const { return bits == 0; }
  };

  // `value` is an object or a string.
  void RegisterId(std::int32_t id, const Value& value) {
    if (id == 0) Fail("object id 0");
    const IdEntry entry{value.IsObject() ? reinterpret_cast<std::uintptr_t>(value.AsObject())
                                         : reinterpret_cast<std::uintptr_t>(&value.AsString()) | 1};
    if (!ids_.Insert(id, entry)) Fail(fmt::format("duplicate object id {}", id));
  }
  // The value registered under `id` (an object or a string, never null) into `out`; false
  // when there is none.
  bool FindId(std::int32_t id, Value& out) {
    const IdEntry* entry = ids_.Find(id);
    if (!entry) return false;
    if (entry->bits & 1)
      out = Value::String(reinterpret_cast<const std::string*>(entry->bits & ~std::uintptr_t{1}));
    else
      out = Value::Ref(reinterpret_cast<Object*>(entry->bits));
    return true;
  }

  Value Primitive(PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean: return Value::Boolean(U8() != 0);
      case PrimitiveType::Char: return Value::Char(Utf8Char());
      case PrimitiveType::Decimal: {
        // .NET parses the text and refuses an empty one; a writer would have to invent a number.
        std::string text = LengthPrefixedString();
        if (text.empty()) Fail("empty Decimal");
        return graph_.NewDecimal(std::move(text));
      }
      case PrimitiveType::Single: {
        const auto bits = static_cast<std::uint32_t>(LittleEndian(4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return Value::Single(f);
      }
      case PrimitiveType::Double: {
        const std::uint64_t bits = LittleEndian(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return Value::Double(d);
      }
      case PrimitiveType::UInt64: return Value::UInt64(LittleEndian(8));
      case PrimitiveType::DateTime: return Value::DateTime(LittleEndian(8));
      case PrimitiveType::Byte: return Value::Byte(static_cast<std::uint8_t>(LittleEndian(1)));
      case PrimitiveType::SByte: return Value::SByte(static_cast<std::int8_t>(LittleEndian(1)));
      case PrimitiveType::Int16: return Value::Int16(static_cast<std::int16_t>(LittleEndian(2)));
      case PrimitiveType::UInt16: return Value::UInt16(static_cast<std::uint16_t>(LittleEndian(2)));
      case PrimitiveType::Int32: return Value::Int32(static_cast<std::int32_t>(LittleEndian(4)));
      case PrimitiveType::UInt32: return Value::UInt32(static_cast<std::uint32_t>(LittleEndian(4)));
      case PrimitiveType::Int64: return Value::Int64(static_cast<std::int64_t>(LittleEndian(8)));
      case PrimitiveType::TimeSpan: return Value::TimeSpan(static_cast<std::int64_t>(LittleEndian(8)));
      default: Fail(fmt::format("invalid primitive type {}", static_cast<int>(t)));
    }
  }

  // The library under `id` when its record has been read; most types name the one before.
  const std::string* KnownLibrary(std::int32_t id) {
    if (lastLibrary_ && lastLibraryId_ == id) return lastLibrary_;
    auto it = libraries_.find(id);
    if (it == libraries_.end()) return nullptr;
    lastLibraryId_ = id;
    lastLibrary_ = &it->second;
    return lastLibrary_;
  }

  // The primitives most members are, read without a call: false (reading nothing) for the
  // others and near the end of the input, which Primitive reads and checks.
  bool FixedPrimitive(PrimitiveType t, Value& out) {
    if (Remaining() < 8) return false;
    const std::uint8_t* p = Data() + Tell();
    // Little-endian whatever the machine; compilers make each one load.
    const auto u32 = [p] {
      return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
             static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    };
    switch (t) {
      case PrimitiveType::Int32:
        out = Value::Int32(static_cast<std::int32_t>(u32()));
        Seek(Tell() + 4);
        return true;
      case PrimitiveType::Single:
        out = Value::Single(std::bit_cast<float>(u32()));
        Seek(Tell() + 4);
        return true;
      case PrimitiveType::Boolean:
        out = Value::Boolean(*p != 0);
        Seek(Tell() + 1);
        return true;
      default: return false;
    }
  }

  void LibraryRecord() {
    const std::int32_t id = I32();
    std::string name = LengthPrefixedString();
    if (!libraries_.emplace(id, std::move(name)).second) Fail(fmt::format("duplicate library id {}", id));
  }

  // Reads the additional type info for `info.binaryType`; a Class type's library is resolved
  // after the whole stream, since a library record may follow the type that names it.
  void AdditionalInfo(TypeInfo& info) {
    switch (info.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: info.primitive = PrimitiveTypeByte(); break;
      case BinaryType::SystemClass: info.className = LengthPrefixedString(); break;
      case BinaryType::Class: {
        info.className = LengthPrefixedString();
        const std::int32_t libraryId = I32();
        if (const std::string* known = KnownLibrary(libraryId))
          info.library = *known;
        else
          pendingLibraries_.emplace_back(&info, libraryId);
        break;
      }
      default: break;
    }
  }

  Object* ClassRecord(std::uint8_t type, int depth, bool inline_) {
    std::int32_t objectId;
    std::shared_ptr<const ClassLayout> layout;
    if (type == record::ClassWithId) {
      objectId = I32();
      const std::int32_t metadataId = I32();
      // Most streams repeat a handful of layouts: a small cache in front of the map.
      LayoutCacheSlot& cached = layoutCache_[static_cast<std::uint32_t>(metadataId) % kLayoutCache];
      if (cached.layout && cached.id == metadataId) {
        layout = cached.layout;
      } else {
        auto it = layouts_.find(metadataId);
        if (it == layouts_.end()) Fail(fmt::format("class metadata id {} not found", metadataId));
        layout = it->second;
        cached = {metadataId, layout};
      }
    } else {
      auto fresh = std::make_shared<ClassLayout>();
      objectId = I32();
      fresh->name = LengthPrefixedString();
      const std::int32_t count = Count("member count");
      // Each member name takes at least one byte, so the input bounds the count.
      if (static_cast<std::size_t>(count) > Remaining()) Fail("member count exceeds the input");
      fresh->memberNames.reserve(count);
      for (std::int32_t i = 0; i < count; ++i) fresh->memberNames.push_back(LengthPrefixedString());
      fresh->memberTypes.resize(count);
      const bool typed = type == record::ClassWithMembersAndTypes || type == record::SystemClassWithMembersAndTypes;
      if (typed) {
        for (auto& t : fresh->memberTypes) t.binaryType = BinaryTypeByte();
        for (auto& t : fresh->memberTypes) AdditionalInfo(t);
      }
      if (type == record::ClassWithMembersAndTypes || type == record::ClassWithMembers) {
        const std::int32_t libraryId = I32();
        auto it = libraries_.find(libraryId);
        if (it == libraries_.end()) Fail(fmt::format("class names unknown library id {}", libraryId));
        fresh->library = it->second;
      }
      layouts_.emplace(objectId, fresh);  // a duplicate id fails in RegisterId below
      layout = std::move(fresh);
    }
    Budget(layout->memberNames.size());
    Object* o = graph_.NewClass(std::move(layout), inline_);
    RegisterId(objectId, Value::Ref(o));
    const ClassLayout& types = *o->layout;
    for (std::size_t i = 0; i < o->members.size(); ++i) {
      const TypeInfo& t = types.memberTypes[i];
      if (t.binaryType == BinaryType::Primitive) {
        if (!FixedPrimitive(t.primitive, o->members[i])) o->members[i] = Primitive(t.primitive);
      } else if (!Reference(o->members, i, depth + 1))
        ReadRecordInto(o->members, i, depth + 1, Where::Member, nullptr);
    }
    return o;
  }

  void Elements(Object* o, std::size_t count, int depth) {
    const PrimitiveType t = o->elementType.primitive;
    if (o->elementType.binaryType == BinaryType::Primitive) {
      const std::size_t size = PrimitiveSize(t);
      if (t == PrimitiveType::Char) {
        if (count > Remaining()) Fail("array length exceeds the input");
        o->raw.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
          const char16_t c = Utf8Char();
          o->raw[2 * i] = static_cast<std::uint8_t>(c & 0xFF);
          o->raw[2 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        }
      } else if (size != 0) {
        if (count > Remaining() / size) Fail("array length exceeds the input");
        o->raw.assign(Data() + Tell(), Data() + Tell() + count * size);
        Seek(Tell() + count * size);
        if (t == PrimitiveType::Boolean)
          for (auto& b : o->raw) b = b != 0 ? 1 : 0;
      } else {  // Decimal: each one a length-prefixed text of at least one byte
        if (count > Remaining()) Fail("array length exceeds the input");
        Budget(count);
        o->elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) o->elements.push_back(Primitive(t));
      }
      return;
    }
    Budget(count);
    // Grown as records arrive, so a length the input cannot back costs no memory up front;
    // only a run of nulls makes it jump.
    o->elements.reserve(std::min(count, Remaining()));
    for (std::size_t i = 0; i < count;) {
      o->elements.emplace_back();
      if (Reference(o->elements, i, depth + 1)) {
        ++i;
        continue;
      }
      std::uint32_t run = 0;
      ReadRecordInto(o->elements, i, depth + 1, Where::Element, &run);
      if (run == 0) {
        ++i;
      } else {
        if (run > count - i) Fail("run of nulls longer than the array");
        i += run;
        // Grown by doubling, as emplace_back grows: arena storage is not handed back, so many
        // short runs must not each take a new block of the whole length.
        if (i > o->elements.capacity()) o->elements.reserve(std::max(i, o->elements.capacity() * 2));
        o->elements.resize(i);
      }
    }
  }

  Object* ArrayRecord(std::uint8_t type, int depth, bool inline_) {
    Object* o = graph_.NewBlankObject();
    o->kind = ObjectKind::Array;
    o->valueType = false;
    const std::int32_t objectId = I32();
    std::size_t total = 0;
    if (type == record::BinaryArray) {
      o->shape = ArrayShape::Binary;
      const std::uint8_t arrayType = U8();
      if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
        Fail(fmt::format("invalid array type {}", arrayType));
      o->arrayType = static_cast<BinaryArrayType>(arrayType);
      const std::int32_t rank = I32();
      if (rank < 1 || rank > 32) Fail(fmt::format("invalid array rank {}", rank));
      total = 1;
      for (std::int32_t i = 0; i < rank; ++i) {
        const std::int32_t n = Count("array length");
        o->lengths.push_back(n);
        if (n != 0 && total > (std::size_t{1} << 31) / static_cast<std::size_t>(n))
          Fail("array has more than 2^31 elements");
        total *= static_cast<std::size_t>(n);
      }
      // A dump prints one bracketed row per index of every dimension but the last, even where
      // the array is empty ([2^31, 0]), so the rows count against the budget too.
      std::size_t rows = 0;
      std::size_t prefix = 1;
      for (std::int32_t k = 0; k + 1 < rank; ++k) {
        const auto n = static_cast<std::size_t>(o->lengths[static_cast<std::size_t>(k)]);
        if (n != 0 && prefix > maxSlots_ / n) Budget(maxSlots_ + 1);
        prefix *= n;
        rows += prefix;
        if (rows > maxSlots_) Budget(maxSlots_ + 1);
      }
      Budget(rows);
      if (o->arrayType == BinaryArrayType::SingleOffset || o->arrayType == BinaryArrayType::JaggedOffset ||
          o->arrayType == BinaryArrayType::RectangularOffset)
        for (std::int32_t i = 0; i < rank; ++i) o->lowerBounds.push_back(I32());
      o->elementType.binaryType = BinaryTypeByte();
      AdditionalInfo(o->elementType);
    } else {
      const std::int32_t length = Count("array length");
      o->lengths = {length};
      total = static_cast<std::size_t>(length);
      if (type == record::ArraySinglePrimitive) {
        o->shape = ArrayShape::SinglePrimitive;
        o->elementType = TypeInfo::Primitive(PrimitiveTypeByte());
      } else if (type == record::ArraySingleString) {
        o->shape = ArrayShape::SingleString;
        o->elementType = TypeInfo::String();
      } else {
        o->shape = ArrayShape::SingleObject;
        o->elementType = TypeInfo::Object();
      }
    }
    RegisterId(objectId, Value::Ref(o));
    (void)inline_;
    Elements(o, total, depth);
    return o;
  }

  // A MemberReference standing for a member or an element, read here without the general
  // record dispatch (most non-primitive members of a saved graph are one); false, reading
  // nothing, when the next record is another.
  bool Reference(ArenaVector<Value>& owner, std::size_t index, int depth) {
    if (Remaining() < 5 || Data()[Tell()] != record::MemberReference || depth > limits_.maxDepth) return false;
    Seek(Tell() + 1);
    ReferenceBody(owner, index);
    return true;
  }
  void ReferenceBody(ArenaVector<Value>& owner, std::size_t index) {
    const std::int32_t id = I32();
    // A reference back to an object already read is resolved at once, while that object is
    // likely still in the cache; one ahead waits for the end of the stream.
    if (Value known; FindId(id, known))
      Resolve(owner[index], known);
    else
      pendingRefs_.push_back({&owner, static_cast<std::uint32_t>(index), id});
  }

  // Reads one record standing for a value: at top level, as a member of a non-primitive type,
  // or as an array element (where `nullRun` receives the count of a null-run record).
  // `owner[index]` receives the value; a reference is resolved there after the whole stream,
  // by index, since `owner` may still grow.
  void ReadRecordInto(ArenaVector<Value>& owner, std::size_t index, int depth, Where where, std::uint32_t* nullRun) {
    if (depth > limits_.maxDepth) Fail(fmt::format("records nested deeper than {}", limits_.maxDepth));
    for (;;) {
      const std::uint8_t type = U8();
      switch (type) {
        case record::BinaryLibrary: LibraryRecord(); continue;
        case record::ClassWithId:
        case record::SystemClassWithMembers:
        case record::ClassWithMembers:
        case record::SystemClassWithMembersAndTypes:
        case record::ClassWithMembersAndTypes: {
          Object* o = ClassRecord(type, depth, where != Where::TopLevel);
          owner[index] = Value::Ref(o);
        }
          return;
        case record::BinaryObjectString: {
          const std::int32_t id = I32();
          owner[index] = graph_.NewString(LengthPrefixedString());
          RegisterId(id, owner[index]);
          return;
        }
        case record::BinaryArray:
        case record::ArraySinglePrimitive:
        case record::ArraySingleObject:
        case record::ArraySingleString: {
          Object* o = ArrayRecord(type, depth, where != Where::TopLevel);
          owner[index] = Value::Ref(o);
        }
          return;
        case record::MemberPrimitiveTyped: {
          if (where == Where::TopLevel) break;
          const PrimitiveType t = PrimitiveTypeByte();
          owner[index] = Primitive(t);
          return;
        }
        case record::MemberReference: {
          if (where == Where::TopLevel) break;
          ReferenceBody(owner, index);
          return;
        }
        case record::ObjectNull: owner[index] = Value(); return;
        case record::ObjectNullMultiple256:
        case record::ObjectNullMultiple: {
          if (where != Where::Element) break;
          const std::int64_t n = type == record::ObjectNullMultiple256 ? U8() : static_cast<std::int64_t>(I32());
          if (n < 1) Fail(fmt::format("invalid null count {}", n));
          owner[index] = Value();
          *nullRun = static_cast<std::uint32_t>(n);
          return;
        }
        default: break;
      }
      Seek(Tell() - 1);
      if (type == record::MethodCall || type == record::MethodReturn)
        Fail(fmt::format("unsupported record type {} (remoting call)", type));
      if (type == record::MessageEnd) Fail("unexpected end of message");
      Fail(fmt::format("unexpected record type {}", type));
    }
  }

  const ReadLimits& limits_;
  Graph& graph_;
  detail::SlotBudget budget_;
  std::size_t maxSlots_;
  detail::IdTable<IdEntry> ids_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  const std::string* lastLibrary_ = nullptr;
  std::int32_t lastLibraryId_ = 0;
  ArenaVector<Value> topLevel_ = {Value()};
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
  struct LayoutCacheSlot {
    std::int32_t id = 0;
    std::shared_ptr<const ClassLayout> layout;
  };
  static constexpr std::size_t kLayoutCache = 16;
  LayoutCacheSlot layoutCache_[kLayoutCache];
  struct PendingRef {
    ArenaVector<Value>* owner;
    std::uint32_t index;
    std::int32_t id;
  };
  std::vector<PendingRef> pendingRefs_;
  std::vector<std::pair<TypeInfo*, std::int32_t>> pendingLibraries_;
};

}  // namespace

Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  Graph graph;
  graph.readFromBytes = bytes.size();
  try {
    Reader reader(bytes, limits, graph);
    reader.Run();
  } catch (const detail::ReadFailure& failure) {
    return Fail("NRBF: " + failure.message);
  } catch (const std::bad_alloc&) {
    return Fail("NRBF: out of memory while reading");
  } catch (const std::length_error&) {
    return Fail("NRBF: out of memory while reading");
  }
  return Result<Graph>(std::move(graph));
}

}  // namespace eng::nrbf
