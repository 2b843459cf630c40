#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/assert.hpp"
#include "engine/core/result.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_copy.hpp"
#include "engine/serial/nrbf_direct.hpp"
#include "engine/serial/nrbf_emitter.hpp"
#include "engine/serial/nrbf_graph.hpp"
#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/pointer_pair_map.hpp"

/// The typed schema: C++ classes declared once with their .NET type name, library and members in
/// order, so that both directions (objects → MS-NRBF bytes → objects) follow from one declaration.
///
///   RegisterClass<TreasuresData>("TreasuresData", kLib)       // a reference class
///       .Member("id", &TreasuresData::id)
///       .Member("attrIDList", &TreasuresData::attrIDList);     // std::shared_ptr<List<int>>
///   RegisterStruct<Datas>("Datas", kLib).Member("atk", &Datas::atk);   // a value type, inline
///   RegisterEnum<GameMode>("RunTimeSaveData+GameMode", kLib);          // written with value__
///   auto bytes = Serialize(saveRoot);                                  // Result<bytes>
///   Repairs repairs;
///   auto back = Deserialize<SaveManager>(bytes.Value(), &repairs);     // Result<shared_ptr>
///
/// Wire kinds of a member, by its C++ type:
///   bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
///   std::int64_t, std::uint64_t, float, double, char16_t     → the .NET primitive
///   std::string (null reads as ""), std::optional<std::string> (keeps null)  → String
///   a registered enum                                         → inline record with value__
///   a registered struct, by value                            → inline value-type record
///   a registered class, by value       → an object of its own (never null or shared; null reads as zero)
///   std::shared_ptr<X>, std::weak_ptr<X>                     → a reference (null, shared, cycles)
///       X: a registered class, eng::List<T>, eng::Dictionary<K,V>, std::vector<T>, Array2D<T>
///   std::vector<T>     → T[]   (by value: never written as null, a null reads as empty)
///   std::optional<std::vector<T>> → T[] that keeps null (table rows: an absent array)
///   std::shared_ptr<const X> → as std::shared_ptr<X>; reading makes a fresh X of its own
///   MeshRef<X>         → a reference among objects that point at each other (see MeshRef)
///   eng::List<T>       → System.Collections.Generic.List`1 (by value, or by shared_ptr)
///   eng::Dictionary<K,V> → System.Collections.Generic.Dictionary`2, .NET's storage order kept
///   eng::Array2D<T>    → T[,]
///
/// Ownership: objects are std::shared_ptr. Sharing is by identity: the same object reached twice
/// is written once and read back as one object. A cycle of shared_ptrs leaks, so declare back
/// references (a hit action's treasure, a neighbour link pointing back) as std::weak_ptr; the
/// wire does not change. While reading, every object built is kept alive until the whole graph
/// is read; one that only weak_ptrs refer to is then released, as it would be in memory.
///
/// Reading runs no constructors beyond default construction: every declared member is first set
/// to zero, false, empty or null (C++ member initialisers do not survive), then the members the
/// file has are read by name. A member the file lacks stays zero, a member the class does not
/// declare is skipped, and a member of the wrong kind (a Single where an Int32 is declared, a
/// string where an array is) stays zero; each of these is reported as a Repair, so that a caller
/// can tell a file that fits from one that was mended. A dictionary that never held an entry
/// (no KeyValuePairs, as .NET writes it) is no repair. Only declared types are ever built: a
/// file naming another class where a member expects X is rejected with a clear error.
///
/// Registration happens once, at start-up, before any serialisation; registering a type twice,
/// or two types under one .NET name, is a programmer error (ENG_ASSERT). After that the schema
/// is read-only and may be used from any thread (the save worker serialises while the main
/// thread does other work).
namespace eng::nrbf {

/// A reference among objects that point at each other in both directions (rooms of a level
/// graph and their neighbours). It owns its target (std::shared_ptr) or only points at it
/// (std::weak_ptr), as whoever builds the mesh decides; reading makes the reference that first
/// reaches an object its owner and the others pointers, so a read mesh is owned along a tree
/// from its root and is freed whole with it.
template <class X>
class MeshRef {
 public:
  MeshRef() = default;
  MeshRef(std::shared_ptr<X> target, bool owning) { Set(std::move(target), owning); }
  void Set(std::shared_ptr<X> target, bool owning) {
    weak_ = target;
    strong_ = owning ? std::move(target) : nullptr;
  }
  void reset() { Set(nullptr, false); }
  std::shared_ptr<X> get() const { return strong_ ? strong_ : weak_.lock(); }
  bool owning() const { return strong_ != nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  X* operator->() const { return get().get(); }

 private:
  std::shared_ptr<X> strong_;
  std::weak_ptr<X> weak_;
};

/// mscorlib's full name, the library of every system type in generic type arguments.
inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// One thing a typed read mended so that a file fits the declared classes. The objects read are
/// whole and usable, but they are not what the file says: a caller that keeps them should treat
/// the file as damaged (keep a copy before writing over it).
struct Repair {
  enum class Kind : std::uint8_t {
    MissingMember,  ///< declared, absent from the file: left unset (zero, empty or null)
    UnknownMember,  ///< in the file, not declared: skipped
    WrongKind,      ///< declared as one kind, the file holds another: left unset
  };
  Kind kind = Kind::MissingMember;
  std::string className;  ///< the .NET type as declared ("SystemSetingSaveData+ViewSeting")
  std::string member;     ///< the member's name as the file or the declaration spells it
  std::string expected;   ///< WrongKind: the declared kind ("Int32")
  std::string found;      ///< WrongKind: what the file holds ("a Single")

  /// One line for a log, naming the class and the member.
  std::string Text() const;
  bool operator==(const Repair&) const = default;
};
/// The repairs of one read, each class and member at most once per kind, in the order met.
using Repairs = std::vector<Repair>;

namespace detail {

struct SchemaError {
  std::string message;
};
[[noreturn]] void Throw(std::string message);

/// "Name, Library", with mscorlib for a system type.
std::string Qualified(const std::string& name, const std::string& library);
/// How a member of a non-primitive, non-string type is typed: SystemClass without a library,
/// Class with one.
TypeInfo RefTypeInfo(const std::string& name, const std::string& library);
/// A short description of what a value is, for error messages.
std::string Describe(const Value& value);
/// A type name without the assembly parts of its generic arguments:
/// "List`1[[System.Int32, mscorlib, Version=...]]" → "List`1[[System.Int32]]", so that files from
/// any .NET version match by type alone.
std::string WithoutAssemblies(std::string_view typeName);
/// The prime HashSize .NET would write for `count` entries (at least 3).
std::int32_t HashSizeFor(std::size_t count);

/// C++ objects → generic graph.
class ToGraphContext {
 public:
  explicit ToGraphContext(Graph& g) : graph(g) {}
  Graph& graph;

  Object* FindShared(const void* address, std::type_index type) const;
  void AddShared(const void* address, std::type_index type, Object* node);
  void Defer(std::function<void()> fill) { deferred_.push_back(std::move(fill)); }
  void RunDeferred();
  /// One node per system object that .NET keeps as a singleton (equality comparers).
  Object*& Singleton(const std::string& name) { return singletons_[name]; }

 private:
  struct Key {
    const void* address;
    std::type_index type;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const { return std::hash<const void*>()(k.address) * 31 + k.type.hash_code(); }
  };
  std::unordered_map<Key, Object*, KeyHash> shared_;
  std::deque<std::function<void()>> deferred_;
  std::unordered_map<std::string, Object*> singletons_;
};

/// Generic graph → C++ objects.
class FromGraphContext {
 public:
  /// `repairs` (may be null: nobody asks) receives what the read mends.
  explicit FromGraphContext(Repairs* repairs = nullptr) : repairs_(repairs) {}
  struct Built {
    std::shared_ptr<void> object;
    std::type_index type;
    void (*zero)(void*);
  };
  Built* FindBuilt(const Object* node);
  void AddBuilt(const Object* node, std::shared_ptr<void> object, std::type_index type, void (*zero)(void*));
  /// After a failure: zeroes every object built so far, so that cycles among half-read objects
  /// cannot keep them alive.
  void ReleaseAll();
  /// Fills `object` from `node` once the objects met so far are built (breadth first, as .NET).
  using FillFn = void (*)(FromGraphContext&, const Object* node, void* object);
  void Defer(const Object* node, void* object, FillFn fill) { deferred_.push_back({node, object, fill}); }
  void RunDeferred();
  /// Called before an array, list or dictionary node is read into a by-value C++ member. A node
  /// that many members share would be copied again for each of them, so repeated copies are
  /// charged against a fixed budget: a hostile file cannot multiply one large array into
  /// unbounded memory.
  void ChargeByValue(const Object* node, std::size_t elements);
  /// For each declared member name, its index in the file's layout or -1 (cached per layout).
  /// The first time a layout is matched, members missing on either side are noted as repairs.
  const std::vector<int>& MemberMap(const ClassLayout& fileLayout, const void* classKey, const std::string& className,
                                    const std::vector<std::string>& declared);
  /// Notes a repair, once per kind, class and member.
  void Note(Repair::Kind kind, const std::string& className, const std::string& member, std::string expected = {},
            std::string found = {});
  /// Notes the members of a list or dictionary record that the collection does not have
  /// (`known`) and those of `required` the record lacks.
  void NoteCollectionMembers(const Object* node, const std::string& typeName, std::span<const std::string_view> known,
                             std::span<const std::string_view> required);
  bool IsNoting() const { return repairs_ != nullptr; }

 private:
  struct Deferred {
    const Object* node;
    void* object;
    FillFn fill;
  };
  std::vector<Built> built_;
  PointerPairMap builtIndex_;  // node → 1 + its index in built_
  PointerPairMap copiedByValue_;
  std::size_t repeatedCopies_ = 0;
  std::vector<Deferred> deferred_;
  std::deque<std::vector<int>> memberMaps_;  // a deque: callers hold a map while reading more
  PointerPairMap memberMapIndex_;            // (file layout, class) → 1 + its index in memberMaps_
  Repairs* repairs_ = nullptr;
  std::unordered_set<std::string> noted_;  // kind, class and member of each repair noted
};

// ---- primitives

template <class P>
struct PrimitiveOf {
  static constexpr PrimitiveType kType = PrimitiveType::None;
};
template <>
struct PrimitiveOf<bool> {
  static constexpr PrimitiveType kType = PrimitiveType::Boolean;
};
template <>
struct PrimitiveOf<std::uint8_t> {
  static constexpr PrimitiveType kType = PrimitiveType::Byte;
};
template <>
struct PrimitiveOf<std::int8_t> {
  static constexpr PrimitiveType kType = PrimitiveType::SByte;
};
template <>
struct PrimitiveOf<char16_t> {
  static constexpr PrimitiveType kType = PrimitiveType::Char;
};
template <>
struct PrimitiveOf<std::int16_t> {
  static constexpr PrimitiveType kType = PrimitiveType::Int16;
};
template <>
struct PrimitiveOf<std::uint16_t> {
  static constexpr PrimitiveType kType = PrimitiveType::UInt16;
};
template <>
struct PrimitiveOf<std::int32_t> {
  static constexpr PrimitiveType kType = PrimitiveType::Int32;
};
template <>
struct PrimitiveOf<std::uint32_t> {
  static constexpr PrimitiveType kType = PrimitiveType::UInt32;
};
template <>
struct PrimitiveOf<std::int64_t> {
  static constexpr PrimitiveType kType = PrimitiveType::Int64;
};
template <>
struct PrimitiveOf<std::uint64_t> {
  static constexpr PrimitiveType kType = PrimitiveType::UInt64;
};
template <>
struct PrimitiveOf<float> {
  static constexpr PrimitiveType kType = PrimitiveType::Single;
};
template <>
struct PrimitiveOf<double> {
  static constexpr PrimitiveType kType = PrimitiveType::Double;
};

template <class P>
inline constexpr bool kIsPrimitive = PrimitiveOf<P>::kType != PrimitiveType::None;

// ---- registry of classes and enums

template <class T>
struct MemberBase {
  std::string name;
  virtual ~MemberBase() = default;
  virtual TypeInfo Type() const = 0;
  virtual Value Write(ToGraphContext& ctx, const T& object) const = 0;
  virtual void Emit(Emitter& em, const T& object) const = 0;
  virtual void Read(FromGraphContext& ctx, const Value& value, T& object) const = 0;
  /// Reads the member where the direct reader stands (a layout that fits exactly).
  virtual void Take(DirectReader& r, T& object) const = 0;
  virtual void Zero(T& object) const = 0;
  /// Copies the member of `from` into `to` (see CopyGraph).
  virtual void Copy(GraphCopier& c, const T& from, T& to) const = 0;
  /// True when `value` is of the member's kind (primitive type, string, class record or array
  /// of the element kind), so that reading it is meaningful.
  virtual bool Fits(const Value& value) const = 0;
  /// The member's kind for a repair note ("Int32", "KeyCode[]").
  virtual std::string KindName() const = 0;
};

template <class T>
struct ClassDesc {
  std::string name;
  std::string library;
  bool valueType = false;
  std::vector<std::unique_ptr<MemberBase<T>>> members;
  std::vector<std::string> memberNames;
};

template <class T>
struct ClassRegistry {
  static inline std::unique_ptr<ClassDesc<T>> desc;
};

struct EnumDesc {
  std::string name;
  std::string library;
};
template <class E>
struct EnumRegistry {
  static inline std::unique_ptr<EnumDesc> desc;
};

template <class T>
std::string CppName() {
  return typeid(T).name();
}

}  // namespace detail

/// Wire<T> says how a C++ type travels. The primary template serves registered classes and
/// structs; specialisations below serve primitives, strings, enums, pointers and collections.
/// Every Wire has Name() and Library() (the .NET type), Type() (the member type info),
/// Write, Read (throws detail::SchemaError) and Zero. Reference kinds (usable behind shared_ptr)
/// add NewNode, Fill, CheckNode and FillFrom.
template <class T, class = void>
struct Wire;

namespace detail {
/// The record of a queued object of type X (see Emitter::RecordFn).
template <class X>
void RecordOf(Emitter& em, std::int32_t id, const void* object) {
  Wire<X>::Record(em, id, *static_cast<const X*>(object));
}

using Token = DirectReader::Token;
using TokenKind = DirectReader::Token::Kind;

/// A primitive where the direct reader stands, as a member or an array element holds it.
template <class P>
P TakeRaw(DirectReader& r) {
  if constexpr (std::is_same_v<P, bool>) {
    return r.U8() != 0;
  } else if constexpr (std::is_same_v<P, char16_t>) {
    return r.Utf8Char();
  } else {
    r.Need(sizeof(P));
    P v;
    std::memcpy(&v, r.Data() + r.Tell(), sizeof(P));
    r.Seek(r.Tell() + sizeof(P));
    return v;
  }
}

/// A member of C++ type M where the direct reader stands.
template <class M>
void TakeMember(DirectReader& r, M& out) {
  if constexpr (kIsPrimitive<M>)
    out = TakeRaw<M>(r);
  else
    Wire<M>::Take(r, r.Next(false), out);
}

/// Reads a member held by value from the record `t` refers to, which nothing else may reach.
template <class M>
void TakeByValue(DirectReader& r, const Token& t, M& out) {
  if (t.kind != TokenKind::Ref) FallBack();
  r.Enter();
  r.ClaimByValue(*t.entry);
  Wire<M>::FillAt(r, *t.entry, out);
  r.Leave();
}
}  // namespace detail

template <class T, class>
struct Wire {
  static_assert(std::is_class_v<T>, "no wire kind for this member type");

  static const detail::ClassDesc<T>& Desc() {
    if (!detail::ClassRegistry<T>::desc) detail::Throw("class not registered with the schema: " + detail::CppName<T>());
    return *detail::ClassRegistry<T>::desc;
  }
  static std::string Name() { return Desc().name; }
  static std::string Library() { return Desc().library; }
  static TypeInfo Type() { return detail::RefTypeInfo(Desc().name, Desc().library); }

  static const detail::StaticLayout& Layout() {
    static const detail::StaticLayout& layout = *new detail::StaticLayout([] {
      const auto& d = Desc();
      ClassLayout made;
      made.name = d.name;
      made.library = d.library;
      made.memberNames = d.memberNames;
      for (const auto& m : d.members) made.memberTypes.push_back(m->Type());
      return made;
    }());
    return layout;
  }
  static Object* NewNode(detail::ToGraphContext& ctx, const T&) {
    return ctx.graph.NewClass(Layout().layout, Desc().valueType);
  }
  static void Fill(detail::ToGraphContext& ctx, Object* node, const T& object) {
    const auto& d = Desc();
    for (std::size_t i = 0; i < d.members.size(); ++i) node->members[i] = d.members[i]->Write(ctx, object);
  }
  static Value Write(detail::ToGraphContext& ctx, const T& object) {
    // A reference class held by value is an object of its own, never null and never shared.
    Object* node = NewNode(ctx, object);
    Fill(ctx, node, object);
    return Value::Ref(node);
  }
  static void Record(detail::Emitter& em, std::int32_t id, const T& object) {
    const auto& d = Desc();
    em.Metadata(Layout(), id);
    for (const auto& m : d.members) m->Emit(em, object);
  }
  static void Emit(detail::Emitter& em, const T& object) {
    if (Desc().valueType)
      Record(em, em.InlineId(), object);
    else
      em.Fresh(&object, &detail::RecordOf<T>);
  }

  static void CheckNode(const Object* node) {
    if (node->kind != ObjectKind::Class || node->TypeName() != Desc().name)
      detail::Throw("expected " + Desc().name + ", found " + detail::Describe(Value::Ref(const_cast<Object*>(node))));
  }
  static void FillFrom(detail::FromGraphContext& ctx, const Object* node, T& object) {
    const auto& d = Desc();
    Zero(object);
    const auto& map = ctx.MemberMap(*node->layout, &d, d.name, d.memberNames);
    for (std::size_t i = 0; i < d.members.size(); ++i) {
      if (map[i] < 0) continue;
      const Value& value = node->members[static_cast<std::size_t>(map[i])];
      if (!d.members[i]->Fits(value)) {
        ctx.Note(Repair::Kind::WrongKind, d.name, d.memberNames[i], d.members[i]->KindName(), detail::Describe(value));
        continue;
      }
      try {
        d.members[i]->Read(ctx, value, object);
      } catch (detail::SchemaError& e) {
        if (e.message.rfind("in ", 0) != 0) e.message = "in " + d.name + "." + d.memberNames[i] + ": " + e.message;
        throw;
      }
    }
  }
  static void Read(detail::FromGraphContext& ctx, const Value& value, T& object) {
    if (value.IsNull()) {
      Zero(object);
      return;
    }
    const Object* node = value.AsObject();
    if (!node) detail::Throw("expected " + Desc().name + ", found " + detail::Describe(value));
    CheckNode(node);
    if (!Desc().valueType) ctx.ChargeByValue(node, node->members.size());
    FillFrom(ctx, node, object);
  }
  static void Zero(T& object) {
    for (const auto& m : Desc().members) m->Zero(object);
  }
  static void Copy(GraphCopier& c, const T& from, T& to) {
    for (const auto& m : Desc().members) m->Copy(c, from, to);
  }

  // The record's layout is the declared one, so every declared member is read over: nothing to
  // zero first.
  static void TakeMembers(detail::DirectReader& r, T& object) {
    for (const auto& m : Desc().members) m->Take(r, object);
  }
  static void ExpectRecord(detail::DirectReader& r, const detail::IndexEntry& e) { r.ExpectClass(e, Layout()); }
  static void FillAt(detail::DirectReader& r, detail::IndexEntry& e, T& object) {
    r.ExpectClass(e, Layout());
    const std::size_t back = r.Tell();
    r.Seek(e.body);
    TakeMembers(r, object);
    r.Seek(back);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, T& object) {
    if (t.kind == detail::TokenKind::Null) {
      Zero(object);
    } else if (!Desc().valueType) {
      detail::TakeByValue(r, t, object);
    } else {
      // A value type stands inline, the cursor at its first member.
      if (t.kind != detail::TokenKind::Class) detail::FallBack();
      r.ExpectClass(*t.entry, Layout());
      r.Enter();
      TakeMembers(r, object);
      r.Leave();
    }
  }
};

template <class P>
struct Wire<P, std::enable_if_t<detail::kIsPrimitive<P>>> {
  static constexpr PrimitiveType kType = detail::PrimitiveOf<P>::kType;
  static std::string Name() { return "System." + std::string(PrimitiveName(kType)); }
  static std::string Library() { return {}; }
  static TypeInfo Type() { return TypeInfo::Primitive(kType); }
  static Value Write(detail::ToGraphContext&, const P& v) {
    if constexpr (std::is_same_v<P, float>)
      return Value::Single(v);
    else if constexpr (std::is_same_v<P, double>)
      return Value::Double(v);
    else if constexpr (std::is_same_v<P, std::uint64_t>)
      return Value::UInt64(v);
    else
      return Value::Integral(kType, static_cast<std::int64_t>(v));
  }
  static void Emit(detail::Emitter& em, const P& v) { em.Raw(v); }
  static void Read(detail::FromGraphContext&, const Value& v, P& out) {
    if (!v.IsPrimitive() || v.Primitive() != kType)
      detail::Throw("expected " + std::string(PrimitiveName(kType)) + ", found " + detail::Describe(v));
    if constexpr (std::is_same_v<P, float>)
      out = v.AsSingle();
    else if constexpr (std::is_same_v<P, double>)
      out = v.AsDouble();
    else if constexpr (std::is_same_v<P, bool>)
      out = v.AsBool();
    else if constexpr (std::is_same_v<P, std::uint64_t>)
      out = v.AsUInt64();
    else
      out = static_cast<P>(v.AsInt64());
  }
  static void Zero(P& v) { v = P{}; }
  static void Copy(GraphCopier&, const P& from, P& to) { to = from; }
};

template <>
struct Wire<std::string> {
  static std::string Name() { return "System.String"; }
  static std::string Library() { return {}; }
  static TypeInfo Type() { return TypeInfo::String(); }
  static Value Write(detail::ToGraphContext& ctx, const std::string& s) { return ctx.graph.NewString(s); }
  static void Emit(detail::Emitter& em, const std::string& s) { em.String(s); }
  static void Read(detail::FromGraphContext&, const Value& v, std::string& out) {
    if (v.IsNull())
      out.clear();
    else if (v.IsString())
      out = v.AsString();
    else
      detail::Throw("expected String, found " + detail::Describe(v));
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, std::string& out) {
    if (t.kind == detail::TokenKind::Null)
      out.clear();
    else
      r.StringOf(t, out);
  }
  static void Zero(std::string& s) { s.clear(); }
  static void Copy(GraphCopier&, const std::string& from, std::string& to) { to = from; }
};

template <>
struct Wire<std::optional<std::string>> {
  static std::string Name() { return "System.String"; }
  static std::string Library() { return {}; }
  static TypeInfo Type() { return TypeInfo::String(); }
  static Value Write(detail::ToGraphContext& ctx, const std::optional<std::string>& s) {
    return s ? ctx.graph.NewString(*s) : Value();
  }
  static void Emit(detail::Emitter& em, const std::optional<std::string>& s) {
    if (s)
      em.String(*s);
    else
      em.Null();
  }
  static void Read(detail::FromGraphContext&, const Value& v, std::optional<std::string>& out) {
    if (v.IsNull())
      out.reset();
    else if (v.IsString())
      out = v.AsString();
    else
      detail::Throw("expected String, found " + detail::Describe(v));
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, std::optional<std::string>& out) {
    if (t.kind == detail::TokenKind::Null) {
      out.reset();
      return;
    }
    out.emplace();
    r.StringOf(t, *out);
  }
  static void Zero(std::optional<std::string>& s) { s.reset(); }
  static void Copy(GraphCopier&, const std::optional<std::string>& from, std::optional<std::string>& to) { to = from; }
};

template <class E>
struct Wire<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Under = std::underlying_type_t<E>;
  static const detail::EnumDesc& Desc() {
    if (!detail::EnumRegistry<E>::desc) detail::Throw("enum not registered with the schema: " + detail::CppName<E>());
    return *detail::EnumRegistry<E>::desc;
  }
  static std::string Name() { return Desc().name; }
  static std::string Library() { return Desc().library; }
  static TypeInfo Type() { return detail::RefTypeInfo(Desc().name, Desc().library); }
  static const detail::StaticLayout& Layout() {
    static const detail::StaticLayout& layout = *new detail::StaticLayout([] {
      ClassLayout made;
      made.name = Desc().name;
      made.library = Desc().library;
      made.memberNames = {"value__"};
      made.memberTypes = {TypeInfo::Primitive(detail::PrimitiveOf<Under>::kType)};
      return made;
    }());
    return layout;
  }
  static Value Write(detail::ToGraphContext& ctx, const E& v) {
    Object* node = ctx.graph.NewClass(Layout().layout, true);
    node->members[0] = Wire<Under>::Write(ctx, static_cast<Under>(v));
    return Value::Ref(node);
  }
  static void Emit(detail::Emitter& em, const E& v) {
    em.Metadata(Layout(), em.InlineId());
    em.Raw(static_cast<Under>(v));
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, E& out) {
    if (v.IsNull()) {
      out = E{};
      return;
    }
    const Value* inner = &v;
    if (const Object* node = v.AsObject()) {
      if (node->kind != ObjectKind::Class || node->TypeName() != Desc().name)
        detail::Throw("expected " + Desc().name + ", found " + detail::Describe(v));
      inner = node->Member("value__");
      if (!inner) detail::Throw("enum " + Desc().name + " without value__");
    }
    if (!inner->IsPrimitive() || inner->Primitive() == PrimitiveType::Single ||
        inner->Primitive() == PrimitiveType::Double || inner->Primitive() == PrimitiveType::Decimal)
      detail::Throw("expected " + Desc().name + ", found " + detail::Describe(*inner));
    out = static_cast<E>(static_cast<Under>(inner->AsInt64()));
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, E& out) {
    if (t.kind == detail::TokenKind::Null) {
      out = E{};
      return;
    }
    if (t.kind != detail::TokenKind::Class) detail::FallBack();
    r.ExpectClass(*t.entry, Layout());
    out = static_cast<E>(detail::TakeRaw<Under>(r));
  }
  static void Zero(E& v) { v = E{}; }
  static void Copy(GraphCopier&, const E& from, E& to) { to = from; }
};

namespace detail {

template <class X>
struct IsSharedPointer : std::false_type {};
template <class X>
struct IsSharedPointer<std::shared_ptr<X>> : std::true_type {};
template <class X>
struct IsWeakPointer : std::false_type {};
template <class X>
struct IsWeakPointer<std::weak_ptr<X>> : std::true_type {};
template <class X>
struct IsMeshRef : std::false_type {};
template <class X>
struct IsMeshRef<MeshRef<X>> : std::true_type {};
template <class X>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};

template <class T>
struct ArrayOps {
  static TypeInfo ElementType() {
    if constexpr (kIsPrimitive<T>)
      return TypeInfo::Primitive(PrimitiveOf<T>::kType);
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
      return TypeInfo::String();
    else
      return Wire<T>::Type();
  }
  /// The member type of a T[].
  static TypeInfo ArrayMemberType() {
    if constexpr (kIsPrimitive<T>)
      return TypeInfo::PrimitiveArray(PrimitiveOf<T>::kType);
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
      return TypeInfo::StringArray();
    else
      return RefTypeInfo(Wire<T>::Name() + "[]", Wire<T>::Library());
  }
  /// ElementType(), made once.
  static const TypeInfo& Element() {
    static const TypeInfo& type = *new TypeInfo(ElementType());
    return type;
  }
  static bool IsNull(const T& v) {
    if constexpr (IsSharedPointer<T>::value)
      return v == nullptr;
    else if constexpr (IsWeakPointer<T>::value)
      return v.lock() == nullptr;
    else if constexpr (IsMeshRef<T>::value)
      return v.get() == nullptr;
    else if constexpr (IsOptional<T>::value)
      return !v.has_value();
    else
      return false;
  }
  static void EmitElements(Emitter& em, const std::vector<T>& items) {
    if constexpr (kIsPrimitive<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) {
      if (!items.empty()) em.Put(items.data(), items.size() * sizeof(T));
    } else if constexpr (kIsPrimitive<T>) {
      for (const T v : items) em.Raw(v);
    } else {
      const std::size_t n = items.size();
      for (std::size_t i = 0; i < n;) {
        if (IsNull(items[i])) {
          std::size_t run = 1;
          while (i + run < n && IsNull(items[i + run])) ++run;
          em.NullRun(run);
          i += run;
          continue;
        }
        Wire<T>::Emit(em, items[i]);
        ++i;
      }
    }
  }
  static void WriteElements(ToGraphContext& ctx, Object* node, const std::vector<T>& items) {
    if constexpr (kIsPrimitive<T> && !std::is_same_v<T, bool>) {
      if (!items.empty()) std::memcpy(node->raw.data(), items.data(), items.size() * sizeof(T));
    } else if constexpr (std::is_same_v<T, bool>) {
      for (std::size_t i = 0; i < items.size(); ++i) node->raw[i] = items[i] ? 1 : 0;
    } else {
      for (std::size_t i = 0; i < items.size(); ++i) node->elements[i] = Wire<T>::Write(ctx, items[i]);
    }
  }
  static Object* NewArray(ToGraphContext& ctx, const std::vector<T>& items) {
    Object* node = ctx.graph.NewArray(ElementType(), items.size());
    const BinaryType et = node->elementType.binaryType;
    if (et == BinaryType::PrimitiveArray || et == BinaryType::StringArray) node->arrayType = BinaryArrayType::Jagged;
    WriteElements(ctx, node, items);
    return node;
  }
  static void CheckElements(const Object* node) {
    if (node->kind != ObjectKind::Array)
      Throw("expected an array, found " + Describe(Value::Ref(const_cast<Object*>(node))));
    if constexpr (kIsPrimitive<T>) {
      if (!node->HasRawElements() || node->elementType.primitive != PrimitiveOf<T>::kType)
        Throw("expected an array of " + std::string(PrimitiveName(PrimitiveOf<T>::kType)) + ", found " +
              Describe(Value::Ref(const_cast<Object*>(node))));
    } else {
      if (node->HasRawElements())
        Throw("expected an array of " + Wire<T>::Name() + ", found " + Describe(Value::Ref(const_cast<Object*>(node))));
    }
  }
  /// Reads the first `count` elements (count <= node->Length(), checked by the caller).
  static void ReadElements(FromGraphContext& ctx, const Object* node, std::size_t count, std::vector<T>& out) {
    CheckElements(node);
    out.clear();
    out.resize(count);
    if constexpr (kIsPrimitive<T> && !std::is_same_v<T, bool>) {
      if (count) std::memcpy(out.data(), node->raw.data(), count * sizeof(T));
    } else if constexpr (std::is_same_v<T, bool>) {
      for (std::size_t i = 0; i < count; ++i) out[i] = node->raw[i] != 0;
    } else {
      for (std::size_t i = 0; i < count; ++i) Wire<T>::Read(ctx, node->elements[i], out[i]);
    }
  }
  /// Reads the first `count` of the `total` elements where the direct reader stands.
  static void TakeElements(DirectReader& r, std::size_t total, std::size_t count, std::vector<T>& out) {
    out.clear();
    out.resize(count);
    if constexpr (kIsPrimitive<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) {
      if (count == 0) return;
      r.Need(count * sizeof(T));
      std::memcpy(out.data(), r.Data() + r.Tell(), count * sizeof(T));
      r.Seek(r.Tell() + count * sizeof(T));
    } else if constexpr (kIsPrimitive<T>) {
      for (std::size_t i = 0; i < count; ++i) out[i] = TakeRaw<T>(r);
    } else {
      const Token null;
      for (std::size_t i = 0; i < count;) {
        const Token t = r.Next(true);
        if (t.kind != TokenKind::NullRun) {
          Wire<T>::Take(r, t, out[i++]);
          continue;
        }
        if (t.run > total - i) FallBack();
        const std::size_t end = std::min<std::size_t>(count, i + t.run);
        for (; i < end; ++i) Wire<T>::Take(r, null, out[i]);
      }
    }
  }
};

/// Values with nothing in them that refers to an object: copied by assignment.
template <class T>
inline constexpr bool kCopiesPlainly = kIsPrimitive<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                                       std::is_same_v<T, std::optional<std::string>>;

template <class T>
void CopyElements(GraphCopier& c, const std::vector<T>& from, std::vector<T>& to) {
  if constexpr (kCopiesPlainly<T>) {
    to = from;
  } else {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) Wire<T>::Copy(c, from[i], to[i]);
  }
}

/// The copy of the object `from` met as an X (null for null): made, or taken from the copier's
/// kept objects, the first time it is met and filled later, breadth first.
template <class X>
std::shared_ptr<X> CopyShared(GraphCopier& c, const X* from) {
  if (!from) return nullptr;
  const void* tag = &kTypeTag<X>;
  if (const std::shared_ptr<void>* done = c.Find(from, tag)) return std::static_pointer_cast<X>(*done);
  std::shared_ptr<void> to = c.Reuse(tag);
  if (!to) {
    to = std::make_shared<X>();
    c.Keep(tag, to);
  }
  const std::shared_ptr<void>& copy = c.Add(from, tag, std::move(to), [](GraphCopier& g, const void* f, void* t) {
    Wire<X>::Copy(g, *static_cast<const X*>(f), *static_cast<X*>(t));
  });
  return std::static_pointer_cast<X>(copy);
}

/// A referenced object of type X, built the first time it is met and filled later, in the
/// order FromGraph fills (see ReadShared).
template <class X>
std::shared_ptr<X> TakeShared(DirectReader& r, const Token& t) {
  if (t.kind == TokenKind::Null) return nullptr;
  if (t.kind != TokenKind::Ref) FallBack();
  IndexEntry& e = *t.entry;
  if (auto* built = r.FindBuilt(e)) {
    if (built->tag != &kTypeTag<X>) FallBack();
    return std::static_pointer_cast<X>(built->object);
  }
  Wire<X>::ExpectRecord(r, e);
  auto object = std::make_shared<X>();  // its fill reads over every declared member
  r.AddBuilt(e, object, &kTypeTag<X>, [](void* p) { Wire<X>::Zero(*static_cast<X*>(p)); });
  r.Defer(e, object.get(), [](DirectReader& d, IndexEntry& n, void* p) { Wire<X>::FillAt(d, n, *static_cast<X*>(p)); });
  return object;
}

template <class X>
std::shared_ptr<X> ReadShared(FromGraphContext& ctx, const Value& v) {
  if (v.IsNull()) return nullptr;
  const Object* node = v.AsObject();
  if (!node) Throw("expected " + Wire<X>::Name() + ", found " + Describe(v));
  if (auto* built = ctx.FindBuilt(node)) {
    if (built->type != std::type_index(typeid(X)))
      Throw("one object of type " + node->TypeName() + " is read as two different C++ types");
    return std::static_pointer_cast<X>(built->object);
  }
  Wire<X>::CheckNode(node);
  auto object = std::make_shared<X>();
  Wire<X>::Zero(*object);
  ctx.AddBuilt(node, object, typeid(X), [](void* p) { Wire<X>::Zero(*static_cast<X*>(p)); });
  ctx.Defer(node, object.get(),
            [](FromGraphContext& c, const Object* n, void* p) { Wire<X>::FillFrom(c, n, *static_cast<X*>(p)); });
  return object;
}

template <class X>
Value WriteShared(ToGraphContext& ctx, const X* object) {
  if (!object) return {};
  if (Object* node = ctx.FindShared(object, typeid(X))) return Value::Ref(node);
  Object* node = Wire<X>::NewNode(ctx, *object);
  node->valueType = false;
  ctx.AddShared(object, typeid(X), node);
  ctx.Defer([&ctx, node, object] { Wire<X>::Fill(ctx, node, *object); });
  return Value::Ref(node);
}

}  // namespace detail

template <class X>
struct Wire<std::shared_ptr<X>> {
  static std::string Name() { return Wire<X>::Name(); }
  static std::string Library() { return Wire<X>::Library(); }
  static TypeInfo Type() { return Wire<X>::Type(); }
  static Value Write(detail::ToGraphContext& ctx, const std::shared_ptr<X>& p) {
    return detail::WriteShared<X>(ctx, p.get());
  }
  static void Emit(detail::Emitter& em, const std::shared_ptr<X>& p) {
    em.Shared(p.get(), &detail::kTypeTag<X>, &detail::RecordOf<X>);
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, std::shared_ptr<X>& out) {
    out = detail::ReadShared<X>(ctx, v);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, std::shared_ptr<X>& out) {
    out = detail::TakeShared<X>(r, t);
  }
  static void Zero(std::shared_ptr<X>& p) { p.reset(); }
  static void Copy(GraphCopier& c, const std::shared_ptr<X>& from, std::shared_ptr<X>& to) {
    to = detail::CopyShared<X>(c, from.get());
  }
};

template <class X>
struct Wire<std::weak_ptr<X>> {
  static std::string Name() { return Wire<X>::Name(); }
  static std::string Library() { return Wire<X>::Library(); }
  static TypeInfo Type() { return Wire<X>::Type(); }
  static Value Write(detail::ToGraphContext& ctx, const std::weak_ptr<X>& p) {
    std::shared_ptr<X> locked = p.lock();
    return detail::WriteShared<X>(ctx, locked.get());
  }
  static void Emit(detail::Emitter& em, const std::weak_ptr<X>& p) {
    // The object stays alive while it is written: whoever owns it is part of the graph.
    em.Shared(p.lock().get(), &detail::kTypeTag<X>, &detail::RecordOf<X>);
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, std::weak_ptr<X>& out) {
    out = detail::ReadShared<X>(ctx, v);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, std::weak_ptr<X>& out) {
    out = detail::TakeShared<X>(r, t);
  }
  static void Zero(std::weak_ptr<X>& p) { p.reset(); }
  // The copy of the target is kept alive by the copier, as the target is by its owner.
  static void Copy(GraphCopier& c, const std::weak_ptr<X>& from, std::weak_ptr<X>& to) {
    to = detail::CopyShared<X>(c, from.lock().get());
  }
};

template <class T>
struct Wire<std::vector<T>> {
  using Ops = detail::ArrayOps<T>;
  static std::string Name() {
    if constexpr (detail::kIsPrimitive<T>)
      return Wire<T>::Name() + "[]";
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
      return "System.String[]";
    else
      return Wire<T>::Name() + "[]";
  }
  static std::string Library() {
    if constexpr (std::is_same_v<T, std::optional<std::string>>)
      return {};
    else
      return Wire<T>::Library();
  }
  static TypeInfo Type() { return Ops::ArrayMemberType(); }
  static Object* NewNode(detail::ToGraphContext& ctx, const std::vector<T>& items) {
    Object* node = ctx.graph.NewArray(Ops::ElementType(), items.size());
    const BinaryType et = node->elementType.binaryType;
    if (et == BinaryType::PrimitiveArray || et == BinaryType::StringArray) node->arrayType = BinaryArrayType::Jagged;
    return node;
  }
  static void Fill(detail::ToGraphContext& ctx, Object* node, const std::vector<T>& items) {
    Ops::WriteElements(ctx, node, items);
  }
  static Value Write(detail::ToGraphContext& ctx, const std::vector<T>& items) {
    Object* node = NewNode(ctx, items);
    Fill(ctx, node, items);
    return Value::Ref(node);
  }
  static void Record(detail::Emitter& em, std::int32_t id, const std::vector<T>& items) {
    const TypeInfo& element = Ops::Element();
    const bool jagged =
        element.binaryType == BinaryType::PrimitiveArray || element.binaryType == BinaryType::StringArray;
    em.ArrayHeader(id, element, items.size(), jagged ? BinaryArrayType::Jagged : BinaryArrayType::Single);
    Ops::EmitElements(em, items);
  }
  static void Emit(detail::Emitter& em, const std::vector<T>& items) {
    em.Fresh(&items, &detail::RecordOf<std::vector<T>>);
  }
  static void CheckNode(const Object* node) {
    Ops::CheckElements(node);
    if (node->lengths.size() != 1)
      detail::Throw("expected a one-dimensional array, found " +
                    detail::Describe(Value::Ref(const_cast<Object*>(node))));
  }
  static void FillFrom(detail::FromGraphContext& ctx, const Object* node, std::vector<T>& out) {
    Ops::ReadElements(ctx, node, node->Length(), out);
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, std::vector<T>& out) {
    if (v.IsNull()) {
      out.clear();
      return;
    }
    const Object* node = v.AsObject();
    if (!node) detail::Throw("expected an array, found " + detail::Describe(v));
    CheckNode(node);
    ctx.ChargeByValue(node, node->Length());
    FillFrom(ctx, node, out);
  }
  static void ExpectRecord(detail::DirectReader&, const detail::IndexEntry& e) {
    if (e.kind != detail::RecordKind::Array) detail::FallBack();
  }
  static void FillAt(detail::DirectReader& r, detail::IndexEntry& e, std::vector<T>& out) {
    const std::size_t back = r.Tell();
    std::int32_t dims[1];
    const std::size_t n = r.ExpectArray(e, Ops::Element(), 1, dims);
    Ops::TakeElements(r, n, n, out);
    r.Seek(back);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, std::vector<T>& out) {
    if (t.kind == detail::TokenKind::Null)
      out.clear();
    else
      detail::TakeByValue(r, t, out);
  }
  static void Zero(std::vector<T>& v) { v.clear(); }
  static void Copy(GraphCopier& c, const std::vector<T>& from, std::vector<T>& to) {
    detail::CopyElements(c, from, to);
  }
};

template <class T>
struct Wire<std::optional<std::vector<T>>> {
  using Vec = std::vector<T>;
  static std::string Name() { return Wire<Vec>::Name(); }
  static std::string Library() { return Wire<Vec>::Library(); }
  static TypeInfo Type() { return Wire<Vec>::Type(); }
  static Value Write(detail::ToGraphContext& ctx, const std::optional<Vec>& items) {
    return items ? Wire<Vec>::Write(ctx, *items) : Value();
  }
  static void Emit(detail::Emitter& em, const std::optional<Vec>& items) {
    if (items)
      Wire<Vec>::Emit(em, *items);
    else
      em.Null();
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, std::optional<Vec>& out) {
    if (v.IsNull()) {
      out.reset();
      return;
    }
    out.emplace();
    Wire<Vec>::Read(ctx, v, *out);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, std::optional<Vec>& out) {
    if (t.kind == detail::TokenKind::Null) {
      out.reset();
      return;
    }
    out.emplace();
    Wire<Vec>::Take(r, t, *out);
  }
  static void Zero(std::optional<Vec>& v) { v.reset(); }
  static void Copy(GraphCopier& c, const std::optional<Vec>& from, std::optional<Vec>& to) {
    if (!from) {
      to.reset();
      return;
    }
    if (!to) to.emplace();
    detail::CopyElements(c, *from, *to);
  }
};

/// A read-only object (a table row a skill keeps) travels as its class; reading gives the
/// holder a fresh copy of its own.
template <class X>
struct Wire<std::shared_ptr<const X>> {
  static std::string Name() { return Wire<X>::Name(); }
  static std::string Library() { return Wire<X>::Library(); }
  static TypeInfo Type() { return Wire<X>::Type(); }
  static Value Write(detail::ToGraphContext& ctx, const std::shared_ptr<const X>& p) {
    return detail::WriteShared<X>(ctx, p.get());
  }
  static void Emit(detail::Emitter& em, const std::shared_ptr<const X>& p) {
    em.Shared(p.get(), &detail::kTypeTag<X>, &detail::RecordOf<X>);
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, std::shared_ptr<const X>& out) {
    out = detail::ReadShared<X>(ctx, v);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, std::shared_ptr<const X>& out) {
    out = detail::TakeShared<X>(r, t);
  }
  static void Zero(std::shared_ptr<const X>& p) { p.reset(); }
  static void Copy(GraphCopier& c, const std::shared_ptr<const X>& from, std::shared_ptr<const X>& to) {
    to = detail::CopyShared<X>(c, from.get());
  }
};

template <class X>
struct Wire<MeshRef<X>> {
  static std::string Name() { return Wire<X>::Name(); }
  static std::string Library() { return Wire<X>::Library(); }
  static TypeInfo Type() { return Wire<X>::Type(); }
  static Value Write(detail::ToGraphContext& ctx, const MeshRef<X>& p) {
    std::shared_ptr<X> locked = p.get();
    return detail::WriteShared<X>(ctx, locked.get());
  }
  static void Emit(detail::Emitter& em, const MeshRef<X>& p) {
    em.Shared(p.get().get(), &detail::kTypeTag<X>, &detail::RecordOf<X>);
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, MeshRef<X>& out) {
    // The first reference to reach an object owns it; later ones only point at it. Each object
    // then has at most one owning reference, so the owners form a tree and never a cycle.
    const Object* node = v.AsObject();
    const bool first = node && !ctx.FindBuilt(node);
    out.Set(detail::ReadShared<X>(ctx, v), first);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, MeshRef<X>& out) {
    const bool first = t.kind == detail::TokenKind::Ref && t.entry->state == 0;
    out.Set(detail::TakeShared<X>(r, t), first);
  }
  static void Zero(MeshRef<X>& p) { p.reset(); }
  // Copies only point at each other: the copier keeps them all alive.
  static void Copy(GraphCopier& c, const MeshRef<X>& from, MeshRef<X>& to) {
    to.Set(detail::CopyShared<X>(c, from.get().get()), false);
  }
};

template <class T>
struct Wire<Array2D<T>> {
  static std::string Name() { return Wire<T>::Name() + "[,]"; }
  static std::string Library() { return Wire<T>::Library(); }
  static TypeInfo Type() { return detail::RefTypeInfo(Name(), Library()); }
  static void Check(const Array2D<T>& a) {
    if (a.rows < 0 || a.cols < 0 || a.cells.size() != static_cast<std::size_t>(a.rows) * a.cols)
      detail::Throw("Array2D cells do not match rows * cols");
  }
  static Object* NewNode(detail::ToGraphContext& ctx, const Array2D<T>& a) {
    Check(a);
    return ctx.graph.NewBinaryArray(BinaryArrayType::Rectangular, {a.rows, a.cols}, detail::ArrayOps<T>::ElementType());
  }
  static void Fill(detail::ToGraphContext& ctx, Object* node, const Array2D<T>& a) {
    detail::ArrayOps<T>::WriteElements(ctx, node, a.cells);
  }
  static Value Write(detail::ToGraphContext& ctx, const Array2D<T>& a) {
    Object* node = NewNode(ctx, a);
    Fill(ctx, node, a);
    return Value::Ref(node);
  }
  static void Record(detail::Emitter& em, std::int32_t id, const Array2D<T>& a) {
    Check(a);
    em.RectangularHeader(id, detail::ArrayOps<T>::Element(), a.rows, a.cols);
    detail::ArrayOps<T>::EmitElements(em, a.cells);
  }
  static void Emit(detail::Emitter& em, const Array2D<T>& a) {
    Check(a);
    em.Fresh(&a, &detail::RecordOf<Array2D<T>>);
  }
  static void CheckNode(const Object* node) {
    detail::ArrayOps<T>::CheckElements(node);
    if (node->lengths.size() != 2)
      detail::Throw("expected a rank-2 array, found " + detail::Describe(Value::Ref(const_cast<Object*>(node))));
  }
  static void FillFrom(detail::FromGraphContext& ctx, const Object* node, Array2D<T>& out) {
    out.rows = node->lengths[0];
    out.cols = node->lengths[1];
    detail::ArrayOps<T>::ReadElements(ctx, node, node->Length(), out.cells);
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, Array2D<T>& out) {
    if (v.IsNull()) {
      Zero(out);
      return;
    }
    const Object* node = v.AsObject();
    if (!node) detail::Throw("expected a rank-2 array, found " + detail::Describe(v));
    CheckNode(node);
    ctx.ChargeByValue(node, node->Length());
    FillFrom(ctx, node, out);
  }
  static void ExpectRecord(detail::DirectReader&, const detail::IndexEntry& e) {
    if (e.kind != detail::RecordKind::Array) detail::FallBack();
  }
  static void FillAt(detail::DirectReader& r, detail::IndexEntry& e, Array2D<T>& out) {
    const std::size_t back = r.Tell();
    std::int32_t dims[2];
    const std::size_t n = r.ExpectArray(e, detail::ArrayOps<T>::Element(), 2, dims);
    out.rows = dims[0];
    out.cols = dims[1];
    detail::ArrayOps<T>::TakeElements(r, n, n, out.cells);
    r.Seek(back);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, Array2D<T>& out) {
    if (t.kind == detail::TokenKind::Null)
      Zero(out);
    else
      detail::TakeByValue(r, t, out);
  }
  static void Zero(Array2D<T>& a) { a = Array2D<T>(); }
  static void Copy(GraphCopier& c, const Array2D<T>& from, Array2D<T>& to) {
    to.rows = from.rows;
    to.cols = from.cols;
    detail::CopyElements(c, from.cells, to.cells);
  }
};

template <class T>
struct Wire<List<T>> {
  using Ops = detail::ArrayOps<T>;
  static std::string Name() {
    return "System.Collections.Generic.List`1[[" + detail::Qualified(Wire<T>::Name(), Wire<T>::Library()) + "]]";
  }
  static std::string Library() { return {}; }
  static TypeInfo Type() { return TypeInfo::SystemClass(Name()); }
  static const detail::StaticLayout& Layout() {
    static const detail::StaticLayout& layout = *new detail::StaticLayout([] {
      ClassLayout made;
      made.name = Name();
      made.memberNames = {"_items", "_size", "_version"};
      made.memberTypes = {Ops::ArrayMemberType(), TypeInfo::Primitive(PrimitiveType::Int32),
                          TypeInfo::Primitive(PrimitiveType::Int32)};
      return made;
    }());
    return layout;
  }
  static Object* NewNode(detail::ToGraphContext& ctx, const List<T>&) { return ctx.graph.NewClass(Layout().layout); }
  static void Fill(detail::ToGraphContext& ctx, Object* node, const List<T>& list) {
    Object* items = ctx.graph.NewArray(Ops::ElementType(), list.size());
    Ops::WriteElements(ctx, items, list);
    node->members[0] = Value::Ref(items);
    node->members[1] = Value::Int32(static_cast<std::int32_t>(list.size()));
    node->members[2] = Value::Int32(static_cast<std::int32_t>(list.size()));
  }
  static Value Write(detail::ToGraphContext& ctx, const List<T>& list) {
    Object* node = NewNode(ctx, list);
    Fill(ctx, node, list);
    return Value::Ref(node);
  }
  static void Items(detail::Emitter& em, std::int32_t id, const void* list) {
    const auto& items = *static_cast<const List<T>*>(list);
    em.ArrayHeader(id, Ops::Element(), items.size(), BinaryArrayType::Single);
    Ops::EmitElements(em, items);
  }
  static void Record(detail::Emitter& em, std::int32_t id, const List<T>& list) {
    em.Metadata(Layout(), id);
    em.Fresh(&list, &Items);
    const auto size = static_cast<std::int32_t>(list.size());
    em.Raw(size);
    em.Raw(size);
  }
  static void Emit(detail::Emitter& em, const List<T>& list) { em.Fresh(&list, &detail::RecordOf<List<T>>); }
  static void CheckNode(const Object* node) {
    // Our own files and .NET's name the type exactly as we do; others may differ in assemblies.
    static const std::string full = Name();
    static const std::string bare = detail::WithoutAssemblies(full);
    if (node->kind != ObjectKind::Class ||
        (node->TypeName() != full && detail::WithoutAssemblies(node->TypeName()) != bare))
      detail::Throw("expected " + Name() + ", found " + detail::Describe(Value::Ref(const_cast<Object*>(node))));
  }
  static void FillFrom(detail::FromGraphContext& ctx, const Object* node, List<T>& out) {
    out.clear();
    if (ctx.IsNoting()) {
      static constexpr std::string_view kMembers[] = {"_items", "_size", "_version"};
      ctx.NoteCollectionMembers(node, Name(), kMembers, kMembers);
    }
    const Value* items = node->Member("_items");
    const Value* size = node->Member("_size");
    if (!size || size->Primitive() != PrimitiveType::Int32) detail::Throw("list without an Int32 _size");
    const std::int64_t n = size->AsInt64();
    const Object* array = items ? items->AsObject() : nullptr;
    if (n < 0 || (!array && n != 0) || (array && static_cast<std::uint64_t>(n) > array->Length()))
      detail::Throw("list _size " + std::to_string(n) + " outside its _items");
    if (array) Ops::ReadElements(ctx, array, static_cast<std::size_t>(n), out);
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, List<T>& out) {
    if (v.IsNull()) {
      out.clear();
      return;
    }
    const Object* node = v.AsObject();
    if (!node) detail::Throw("expected a List, found " + detail::Describe(v));
    CheckNode(node);
    const Value* items = node->Member("_items");
    const Object* array = items ? items->AsObject() : nullptr;
    ctx.ChargeByValue(node, array ? array->Length() : 0);
    FillFrom(ctx, node, out);
  }
  static void ExpectRecord(detail::DirectReader& r, const detail::IndexEntry& e) { r.ExpectClass(e, Layout()); }
  static void FillAt(detail::DirectReader& r, detail::IndexEntry& e, List<T>& out) {
    r.ExpectClass(e, Layout());
    const std::size_t back = r.Tell();
    r.Seek(e.body);
    out.clear();
    const detail::Token items = r.Next(false);
    const auto size = detail::TakeRaw<std::int32_t>(r);
    detail::TakeRaw<std::int32_t>(r);  // _version
    if (size < 0) detail::FallBack();
    if (items.kind == detail::TokenKind::Ref) {
      // Not claimed: .NET gives every empty list of a type one shared empty array, and the
      // generic read copies a shared _items as often as lists hold it.
      std::int32_t dims[1];
      const std::size_t total = r.ExpectArray(*items.entry, Ops::Element(), 1, dims);
      if (static_cast<std::size_t>(size) > total) detail::FallBack();
      Ops::TakeElements(r, total, static_cast<std::size_t>(size), out);
    } else if (items.kind != detail::TokenKind::Null || size != 0) {
      detail::FallBack();
    }
    r.Seek(back);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, List<T>& out) {
    if (t.kind == detail::TokenKind::Null)
      out.clear();
    else
      detail::TakeByValue(r, t, out);
  }
  static void Zero(List<T>& v) { v.clear(); }
  static void Copy(GraphCopier& c, const List<T>& from, List<T>& to) { detail::CopyElements(c, from, to); }
};

template <class K, class V, class H>
struct Wire<Dictionary<K, V, H>> {
  using Dict = Dictionary<K, V, H>;
  static std::string Args() {
    return "[[" + detail::Qualified(Wire<K>::Name(), Wire<K>::Library()) + "],[" +
           detail::Qualified(Wire<V>::Name(), Wire<V>::Library()) + "]]";
  }
  static std::string Name() { return "System.Collections.Generic.Dictionary`2" + Args(); }
  static std::string Library() { return {}; }
  static TypeInfo Type() { return TypeInfo::SystemClass(Name()); }
  static std::string PairName() { return "System.Collections.Generic.KeyValuePair`2" + Args(); }
  static std::string ComparerName() {
    return "System.Collections.Generic.GenericEqualityComparer`1[[" +
           detail::Qualified(Wire<K>::Name(), Wire<K>::Library()) + "]]";
  }

  static ClassLayout MakeLayout(bool withPairs) {
    ClassLayout made;
    made.name = Name();
    made.memberNames = {"Version", "Comparer", "HashSize"};
    made.memberTypes = {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::SystemClass(ComparerName()),
                        TypeInfo::Primitive(PrimitiveType::Int32)};
    if (withPairs) {
      made.memberNames.push_back("KeyValuePairs");
      made.memberTypes.push_back(TypeInfo::SystemClass(PairName() + "[]"));
    }
    return made;
  }
  /// The layout of a dictionary with entries, or of one that never held an entry (no pairs).
  static const detail::StaticLayout& Layout(bool empty) {
    static const detail::StaticLayout& full = *new detail::StaticLayout(MakeLayout(true));
    static const detail::StaticLayout& bare = *new detail::StaticLayout(MakeLayout(false));
    return empty ? bare : full;
  }
  static const detail::StaticLayout& PairLayout() {
    static const detail::StaticLayout& layout = *new detail::StaticLayout([] {
      ClassLayout made;
      made.name = PairName();
      made.memberNames = {"key", "value"};
      made.memberTypes = {detail::ArrayOps<K>::ElementType(), detail::ArrayOps<V>::ElementType()};
      return made;
    }());
    return layout;
  }
  static const TypeInfo& PairType() {
    static const TypeInfo& type = *new TypeInfo(TypeInfo::SystemClass(PairName()));
    return type;
  }
  static const detail::StaticLayout& ComparerLayout() {
    static const detail::StaticLayout& layout = *new detail::StaticLayout([] {
      ClassLayout made;
      made.name = ComparerName();
      return made;
    }());
    return layout;
  }
  static Object* NewNode(detail::ToGraphContext& ctx, const Dict& d) {
    return ctx.graph.NewClass(Layout(d.empty()).layout);
  }
  static void Fill(detail::ToGraphContext& ctx, Object* node, const Dict& d) {
    Object*& comparer = ctx.Singleton(ComparerName());
    if (!comparer) comparer = ctx.graph.NewClass(ComparerLayout().layout);
    node->members[0] = Value::Int32(static_cast<std::int32_t>(d.size()));
    node->members[1] = Value::Ref(comparer);
    node->members[2] = Value::Int32(d.empty() ? 0 : detail::HashSizeFor(d.size()));
    if (node->members.size() < 4) return;
    Object* pairs = ctx.graph.NewArray(PairType(), d.size());
    const auto& pairLayout = PairLayout().layout;
    std::size_t i = 0;
    for (const auto& [key, value] : d) {
      Object* pair = ctx.graph.NewClass(pairLayout, true);
      pair->members[0] = Wire<K>::Write(ctx, key);
      pair->members[1] = Wire<V>::Write(ctx, value);
      pairs->elements[i++] = Value::Ref(pair);
    }
    node->members[3] = Value::Ref(pairs);
  }
  static Value Write(detail::ToGraphContext& ctx, const Dict& d) {
    Object* node = NewNode(ctx, d);
    Fill(ctx, node, d);
    return Value::Ref(node);
  }
  static void Pairs(detail::Emitter& em, std::int32_t id, const void* dict) {
    const Dict& d = *static_cast<const Dict*>(dict);
    em.ArrayHeader(id, PairType(), d.size(), BinaryArrayType::Single);
    const detail::StaticLayout& pair = PairLayout();
    for (const auto& [key, value] : d) {
      em.Metadata(pair, em.InlineId());
      Wire<K>::Emit(em, key);
      Wire<V>::Emit(em, value);
    }
  }
  static void Record(detail::Emitter& em, std::int32_t id, const Dict& d) {
    em.Metadata(Layout(d.empty()), id);
    em.Raw(static_cast<std::int32_t>(d.size()));
    em.Comparer(ComparerLayout());
    em.Raw(d.empty() ? std::int32_t{0} : detail::HashSizeFor(d.size()));
    if (!d.empty()) em.Fresh(&d, &Pairs);
  }
  static void Emit(detail::Emitter& em, const Dict& d) { em.Fresh(&d, &detail::RecordOf<Dict>); }
  static void CheckNode(const Object* node) {
    // Our own files and .NET's name the type exactly as we do; others may differ in assemblies.
    static const std::string full = Name();
    static const std::string bare = detail::WithoutAssemblies(full);
    if (node->kind != ObjectKind::Class ||
        (node->TypeName() != full && detail::WithoutAssemblies(node->TypeName()) != bare))
      detail::Throw("expected " + Name() + ", found " + detail::Describe(Value::Ref(const_cast<Object*>(node))));
  }
  static void FillFrom(detail::FromGraphContext& ctx, const Object* node, Dict& out) {
    out.Clear();
    const Value* kv = node->Member("KeyValuePairs");
    if (ctx.IsNoting()) {
      // A dictionary that never held an entry has no KeyValuePairs and HashSize 0; one with
      // buckets and no pairs lost them (.NET refuses such a file).
      static constexpr std::string_view kMembers[] = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
      const Value* hashSize = node->Member("HashSize");
      const bool needsPairs = hashSize && hashSize->AsInt64() != 0;
      ctx.NoteCollectionMembers(node, Name(), kMembers, std::span(kMembers).first(needsPairs ? 4 : 3));
    }
    if (!kv || kv->IsNull()) return;
    const Object* pairs = kv->AsObject();
    if (!pairs || pairs->kind != ObjectKind::Array || pairs->HasRawElements())
      detail::Throw("dictionary KeyValuePairs is not an array of pairs");
    for (const Value& e : pairs->elements) {
      const Object* pair = e.AsObject();
      const Value* key = pair ? pair->Member("key") : nullptr;
      const Value* value = pair ? pair->Member("value") : nullptr;
      if (!key || !value) detail::Throw("dictionary entry without key and value");
      K k{};
      V v{};
      Wire<K>::Read(ctx, *key, k);
      Wire<V>::Read(ctx, *value, v);
      if (!out.Add(std::move(k), std::move(v))) detail::Throw("dictionary has a duplicate key");
    }
  }
  static void Read(detail::FromGraphContext& ctx, const Value& v, Dict& out) {
    if (v.IsNull()) {
      out.Clear();
      return;
    }
    const Object* node = v.AsObject();
    if (!node) detail::Throw("expected a Dictionary, found " + detail::Describe(v));
    CheckNode(node);
    const Value* kv = node->Member("KeyValuePairs");
    const Object* pairs = kv ? kv->AsObject() : nullptr;
    ctx.ChargeByValue(node, pairs ? pairs->Length() : 0);
    FillFrom(ctx, node, out);
  }
  static void ExpectRecord(detail::DirectReader& r, const detail::IndexEntry& e) {
    if (!r.Fits(e, Layout(false))) r.ExpectClass(e, Layout(true));
  }
  static void FillAt(detail::DirectReader& r, detail::IndexEntry& e, Dict& out) {
    const bool withPairs = r.Fits(e, Layout(false));
    if (!withPairs) r.ExpectClass(e, Layout(true));
    const std::size_t back = r.Tell();
    r.Seek(e.body);
    out.Clear();
    detail::TakeRaw<std::int32_t>(r);  // Version
    const detail::Token comparer = r.Next(false);
    if (comparer.kind != detail::TokenKind::Null && comparer.kind != detail::TokenKind::Ref) detail::FallBack();
    const auto hashSize = detail::TakeRaw<std::int32_t>(r);
    // Without pairs it must be a dictionary that never held an entry (else they were lost).
    if (!withPairs && hashSize != 0) detail::FallBack();
    const detail::Token pairs = withPairs ? r.Next(false) : detail::Token();
    if (pairs.kind == detail::TokenKind::Ref) {
      r.ClaimByValue(*pairs.entry);
      std::int32_t dims[1];
      const std::size_t n = r.ExpectArray(*pairs.entry, PairType(), 1, dims);
      out.Reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        const detail::Token pair = r.Next(true);
        if (pair.kind != detail::TokenKind::Class) detail::FallBack();
        r.ExpectClass(*pair.entry, PairLayout());
        K k{};
        V v{};
        detail::TakeMember<K>(r, k);
        detail::TakeMember<V>(r, v);
        if (!out.Add(std::move(k), std::move(v))) detail::FallBack();
      }
    } else if (pairs.kind != detail::TokenKind::Null) {
      detail::FallBack();
    }
    r.Seek(back);
  }
  static void Take(detail::DirectReader& r, const detail::Token& t, Dict& out) {
    if (t.kind == detail::TokenKind::Null)
      out.Clear();
    else
      detail::TakeByValue(r, t, out);
  }
  static void Zero(Dict& d) { d.Clear(); }
  // A plain copy keeps .NET's storage order, freed places and all; values that refer to
  // objects are then pointed at their copies, entry by entry.
  static void Copy(GraphCopier& c, const Dict& from, Dict& to) {
    static_assert(detail::kCopiesPlainly<K>, "dictionary keys are copied as they are");
    to = from;
    if constexpr (!detail::kCopiesPlainly<V>) {
      auto source = from.begin();
      for (auto& entry : to) {
        Wire<V>::Copy(c, source->second, entry.second);
        ++source;
      }
    }
  }
};

namespace detail {

template <class X>
struct IsSharedOrWeak : std::false_type {};
template <class X>
struct IsSharedOrWeak<std::shared_ptr<X>> : std::true_type {
  using Target = X;
};
template <class X>
struct IsSharedOrWeak<std::weak_ptr<X>> : std::true_type {
  using Target = X;
};
template <class X>
struct ArrayOf {
  static constexpr int kRank = 0;
};
template <class T>
struct ArrayOf<std::vector<T>> {
  static constexpr int kRank = 1;
  using Element = T;
};
template <class T>
struct ArrayOf<Array2D<T>> {
  static constexpr int kRank = 2;
  using Element = T;
};
template <class X>
struct IsOptionalVector : std::false_type {};
template <class T>
struct IsOptionalVector<std::optional<std::vector<T>>> : std::true_type {
  using Vector = std::vector<T>;
};
template <class X>
inline constexpr bool kIsString = std::is_same_v<X, std::string> || std::is_same_v<X, std::optional<std::string>>;

/// The kind test of MemberBase::Fits for a member of C++ type M.
template <class M>
bool FitsKind(const Value& v) {
  if constexpr (kIsPrimitive<M>) {
    return v.IsPrimitive() && v.Primitive() == PrimitiveOf<M>::kType;
  } else if constexpr (kIsString<M>) {
    return v.IsNull() || v.IsString();
  } else if constexpr (IsSharedOrWeak<M>::value) {
    return FitsKind<typename IsSharedOrWeak<M>::Target>(v);
  } else if constexpr (std::is_enum_v<M>) {
    // An enum travels as a value__ record; other writers may give the bare integer.
    const PrimitiveType p = v.Primitive();
    return v.IsNull() || (v.IsObject() && v.AsObject()->kind == ObjectKind::Class) ||
           (v.IsPrimitive() && p != PrimitiveType::Single && p != PrimitiveType::Double && p != PrimitiveType::Decimal);
  } else if constexpr (IsOptionalVector<M>::value) {
    return FitsKind<typename IsOptionalVector<M>::Vector>(v);
  } else if constexpr (ArrayOf<M>::kRank > 0) {
    using E = typename ArrayOf<M>::Element;
    if (v.IsNull()) return true;
    const Object* o = v.AsObject();
    if (!o || o->kind != ObjectKind::Array || o->lengths.size() != static_cast<std::size_t>(ArrayOf<M>::kRank))
      return false;
    if constexpr (kIsPrimitive<E>)
      return o->HasRawElements() && o->elementType.primitive == PrimitiveOf<E>::kType;
    else
      return !o->HasRawElements();
  } else {
    // Classes, structs, lists and dictionaries are class records; which class is checked on
    // reading, and another class is an error rather than a repair.
    return v.IsNull() || (v.IsObject() && v.AsObject()->kind == ObjectKind::Class);
  }
}

/// The member kind named in a repair note.
template <class M>
std::string KindNameOf() {
  if constexpr (kIsPrimitive<M>)
    return std::string(PrimitiveName(PrimitiveOf<M>::kType));
  else if constexpr (kIsString<M>)
    return "String";
  else
    return WithoutAssemblies(Wire<M>::Name());
}

template <class T, class M, class C>
struct MemberImpl final : MemberBase<T> {
  M C::*field;
  TypeInfo Type() const override { return Wire<M>::Type(); }
  Value Write(ToGraphContext& ctx, const T& object) const override {
    return Wire<M>::Write(ctx, static_cast<const C&>(object).*field);
  }
  void Emit(Emitter& em, const T& object) const override { Wire<M>::Emit(em, static_cast<const C&>(object).*field); }
  void Read(FromGraphContext& ctx, const Value& value, T& object) const override {
    Wire<M>::Read(ctx, value, static_cast<C&>(object).*field);
  }
  void Take(DirectReader& r, T& object) const override { TakeMember<M>(r, static_cast<C&>(object).*field); }
  void Zero(T& object) const override { Wire<M>::Zero(static_cast<C&>(object).*field); }
  void Copy(GraphCopier& c, const T& from, T& to) const override {
    Wire<M>::Copy(c, static_cast<const C&>(from).*field, static_cast<C&>(to).*field);
  }
  bool Fits(const Value& value) const override { return FitsKind<M>(value); }
  std::string KindName() const override { return KindNameOf<M>(); }
};

}  // namespace detail

/// Adds members, in declared order, to a class just registered.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(detail::ClassDesc<T>* desc) : desc_(desc) {}
  /// Declares the next member: its .NET field name and the C++ field (of T or a base of T).
  template <class M, class C>
  ClassBuilder& Member(std::string name, M C::*field) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base of it");
    auto m = std::make_unique<detail::MemberImpl<T, M, C>>();
    m->name = name;
    m->field = field;
    desc_->memberNames.push_back(std::move(name));
    desc_->members.push_back(std::move(m));
    return *this;
  }

 private:
  detail::ClassDesc<T>* desc_;
};

namespace detail {
/// Claims a .NET type name for one C++ type; asserts when the type or the name is taken.
void ClaimName(const std::string& name, std::type_index type, bool typeTaken);

template <class T>
// NOLINTNEXTLINE(performance-unnecessary-value-param): it is moved; clang-tidy 14 misses moves in templates
ClassBuilder<T> Register(std::string name, std::string library, bool valueType) {
  static_assert(std::is_default_constructible_v<T>, "saved classes need a default constructor");
  ClaimName(name, typeid(T), ClassRegistry<T>::desc != nullptr);
  auto desc = std::make_unique<ClassDesc<T>>();
  desc->name = std::move(name);
  desc->library = std::move(library);
  desc->valueType = valueType;
  ClassRegistry<T>::desc = std::move(desc);
  return ClassBuilder<T>(ClassRegistry<T>::desc.get());
}
}  // namespace detail

/// Declares a reference class (held by std::shared_ptr; may be null, shared, cyclic). `name` is
/// the full .NET name ("LevelSaveData+ChestData"), `library` its full library name. Once per
/// type and name: a game's registration function that may run twice guards itself.
template <class T>
ClassBuilder<T> RegisterClass(std::string name, std::string library) {
  return detail::Register<T>(std::move(name), std::move(library), false);
}
/// Declares a value type (a struct member written inline, never null or shared).
template <class T>
ClassBuilder<T> RegisterStruct(std::string name, std::string library) {
  return detail::Register<T>(std::move(name), std::move(library), true);
}
/// Declares an enum, written as a one-member record `value__` of its underlying type.
template <class E>
void RegisterEnum(std::string name, std::string library) {
  static_assert(std::is_enum_v<E>);
  detail::ClaimName(name, typeid(E), detail::EnumRegistry<E>::desc != nullptr);
  detail::EnumRegistry<E>::desc =
      std::make_unique<detail::EnumDesc>(detail::EnumDesc{std::move(name), std::move(library)});
}
template <class T>
bool IsRegistered() {
  if constexpr (std::is_enum_v<T>)
    return detail::EnumRegistry<T>::desc != nullptr;
  else
    return detail::ClassRegistry<T>::desc != nullptr;
}

/// The generic graph of the objects reachable from `root` (a null root gives a null graph).
template <class T>
Result<Graph> ToGraph(const std::shared_ptr<T>& root) {
  Graph graph;
  try {
    detail::ToGraphContext ctx(graph);
    graph.root = Wire<std::shared_ptr<T>>::Write(ctx, root);
    ctx.RunDeferred();
  } catch (const detail::SchemaError& e) {
    return Fail("NRBF: " + e.message);
  } catch (const std::bad_alloc&) {
    return Fail("NRBF: out of memory while converting objects");
  }
  return Result<Graph>(std::move(graph));
}

/// The MS-NRBF bytes of the graph rooted at `root`. Fails only for a type that is not
/// registered.
template <class T>
Result<std::vector<std::uint8_t>> Serialize(const std::shared_ptr<T>& root);

/// The objects of a generic graph, with .NET's root check: a null root gives null, a root of
/// another type fails with an invalid-cast error. `repairs`, when given, is cleared and receives
/// what the read mended (nothing when it fails).
template <class T>
Result<std::shared_ptr<T>> FromGraph(const Graph& graph, Repairs* repairs = nullptr) {
  if (repairs) repairs->clear();
  detail::FromGraphContext ctx(repairs);
  std::string error;
  std::shared_ptr<T> out;
  try {
    const Value& root = graph.root;
    if (!root.IsNull()) {
      const Object* node = root.AsObject();
      try {
        if (!node) detail::Throw("");
        Wire<T>::CheckNode(node);
      } catch (const detail::SchemaError&) {
        detail::Throw("invalid cast: the root is " + detail::Describe(root) + ", not " + Wire<T>::Name());
      }
      out = detail::ReadShared<T>(ctx, root);
      ctx.RunDeferred();
    }
  } catch (const detail::SchemaError& e) {
    error = "NRBF: " + e.message;
  } catch (const std::bad_alloc&) {
    error = "NRBF: out of memory while building objects";
  }
  if (error.empty()) return out;
  out = nullptr;
  ctx.ReleaseAll();
  if (repairs) repairs->clear();
  return Fail(std::move(error));
}

/// The generic read of MS-NRBF bytes into objects of the schema, through the generic graph:
/// malformed bytes, a root of another type or a member of another class fail with a clear
/// error; what had to be mended for the file to fit goes to `repairs` (see FromGraph).
template <class T>
Result<std::shared_ptr<T>> DeserializeGeneric(std::span<const std::uint8_t> bytes, Repairs* repairs = nullptr,
                                              const ReadLimits& limits = {}) {
  auto graph = ReadGraph(bytes, limits);
  if (!graph) {
    if (repairs) repairs->clear();
    return Fail(graph.Error());
  }
  return FromGraph<T>(graph.Value(), repairs);
}

/// The typed direct read: bytes straight to objects, the same objects DeserializeGeneric gives
/// (and no repairs), or nullopt where it cannot vouch for the stream (a failure, a mended
/// file, a shape .NET does not write); Deserialize then reads it the generic way.
template <class T>
std::optional<std::shared_ptr<T>> DeserializeDirect(std::span<const std::uint8_t> bytes,
                                                    const ReadLimits& limits = {}) {
  try {
    detail::StreamIndex index(bytes.size());
    index.Build(bytes, limits);
    if (index.RootId() == 0) return std::shared_ptr<T>();
    detail::DirectReader r(bytes, index);
    try {
      detail::Token root;
      root.kind = detail::TokenKind::Ref;
      root.entry = &r.Referenced(index.RootId());
      std::shared_ptr<T> out = detail::TakeShared<T>(r, root);
      r.RunDeferred();
      return out;
    } catch (...) {
      r.ReleaseAll(true);
      throw;
    }
  } catch (const detail::Fallback&) {
    return std::nullopt;  // not a stream the direct read vouches for
  } catch (const detail::ReadFailure&) {
    return std::nullopt;  // malformed: the generic read says how
  } catch (const detail::SchemaError&) {
    return std::nullopt;  // an unregistered type: the generic read names it
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

/// Reads MS-NRBF bytes into objects of the schema (DeserializeWithBinary<T>), ending as
/// DeserializeGeneric does: the direct read where it vouches for the stream, else the generic
/// read with its repairs and errors.
template <class T>
Result<std::shared_ptr<T>> Deserialize(std::span<const std::uint8_t> bytes, Repairs* repairs = nullptr,
                                       const ReadLimits& limits = {}) {
  if (auto direct = DeserializeDirect<T>(bytes, limits)) {
    if (repairs) repairs->clear();
    return std::move(*direct);
  }
  return DeserializeGeneric<T>(bytes, repairs, limits);
}

namespace detail {
std::vector<std::uint8_t> WriteGraphBytes(const Graph& graph);
}

/// A deep copy of the graph rooted at `root`, made in `keep` over the objects of its last copy
/// (see GraphCopier): every declared member of every object reached, sharing and cycles as they
/// are, so the copy serialises to the very bytes the original would. A null root gives null.
/// Fails only for a type that is not registered.
template <class T>
Result<std::shared_ptr<T>> CopyGraph(const std::shared_ptr<T>& root, GraphCopier& keep) {
  keep.Begin();
  try {
    std::shared_ptr<T> copy = detail::CopyShared<T>(keep, root.get());
    keep.RunPending();
    return copy;
  } catch (const detail::SchemaError& e) {
    keep.Begin();
    return Fail("NRBF: " + e.message);
  } catch (const std::bad_alloc&) {
    keep.Begin();
    return Fail("NRBF: out of memory while copying objects");
  }
}

/// Serialize into `out`, written over from its start: a buffer kept from the last write of the
/// same kind, sized to its capacity, is filled again without being cleared or grown. On failure
/// `out` holds no meaningful bytes.
template <class T>
Status SerializeInto(const std::shared_ptr<T>& root, std::vector<std::uint8_t>& out) {
  // Straight from the objects to the bytes; a graph naming several libraries goes through the
  // generic graph, which orders them (the same bytes either way).
  // Saves of one type come out at much the same size: room for the last one is made at once,
  // so that a big save is not copied over while it grows.
  static std::atomic<std::size_t> lastSize{0};
  try {
    detail::Emitter em(out, lastSize.load(std::memory_order_relaxed), detail::Emitter::Start::Overwrite);
    if (!root) {
      em.BeginNull();
    } else {
      std::string library;
      if constexpr (requires { Wire<T>::Desc().library; }) library = Wire<T>::Desc().library;
      em.Begin(library, root.get(), &detail::kTypeTag<T>);
      Wire<T>::Record(em, 1, *root);
    }
    em.Finish();
  } catch (const detail::SchemaError& e) {
    return Fail("NRBF: " + e.message);
  } catch (const std::bad_alloc&) {
    return Fail("NRBF: out of memory while writing objects");
  } catch (const detail::OtherLibrary&) {
    auto graph = ToGraph(root);
    if (!graph) return Fail(graph.Error());
    out = detail::WriteGraphBytes(graph.Value());
    return Succeeded();
  }
  lastSize.store(out.size(), std::memory_order_relaxed);
  return Succeeded();
}

template <class T>
Result<std::vector<std::uint8_t>> Serialize(const std::shared_ptr<T>& root) {
  std::vector<std::uint8_t> out;
  if (auto written = SerializeInto(root, out); !written) return Fail(written.Error());
  return out;
}

}  // namespace eng::nrbf
