/*
 * Does the parts of the schema that need no template: error text, type name handling, and the
 * bookkeeping of the two graph conversions. When the templates first meet a shared object, they
 * register its counterpart in a context and queue its contents. RunDeferred then works through the
 * queue, and filling one object may queue more. Registering before filling is what lets a cycle
 * end at a lookup instead of recursing. Each context serves one conversion, whereas the table of
 * claimed type names lives as long as the process.
 */
#include "engine/serial/nrbf_schema.hpp"

#include <algorithm>

#include "engine/serial/nrbf_writer.hpp"

namespace eng::nrbf {

std::string Repair::Text() const {
  std::string where = className + "." + member;  // not const, so the last return moves it
  switch (kind) {
    case Kind::MissingMember: return where + " is missing from the file (left unset)";
    case Kind::UnknownMember: return where + " is in the file but not a member of " + className + " (skipped)";
    case Kind::WrongKind: return where + " is " + found + " in the file, not " + expected + " (left unset)";
  }
  return where;
}

}  // namespace eng::nrbf

namespace eng::nrbf::detail {

// SchemaError does not derive from std::exception, so only a handler naming it, or a catch-all,
// sees it. ToGraph, FromGraph, CopyGraph and SerializeInto turn it into a failed result, while
// DeserializeDirect turns it into nullopt.
void Throw(std::string message) { throw SchemaError{std::move(message)}; }

// Two separate mistakes are caught: typeTaken covers one C++ type registered again under whatever
// name, the table covers one name given to two types.
void ClaimName(const std::string& name, std::type_index type, bool typeTaken) {
  // Class, struct and enum names share one table: a record names its type, and one name must
  // lead to one C++ type.
  static std::unordered_map<std::string, std::type_index> claimed;
  ENG_ASSERT(!typeTaken, "save type " + std::string(type.name()) + " registered twice (again as " + name + ")");
  const auto [it, fresh] = claimed.emplace(name, type);
  ENG_ASSERT(fresh, "save type name " + name + " registered for two C++ types");
}

std::string Qualified(const std::string& name, const std::string& library) {
  return name + ", " + (library.empty() ? std::string(kMscorlib) : library);
}

TypeInfo RefTypeInfo(const std::string& name, const std::string& library) {
  return library.empty() ? TypeInfo::SystemClass(name) : TypeInfo::Class(name, library);
}

// Array text is built from element, jagged suffix and rank: Int32 elements with two lengths give
// "an array Int32[,]", and elements that are themselves Int32 arrays, with one length, give "an
// array Int32[][]".
std::string Describe(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Null: return "null";
    case ValueKind::String: return "a String";
    case ValueKind::Primitive: return "a " + std::string(PrimitiveName(value.Primitive()));
    case ValueKind::Object: break;
  }
  const Object* o = value.AsObject();
  if (o->kind == ObjectKind::Class) return o->TypeName();
  std::string element;
  switch (o->elementType.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: element = std::string(PrimitiveName(o->elementType.primitive)); break;
    case BinaryType::String:
    case BinaryType::StringArray: element = "String"; break;
    case BinaryType::SystemClass:
    case BinaryType::Class: element = o->elementType.className; break;
    default: element = "Object"; break;
  }
  if (o->elementType.binaryType == BinaryType::PrimitiveArray || o->elementType.binaryType == BinaryType::StringArray)
    element += "[]";
  std::string rank = "[";
  for (std::size_t i = 1; i < o->lengths.size(); ++i) rank += ",";
  return "an array " + element + rank + "]";
}

std::string WithoutAssemblies(std::string_view typeName) {
  // Brackets: 'L' opens a generic argument list ("[["), 'A' one argument in it, 'R' an array
  // rank ("[]", "[,]"). Inside an argument, a comma at its own level starts the assembly name,
  // which is dropped up to the argument's closing bracket.
  std::string out;
  std::string stack;
  for (std::size_t i = 0; i < typeName.size(); ++i) {
    const char c = typeName[i];
    if (c == '[') {
      // This test must come before the look-ahead: directly inside a list a bracket opens an
      // argument, whatever follows it.
      if (!stack.empty() && stack.back() == 'L')
        stack.push_back('A');
      else if (i + 1 < typeName.size() && typeName[i + 1] == '[')
        stack.push_back('L');
      else
        stack.push_back('R');
      out.push_back(c);
    } else if (c == ']') {
      if (!stack.empty()) stack.pop_back();
      out.push_back(c);
    } else if (c == ',' && !stack.empty() && stack.back() == 'A') {
      int depth = 0;
      // Stops in front of the argument's closing bracket, so the main loop still copies it and
      // pops the 'A'. In "[[System.Int32, mscorlib]]" the skip ends at the last 'b', leaving
      // "[[System.Int32]]".
      while (i + 1 < typeName.size() && !(typeName[i + 1] == ']' && depth == 0)) {
        ++i;
        if (typeName[i] == '[') ++depth;
        if (typeName[i] == ']') --depth;
      }
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Trial division upwards from the count, or from 3 if it is smaller: 4 gives 5, 8 gives 11. The
// dictionary code writes 0 for an empty dictionary and does not call this.
std::int32_t HashSizeFor(std::size_t count) {
  auto isPrime = [](std::size_t n) {
    if (n < 2) return false;
    for (std::size_t d = 2; d * d <= n; ++d)
      if (n % d == 0) return false;
    return true;
  };
  std::size_t n = count < 3 ? 3 : count;
  while (!isPrime(n)) ++n;
  return static_cast<std::int32_t>(n);
}

// The type is part of the key because an object and its first member can have the same address and
// still need separate nodes.
Object* ToGraphContext::FindShared(const void* address, std::type_index type) const {
  auto it = shared_.find(Key{address, type});
  return it == shared_.end() ? nullptr : it->second;
}

void ToGraphContext::AddShared(const void* address, std::type_index type, Object* node) {
  shared_.emplace(Key{address, type}, node);
}

void ToGraphContext::RunDeferred() {
  while (!deferred_.empty()) {
    // Taken out of the queue before it runs, because the fill may append further work. First in,
    // first out makes the filling breadth first.
    auto fill = std::move(deferred_.front());
    deferred_.pop_front();
    fill();
  }
}

// PointerPairMap answers 0 for an unknown node, so indices are stored plus one. The pointer
// returned leads into a vector and is invalid once AddBuilt grows it.
FromGraphContext::Built* FromGraphContext::FindBuilt(const Object* node) {
  const std::int32_t at = builtIndex_.Get(node, nullptr);
  return at == 0 ? nullptr : &built_[static_cast<std::size_t>(at - 1)];
}

void FromGraphContext::AddBuilt(const Object* node, std::shared_ptr<void> object, std::type_index type,
                                void (*zero)(void*)) {
  built_.push_back(Built{std::move(object), type, zero});
  builtIndex_.Put(node, nullptr, static_cast<std::int32_t>(built_.size()));
}

// Queued fills hold raw pointers into the built objects, so they go first. Zeroing then cuts the
// references between objects while built_ still owns each of them, so none is destroyed before its
// own turn.
void FromGraphContext::ReleaseAll() {
  deferred_.clear();
  for (Built& built : built_) built.zero(built.object.get());
  built_.clear();
  builtIndex_ = PointerPairMap();
}

void FromGraphContext::RunDeferred() {
  // The size is read anew each round, so work queued by a fill is done in this same run.
  for (std::size_t next = 0; next < deferred_.size(); ++next) {
    const Deferred d = deferred_[next];  // a copy: filling defers more
    d.fill(*this, d.node, d.object);
  }
  deferred_.clear();
}

// With an array of 1000 elements read into three by-value members, the first read is free and the
// other two charge 1000 each.
void FromGraphContext::ChargeByValue(const Object* node, std::size_t elements) {
  // Repeated copies of shared arrays, lists and dictionaries into by-value members, in
  // elements; the first copy of each is bounded by the graph itself.
  constexpr std::size_t kMaxRepeatedCopies = std::size_t{1} << 24;
  if (copiedByValue_.Get(node, nullptr) == 0) {
    copiedByValue_.Put(node, nullptr, 1);
    return;
  }
  // Comparing with what is left of the budget avoids overflow in a sum, and repeatedCopies_ never
  // exceeds the limit, so the subtraction cannot wrap.
  if (elements > kMaxRepeatedCopies - repeatedCopies_)
    Throw("arrays shared by value are copied more than 2^24 elements over");
  repeatedCopies_ += elements;
}

const std::vector<int>& FromGraphContext::MemberMap(const ClassLayout& fileLayout, const void* classKey,
                                                    const std::string& className,
                                                    const std::vector<std::string>& declared) {
  if (const std::int32_t at = memberMapIndex_.Get(&fileLayout, classKey); at != 0)
    return memberMaps_[static_cast<std::size_t>(at - 1)];
  // Reached once per pair of file layout and class; later objects of that pair use the cached map
  // and note nothing again. The loop over declared names runs even without a repairs list, since
  // reading needs the indices.
  std::vector<int> map;
  map.reserve(declared.size());
  for (const auto& name : declared) {
    map.push_back(fileLayout.MemberIndex(name));
    if (map.back() < 0) Note(Repair::Kind::MissingMember, className, name);
  }
  if (repairs_)
    for (const auto& name : fileLayout.memberNames)
      if (std::find(declared.begin(), declared.end(), name) == declared.end())
        Note(Repair::Kind::UnknownMember, className, name);
  memberMaps_.push_back(std::move(map));
  memberMapIndex_.Put(&fileLayout, classKey, static_cast<std::int32_t>(memberMaps_.size()));
  return memberMaps_.back();
}

void FromGraphContext::Note(Repair::Kind kind, const std::string& className, const std::string& member,
                            std::string expected, std::string found) {
  if (!repairs_) return;
  // The line break keeps class and member apart: without it, "A" with "BC" and "AB" with "C" would
  // make the same key.
  std::string key = std::to_string(static_cast<int>(kind)) + className + '\n' + member;
  if (!noted_.insert(std::move(key)).second) return;
  repairs_->push_back(Repair{kind, className, member, std::move(expected), std::move(found)});
}

void FromGraphContext::NoteCollectionMembers(const Object* node, const std::string& typeName,
                                             std::span<const std::string_view> known,
                                             std::span<const std::string_view> required) {
  if (!repairs_) return;
  const std::string shortName = WithoutAssemblies(typeName);
  for (const auto& name : node->layout->memberNames)
    if (std::find(known.begin(), known.end(), name) == known.end()) Note(Repair::Kind::UnknownMember, shortName, name);
  for (std::string_view name : required)
    if (!node->Member(name)) Note(Repair::Kind::MissingMember, shortName, std::string(name));
}

// Forwards to the writer so that the schema header need not include it. SerializeInto comes here
// when the direct emitter meets another library.
std::vector<std::uint8_t> WriteGraphBytes(const Graph& graph) { return WriteGraph(graph); }

}  // namespace eng::nrbf::detail
