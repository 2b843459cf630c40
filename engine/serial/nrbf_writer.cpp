#include "engine/serial/nrbf_writer.hpp"

#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "engine/serial/nrbf_emitter.hpp"
#include "engine/serial/nrbf_records.hpp"

namespace eng::nrbf {
namespace {

// Beyond this depth a value-type object is written as a reference instead, so that even a graph
// built by hand with a cycle through "value types" terminates.
constexpr int kMaxInlineDepth = 200;

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : em_(out) {}

  void Run(const Graph& graph) {
    const Value& root = graph.root;
    std::int32_t rootId = 0;
    if (Object* o = root.AsObject()) rootId = IdOf(o);
    if (root.IsString()) rootId = nextId_++;
    U8(record::SerializedStreamHeader);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    AllLibraries(root);
    if (root.IsString()) {
      StringRecord(root.AsString(), rootId);
    } else if (Object* o = root.AsObject()) {
      ObjectRecord(o, rootId, 0);
      while (!queue_.empty()) {
        Object* next = queue_.front();
        queue_.pop_front();
        ObjectRecord(next, ids_.at(next), 0);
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

  std::int32_t IdOf(Object* o) {
    auto [it, fresh] = ids_.emplace(o, 0);
    if (fresh) it->second = nextId_++;
    return it->second;
  }

  std::int32_t Library(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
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
    std::vector<const Object*> stack;
    std::unordered_map<const Object*, bool> seen;
    auto visit = [&](const Value& v) {
      if (const Object* o = v.AsObject())
        if (seen.emplace(o, true).second) stack.push_back(o);
    };
    visit(root);
    while (!stack.empty()) {
      const Object* o = stack.back();
      stack.pop_back();
      if (o->kind == ObjectKind::Class) {
        if (!o->layout) continue;
        if (!o->layout->library.empty()) Library(o->layout->library);
        for (const TypeInfo& t : o->layout->memberTypes)
          if (t.binaryType == BinaryType::Class) Library(t.library);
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
    strings_.emplace(std::string_view(text), id);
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

  void ClassRecord(Object* o, std::int32_t id, int depth) {
    static const ClassLayout kEmpty;
    const ClassLayout& layout = o->layout ? *o->layout : kEmpty;
    auto known = layoutIds_.find(&layout);
    if (known != layoutIds_.end()) {
      U8(record::ClassWithId);
      I32(id);
      I32(known->second);
    } else {
      layoutIds_.emplace(&layout, id);
      U8(layout.IsSystem() ? record::SystemClassWithMembersAndTypes : record::ClassWithMembersAndTypes);
      I32(id);
      Lps(layout.name);
      I32(static_cast<std::int32_t>(layout.memberNames.size()));
      for (const auto& name : layout.memberNames) Lps(name);
      for (std::size_t i = 0; i < layout.memberNames.size(); ++i)
        U8(static_cast<std::uint8_t>(MemberType(layout, i).binaryType));
      for (std::size_t i = 0; i < layout.memberNames.size(); ++i) AdditionalInfo(MemberType(layout, i));
      if (!layout.IsSystem()) I32(Library(layout.library));
    }
    static const Value kNull;
    for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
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
    static const TypeInfo kObject = TypeInfo::Object();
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
        const std::vector<std::int32_t> single = {static_cast<std::int32_t>(length)};
        const auto& lengths = o->lengths.empty() ? single : o->lengths;
        I32(static_cast<std::int32_t>(lengths.size()));
        for (std::int32_t n : lengths) I32(n);
        const bool offset = o->arrayType == BinaryArrayType::SingleOffset ||
                            o->arrayType == BinaryArrayType::JaggedOffset ||
                            o->arrayType == BinaryArrayType::RectangularOffset;
        if (offset)
          for (std::size_t i = 0; i < lengths.size(); ++i) I32(i < o->lowerBounds.size() ? o->lowerBounds[i] : 0);
        U8(static_cast<std::uint8_t>(et.binaryType));
        AdditionalInfo(et);
        break;
      }
    }
    if (et.binaryType == BinaryType::Primitive) {
      if (o->HasRawElements() && et.primitive != PrimitiveType::Char && et.primitive != PrimitiveType::Boolean) {
        em_.Put(o->raw.data(), o->raw.size());
      } else {
        for (std::size_t i = 0; i < length; ++i) Primitive(et.primitive, o->Element(i));
      }
      return;
    }
    for (std::size_t i = 0; i < length;) {
      if (o->elements[i].IsNull()) {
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
        auto it = strings_.find(std::string_view(v.AsString()));
        if (it != strings_.end()) {
          U8(record::MemberReference);
          I32(it->second);
        } else {
          StringRecord(v.AsString(), nextId_++);
        }
        return;
      }
      case ValueKind::Object: {
        Object* o = v.AsObject();
        if (o->valueType && depth < kMaxInlineDepth && !ids_.count(o)) {
          ObjectRecord(o, -(nextId_++), depth);
          return;
        }
        const bool fresh = !ids_.count(o);
        U8(record::MemberReference);
        I32(IdOf(o));
        if (fresh) queue_.push_back(o);
        return;
      }
    }
  }

  detail::Emitter em_;
  std::int32_t nextId_ = 1;
  std::unordered_map<const Object*, std::int32_t> ids_;
  std::unordered_map<std::string_view, std::int32_t> strings_;
  std::unordered_map<std::string, std::int32_t> libraries_;
  std::unordered_map<const ClassLayout*, std::int32_t> layoutIds_;
  std::deque<Object*> queue_;
};

}  // namespace

std::vector<std::uint8_t> WriteGraph(const Graph& graph) {
  std::vector<std::uint8_t> out;
  {
    Writer writer(out);  // its emitter trims `out` to the bytes written when it goes
    writer.Run(graph);
  }
  return out;
}

}  // namespace eng::nrbf
