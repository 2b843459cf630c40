/*
 * Serialises an object graph into one NRBF byte stream. The root gets its id first, the header and
 * the library records follow, and then the root's own record is written. Objects met as values are
 * either written in place, when they are value types, or replaced by a reference and put on a
 * queue that is drained after the root, so long chains of references do not recurse. Objects,
 * strings and libraries draw ids from one shared counter, and a layout or text already written is
 * referred to by id.
 */
#include "engine/serial/nrbf_writer.hpp"

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/serial/nrbf_emitter.hpp"
#include "engine/serial/nrbf_records.hpp"
#include "engine/serial/pointer_pair_map.hpp"

namespace eng::nrbf {
namespace {

// Beyond this depth a value-type object is written as a reference instead, so that even a graph
// built by hand with a cycle through "value types" terminates.
constexpr int kMaxInlineDepth = 200;

// Good for a single Run: the id tables, the string table and the queue fill up as records are
// written and are not reset.
class Writer {
 public:
  Writer(const Graph& graph, std::vector<std::uint8_t>& out)
      : graph_(graph), em_(out, graph.readFromBytes), ids_(graph.ObjectCount(), 0) {}

  void Run() {
    const Value& root = graph_.root;
    std::int32_t rootId = 0;
    // The header names the root's id before any record exists, so the id is drawn here. An object
    // or string root therefore gets 1; a null or primitive root leaves 0 and is written as
    // ObjectNull.
    if (Object* o = root.AsObject()) rootId = IdOf(o);
    if (root.IsString()) rootId = nextId_++;
    U8(record::SerializedStreamHeader);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    AllLibraries(root);
    if (root.IsString()) {
      *FindString(root.AsString()) = rootId;
      StringRecord(root.AsString(), rootId);
    } else if (Object* o = root.AsObject()) {
      ObjectRecord(o, rootId, 0);
      // Indexed on purpose: ObjectRecord may push to queue_ while this loop runs, which can
      // reallocate the vector and would invalidate iterators. Objects are queued only after they
      // get an id, so the slot read here is already filled.
      for (std::size_t head = 0; head < queue_.size(); ++head) {
        Object* next = queue_[head];
        ObjectRecord(next, IdSlot(next), 0);
      }
    } else {
      U8(record::ObjectNull);
    }
    U8(record::MessageEnd);
  }

 private:
  // The bytes go through the direct writer's emitter, so both write them one way.
  void U8(std::uint8_t b) { em_.U8(b); }
  void I32(std::int32_t v) { em_.I32(v); }
  // Takes the first n bytes of v as they lie in memory, which on a little-endian machine are the
  // low ones: 0x1234 with n = 2 gives 34 12.
  void LittleEndian(std::uint64_t v, std::size_t n) { em_.Put(&v, n); }
  void Lps(std::string_view text) { em_.Lps(text); }

  void Primitive(PrimitiveType t, const Value& v) {
    switch (t) {
      case PrimitiveType::Boolean: U8(v.AsBool() ? 1 : 0); break;
      case PrimitiveType::Char: em_.Utf8Char(static_cast<std::uint16_t>(v.AsInt64())); break;
      case PrimitiveType::Decimal: {
        const std::string& text = v.AsString();
        Lps(text.empty() ? std::string_view("0") : std::string_view(text));
        break;
      }
      case PrimitiveType::Single: {
        const float f = v.AsSingle();
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        LittleEndian(bits, 4);
        break;
      }
      case PrimitiveType::Double: {
        const double d = v.AsDouble();
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        LittleEndian(bits, 8);
        break;
      }
      default: LittleEndian(v.AsUInt64(), PrimitiveSize(t)); break;
    }
  }

  // The id an object is written under, 0 until it has one: a flat table by the object's place
  // in its graph, and a map for an object of another graph that a hand-built value points to.
  std::int32_t& IdSlot(const Object* o) { return graph_.Owns(o) ? ids_[o->Index()] : foreignIds_[o]; }

  // Zero marks an object without an id, which is why nextId_ starts at 1.
  std::int32_t IdOf(const Object* o) {
    std::int32_t& id = IdSlot(o);
    if (id == 0) id = nextId_++;
    return id;
  }

  // Returns the library's id, writing its record on first use. That write goes out at once, so a
  // name first met halfway through another record would split that record; AllLibraries runs
  // beforehand to turn later calls into lookups.
  std::int32_t Library(const std::string& name) {
    // Most records name the library the one before named.
    if (lastLibrary_ && *lastLibrary_ == name) return lastLibraryId_;
    auto it = libraries_.find(name);
    if (it != libraries_.end()) {
      // Points at the key inside the map; unordered_map keeps its elements in place on rehash, so
      // the pointer survives later insertions.
      lastLibrary_ = &it->first;
      lastLibraryId_ = it->second;
      return it->second;
    }
    const std::int32_t id = nextId_++;
    libraries_.emplace(name, id);
    U8(record::BinaryLibrary);
    I32(id);
    Lps(name);
    return id;
  }

  // Every library the graph names, written up front right after the header: every reader
  // accepts a library there, while one between member values trips some.
  void AllLibraries(const Value& root) {
    // An explicit stack instead of recursion, so a deep graph can't exhaust the call stack.
    // Objects are marked when pushed, which makes cycles end and keeps each object from being
    // stacked twice.
    std::vector<const Object*> stack;
    std::vector<bool> seen(graph_.ObjectCount(), false);
    std::unordered_set<const Object*> seenForeign;
    std::unordered_set<const ClassLayout*> layoutsSeen;
    auto visit = [&](const Value& v) {
      const Object* o = v.AsObject();
      if (!o) return;
      if (graph_.Owns(o)) {
        if (seen[o->Index()]) return;
        seen[o->Index()] = true;
      } else if (!seenForeign.insert(o).second) {
        return;
      }
      stack.push_back(o);
    };
    visit(root);
    while (!stack.empty()) {
      const Object* o = stack.back();
      stack.pop_back();
      if (o->kind == ObjectKind::Class) {
        // Without a layout, ClassRecord falls back to its empty one and writes none of the
        // members, so there is nothing to follow from here.
        if (!o->layout) continue;
        // A layout names the same libraries for every object of it.
        if (layoutsSeen.insert(o->layout.get()).second) {
          if (!o->layout->library.empty()) Library(o->layout->library);
          for (const TypeInfo& t : o->layout->memberTypes)
            if (t.binaryType == BinaryType::Class) Library(t.library);
        }
        for (const Value& v : o->members) visit(v);
      } else {
        if (o->elementType.binaryType == BinaryType::Class) Library(o->elementType.library);
        for (const Value& v : o->elements) visit(v);
      }
    }
  }

  void AdditionalInfo(const TypeInfo& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: Lps(t.className); break;
      case BinaryType::Class:
        Lps(t.className);
        I32(Library(t.library));
        break;
      default: break;
    }
  }

  void StringRecord(const std::string& text, std::int32_t id) {
    U8(record::BinaryObjectString);
    I32(id);
    Lps(text);
  }

  void ObjectRecord(Object* o, std::int32_t id, int depth) {
    // The raw element bytes are copied as they are: this code assumes a little-endian machine.
    if (o->kind == ObjectKind::Class)
      ClassRecord(o, id, depth);
    else
      ArrayRecord(o, id, depth);
  }

  // The first object of a layout writes the full description, and later ones point back to it. If
  // object 5 came first, object 9 is written as ClassWithId, 9, 5 and then its values. Layouts are
  // matched by address, so two equal layouts held separately are each described once.
  void ClassRecord(Object* o, std::int32_t id, int depth) {
    static const ClassLayout kEmpty;
    const ClassLayout& layout = o->layout ? *o->layout : kEmpty;
    if (const std::int32_t known = layoutIds_.Get(&layout, nullptr); known != 0) {
      U8(record::ClassWithId);
      I32(id);
      I32(known);
    } else {
      // Recorded before the members are written, so a value of the same layout nested inside this
      // object can already refer to it. The id may be negative if this object is itself written in
      // place.
      layoutIds_.Put(&layout, nullptr, id);
      U8(layout.IsSystem() ? record::SystemClassWithMembersAndTypes : record::ClassWithMembersAndTypes);
      I32(id);
      Lps(layout.name);
      I32(static_cast<std::int32_t>(layout.memberNames.size()));
      for (const auto& name : layout.memberNames) Lps(name);
      // All the type bytes come first and then all the additional infos, in the same member order;
      // the two loops can't be merged without changing the format.
      for (std::size_t i = 0; i < layout.memberNames.size(); ++i)
        U8(static_cast<std::uint8_t>(MemberType(layout, i).binaryType));
      for (std::size_t i = 0; i < layout.memberNames.size(); ++i) AdditionalInfo(MemberType(layout, i));
      if (!layout.IsSystem()) I32(Library(layout.library));
    }
    static const Value kNull;
    for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
      // Readers expect one value per member name, so an object with too few members is filled up
      // with nulls and surplus members are dropped.
      const Value& v = i < o->members.size() ? o->members[i] : kNull;
      const TypeInfo& t = MemberType(layout, i);
      if (t.binaryType == BinaryType::Primitive)
        Primitive(t.primitive, v);
      else
        ValueRecord(v, depth + 1);
    }
  }

  // A layout built by hand may list fewer types than names: the rest are written as Object.
  static const TypeInfo& MemberType(const ClassLayout& layout, std::size_t i) {
    // Allocated once and never freed, so the returned reference stays valid even during static
    // destruction.
    static const TypeInfo& kObject = *new TypeInfo(TypeInfo::Object());
    return i < layout.memberTypes.size() ? layout.memberTypes[i] : kObject;
  }

  void ArrayRecord(Object* o, std::int32_t id, int depth) {
    const std::size_t length = o->Length();
    const TypeInfo& et = o->elementType;
    switch (o->shape) {
      case ArrayShape::SinglePrimitive:
        U8(record::ArraySinglePrimitive);
        I32(id);
        I32(static_cast<std::int32_t>(length));
        U8(static_cast<std::uint8_t>(et.primitive));
        break;
      case ArrayShape::SingleString:
        U8(record::ArraySingleString);
        I32(id);
        I32(static_cast<std::int32_t>(length));
        break;
      case ArrayShape::SingleObject:
        U8(record::ArraySingleObject);
        I32(id);
        I32(static_cast<std::int32_t>(length));
        break;
      case ArrayShape::Binary: {
        U8(record::BinaryArray);
        I32(id);
        U8(static_cast<std::uint8_t>(o->arrayType));
        // An array without explicit dimensions is written as rank 1 with its total length.
        const ArenaVector<std::int32_t> single = {static_cast<std::int32_t>(length)};
        const ArenaVector<std::int32_t>& lengths = o->lengths.empty() ? single : o->lengths;
        I32(static_cast<std::int32_t>(lengths.size()));
        for (std::int32_t n : lengths) I32(n);
        const bool offset = o->arrayType == BinaryArrayType::SingleOffset ||
                            o->arrayType == BinaryArrayType::JaggedOffset ||
                            o->arrayType == BinaryArrayType::RectangularOffset;
        // Lower bounds are present only for the offset kinds, one per dimension, with 0 for those
        // not given: lengths {2, 3} and lowerBounds {1} give 2, 2, 3, 1, 0, the first 2 being the
        // rank.
        if (offset)
          for (std::size_t i = 0; i < lengths.size(); ++i) I32(i < o->lowerBounds.size() ? o->lowerBounds[i] : 0);
        U8(static_cast<std::uint8_t>(et.binaryType));
        AdditionalInfo(et);
        break;
      }
    }
    if (et.binaryType == BinaryType::Primitive) {
      // Raw bytes can be copied only where memory and stream agree. A Char takes a varying number
      // of UTF-8 bytes and a Boolean must come out as 0 or 1, so both go element by element.
      if (o->HasRawElements() && et.primitive != PrimitiveType::Char && et.primitive != PrimitiveType::Boolean) {
        em_.Put(o->raw.data(), o->raw.size());
      } else {
        for (std::size_t i = 0; i < length; ++i) Primitive(et.primitive, o->Element(i));
      }
      return;
    }
    for (std::size_t i = 0; i < length;) {
      if (o->elements[i].IsNull()) {
        // Neighbouring nulls are collected and handed over as one run: for {a, null, null, b} the
        // emitter gets a single run of 2 between the two values.
        std::size_t run = 1;
        while (i + run < length && o->elements[i + run].IsNull()) ++run;
        em_.NullRun(run);
        i += run;
        continue;
      }
      ValueRecord(o->elements[i], depth + 1);
      ++i;
    }
  }

  // A value where a record stands: a member of non-primitive type or an array element.
  void ValueRecord(const Value& v, int depth) {
    switch (v.Kind()) {
      case ValueKind::Null: U8(record::ObjectNull); return;
      case ValueKind::Primitive:
        U8(record::MemberPrimitiveTyped);
        U8(static_cast<std::uint8_t>(v.Primitive()));
        Primitive(v.Primitive(), v);
        return;
      case ValueKind::String: {
        // The slot pointer holds only until the next FindString call, which may grow the table, so
        // the id is stored and used before any other text is looked up.
        std::int32_t* id = FindString(v.AsString());
        if (*id != 0) {
          U8(record::MemberReference);
          I32(*id);
        } else {
          *id = nextId_++;
          StringRecord(v.AsString(), *id);
        }
        return;
      }
      case ValueKind::Object: {
        Object* o = v.AsObject();
        std::int32_t& id = IdSlot(o);
        // Written in place under a fresh negative id that is not stored in the slot, so a value
        // object met twice is written out twice. Depth 199 is the last that nests; from 200 on the
        // object gets a normal id and joins the queue, where depth starts again at 0, and later
        // encounters become references, which ends a cycle.
        if (id == 0 && o->valueType && depth < kMaxInlineDepth) {
          ObjectRecord(o, -(nextId_++), depth);
          return;
        }
        if (id == 0) {
          id = nextId_++;
          queue_.push_back(o);
        }
        U8(record::MemberReference);
        I32(id);
        return;
      }
    }
  }

  // The id slot of a text (0 while it has none): open addressing, linear probing, a power of
  // two in size. The first record of a text is found by value, whoever holds it.
  std::int32_t* FindString(const std::string& text) {
    const std::size_t hash = std::hash<std::string_view>()(text);
    std::size_t mask = strings_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      StringSlot& slot = strings_[i];
      if (slot.text == nullptr) {
        // Keeps the table at most half full, so a probe always reaches an empty slot. With 256
        // slots, 128 texts fit and the 129th doubles it to 512; the free slot must then be
        // searched again because the mask has changed.
        if ((stringCount_ + 1) * 2 > strings_.size()) {
          GrowStrings();
          mask = strings_.size() - 1;
          i = hash & mask;
          while (strings_[i].text != nullptr) i = (i + 1) & mask;
        }
        ++stringCount_;
        strings_[i] = StringSlot{&text, hash, 0};
        return &strings_[i].id;
      }
      if (slot.hash == hash && *slot.text == text) return &slot.id;
    }
  }
  void GrowStrings() {
    std::vector<StringSlot> old(strings_.size() * 2);
    old.swap(strings_);
    const std::size_t mask = strings_.size() - 1;
    for (const StringSlot& s : old) {
      if (s.text == nullptr) continue;
      std::size_t i = s.hash & mask;
      while (strings_[i].text != nullptr) i = (i + 1) & mask;
      strings_[i] = s;
    }
  }
  // A null text marks a free slot, not id 0, which a text just inserted also has. The stored hash
  // spares rehashing when the table grows and most full comparisons while probing.
  struct StringSlot {
    const std::string* text = nullptr;
    std::size_t hash = 0;
    std::int32_t id = 0;
  };

  const Graph& graph_;
  detail::Emitter em_;
  std::int32_t nextId_ = 1;
  std::vector<std::int32_t> ids_;  // by Object::Index()
  std::unordered_map<const Object*, std::int32_t> foreignIds_;
  // The size must stay a power of two, since positions are taken with size - 1 as a bit mask.
  std::vector<StringSlot> strings_ = std::vector<StringSlot>(256);
  std::size_t stringCount_ = 0;
  std::unordered_map<std::string, std::int32_t> libraries_;
  const std::string* lastLibrary_ = nullptr;
  std::int32_t lastLibraryId_ = 0;
  detail::PointerPairMap layoutIds_{64};
  std::vector<Object*> queue_;
};

}  // namespace

std::vector<std::uint8_t> WriteGraph(const Graph& graph) {
  std::vector<std::uint8_t> out;
  {
    Writer writer(graph, out);  // its emitter trims `out` to the bytes written when it goes
    writer.Run();
  }
  return out;
}

}  // namespace eng::nrbf
