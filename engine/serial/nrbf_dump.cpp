/*
 * Prints an object graph as JSON text, working from a stack of tasks so that deep nesting does not
 * use up the call stack. A first walk counts how often each reference object will be met; the
 * second prints from the root and labels a repeated object with "$id" once and "$ref" after that.
 * Both walks have to visit the same children, or the labels would not match what is printed. Lists
 * and dictionaries of the expected shape come out as arrays, other classes as objects with their
 * "$type". The last task pushed is the first printed, so output is pushed back to front.
 */
#include "engine/serial/nrbf_dump.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/serial/dotnet_number.hpp"

namespace eng::nrbf {
namespace {

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A List`1 with the shape .NET writes: `_items` an array (or null when empty) and `_size` an
// Int32 within it. Anything else prints as a plain class.
const Object* ListItems(const Object* o, std::size_t& size) {
  if (!StartsWith(o->TypeName(), "System.Collections.Generic.List`1[")) return nullptr;
  const Value* items = o->Member("_items");
  const Value* count = o->Member("_size");
  if (!items || !count || count->Primitive() != PrimitiveType::Int32) return nullptr;
  const std::int64_t n = count->AsInt64();
  const Object* array = items->AsObject();
  // Must come before the casts to size_t below, where a negative size would turn into a huge one.
  if (n < 0) return nullptr;
  if (!array) {
    if (n != 0 || !items->IsNull()) return nullptr;
    // One static array serves all empty lists. It gives the caller something to iterate over, and
    // its address stays valid after the return.
    static const Object kEmptyArray = [] {
      Object a;
      a.kind = ObjectKind::Array;
      a.elementType = TypeInfo::Object();
      a.shape = ArrayShape::SingleObject;
      return a;
    }();
    size = 0;
    return &kEmptyArray;
  }
  // The array may be longer than the list, as it is the list's capacity: with four slots and a
  // _size of 3, only the first three are printed.
  if (array->kind != ObjectKind::Array || static_cast<std::size_t>(n) > array->Length()) return nullptr;
  size = static_cast<std::size_t>(n);
  return array;
}

// A Dictionary`2: `KeyValuePairs` missing (never held an entry), null, or an array of
// key/value records. Sets `pairs` to null for an empty dictionary.
bool DictionaryPairs(const Object* o, const Object*& pairs) {
  if (!StartsWith(o->TypeName(), "System.Collections.Generic.Dictionary`2[")) return false;
  pairs = nullptr;
  const Value* kv = o->Member("KeyValuePairs");
  if (!kv || kv->IsNull()) return true;
  const Object* array = kv->AsObject();
  if (!array || array->kind != ObjectKind::Array || array->HasRawElements()) return false;
  // Every pair is checked before any is printed, so ForEachPrintedChild and Print can dereference
  // the key and value without asking again.
  for (const Value& e : array->elements) {
    const Object* pair = e.AsObject();
    if (!pair || pair->kind != ObjectKind::Class || !pair->Member("key") || !pair->Member("value")) return false;
  }
  pairs = array;
  return true;
}

// Three bytes are enough because the caller passes one UTF-16 unit. Half of a surrogate pair has
// no UTF-8 form and becomes U+FFFD. 0xE9 is written as C3 A9.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The children of an object in printing order; the reference count pass and the printer share
// it so that "$id" marks exactly what prints more than once.
template <class F>
void ForEachPrintedChild(const Object* o, F&& f) {
  // Each branch here has its counterpart in Print, and a change to one needs the same change in
  // the other. Raw elements are left out of the count.
  if (o->kind == ObjectKind::Array) {
    if (!o->HasRawElements())
      for (const Value& v : o->elements) f(v);
    return;
  }
  std::size_t size = 0;
  if (const Object* items = ListItems(o, size)) {
    if (!items->HasRawElements())
      for (std::size_t i = 0; i < size; ++i) f(items->elements[i]);
    return;
  }
  const Object* pairs = nullptr;
  if (DictionaryPairs(o, pairs)) {
    if (pairs)
      for (const Value& e : pairs->elements) {
        f(*e.AsObject()->Member("key"));
        f(*e.AsObject()->Member("value"));
      }
    return;
  }
  // Members without a name in the layout are not printed, and without a layout none are.
  const std::size_t shown = std::min(o->members.size(), o->layout ? o->layout->memberNames.size() : 0);
  for (std::size_t i = 0; i < shown; ++i) f(o->members[i]);
}

class Dumper {
 public:
  std::string Run(const Graph& graph) {
    CountReferences(graph.root);
    tasks_.push_back(Task::Of(graph.root));
    while (!tasks_.empty()) {
      // Copied and popped first, because Print pushes tasks and may move the vector's storage.
      Task t = tasks_.back();
      tasks_.pop_back();
      if (t.literal)
        out_ += t.literal;
      else if (t.name)
        AppendName(*t.name);
      else
        Print(t.value);
    }
    return std::move(out_);
  }

 private:
  // Holds one of three things, tried in the order literal, name, value. The two pointers are not
  // owned: names point into the graph's layouts, so the graph has to outlive the run.
  struct Task {
    const char* literal = nullptr;
    const std::string* name = nullptr;
    Value value;
    static Task Of(const Value& v) { return Task{nullptr, nullptr, v}; }
    static Task Text(const char* s) { return Task{s, nullptr, {}}; }
    static Task Name(const std::string* n) { return Task{nullptr, n, {}}; }
  };

  void CountReferences(const Value& root) {
    std::vector<const Object*> stack;
    auto visit = [&](const Value& v) {
      const Object* o = v.AsObject();
      if (!o) return;
      // A value type is printed in full wherever it stands, so it is walked each time and never
      // counted. A reference object is walked only on its first visit, which also ends cycles. If
      // A holds B twice, B counts 2 but its children are visited once.
      if (o->valueType) {
        stack.push_back(o);
        return;
      }
      if (++counts_[o] == 1) stack.push_back(o);
    };
    visit(root);
    while (!stack.empty()) {
      const Object* o = stack.back();
      stack.pop_back();
      ForEachPrintedChild(o, visit);
    }
  }

  void AppendName(const std::string& name) {
    AppendJsonString(out_, name);
    out_.push_back(':');
  }

  void PrintPrimitive(const Value& v) {
    switch (v.Primitive()) {
      case PrimitiveType::Boolean: out_ += v.AsBool() ? "true" : "false"; return;
      case PrimitiveType::Char: {
        std::string s;
        AppendUtf8(s, static_cast<std::uint16_t>(v.AsInt64()));
        AppendJsonString(out_, s);
        return;
      }
      case PrimitiveType::Single: AppendJsonString(out_, FormatSingleRoundTrip(v.AsSingle())); return;
      case PrimitiveType::Double: AppendJsonString(out_, FormatDoubleRoundTrip(v.AsDouble())); return;
      case PrimitiveType::Decimal: AppendJsonString(out_, v.AsString()); return;
      // Read as unsigned, since a value with the top bit set would come out negative through
      // AsInt64.
      case PrimitiveType::UInt64:
      case PrimitiveType::DateTime: out_ += std::to_string(v.AsUInt64()); return;
      default: out_ += std::to_string(v.AsInt64()); return;
    }
  }

  // Pushes the elements of a (sub)array of a multi-dimensional array as nested rows.
  void PushRows(const Object* a, std::size_t dim, std::size_t offset, std::size_t stride) {
    const std::size_t n = static_cast<std::size_t>(a->lengths[dim]);
    // Lengths 2 and 3 start with a stride of 6, so each row spans 3 and the rows begin at offsets
    // 0 and 3. A dimension of length 0 would divide by zero and prints as an empty pair of
    // brackets.
    const std::size_t inner = n == 0 ? 0 : stride / n;
    tasks_.push_back(Task::Text("]"));
    for (std::size_t i = n; i-- > 0;) {
      const std::size_t start = offset + i * inner;
      if (dim + 1 < a->lengths.size()) {
        PushRows(a, dim + 1, start, inner);  // recursion bounded by the rank (at most 32)
      } else {
        tasks_.push_back(Task::Of(a->Element(start)));
      }
      if (i > 0) tasks_.push_back(Task::Text(","));
    }
    tasks_.push_back(Task::Text("["));
  }

  // The size is passed separately because a list shows only part of its array. Each comma is
  // pushed after its element and so comes out before it; element 0 has none.
  void PushItems(const Object* array, std::size_t size) {
    tasks_.push_back(Task::Text("]"));
    for (std::size_t i = size; i-- > 0;) {
      tasks_.push_back(Task::Of(array->Element(i)));
      if (i > 0) tasks_.push_back(Task::Text(","));
    }
    tasks_.push_back(Task::Text("["));
  }

  void Print(const Value& v) {
    switch (v.Kind()) {
      case ValueKind::Null: out_ += "null"; return;
      case ValueKind::Primitive: PrintPrimitive(v); return;
      case ValueKind::String: AppendJsonString(out_, v.AsString()); return;
      case ValueKind::Object: break;
    }
    const Object* o = v.AsObject();
    int id = 0;
    if (!o->valueType) {
      auto it = counts_.find(o);
      if (it != counts_.end() && it->second > 1) {
        // The first meeting inserts the object and numbers it before its children are printed, so
        // a cycle leading back here finds the entry and prints "$ref". Numbers start at 1, and an
        // id of 0 means no label.
        auto [known, fresh] = ids_.emplace(o, 0);
        if (!fresh) {
          out_ += fmt::format("{{\"$ref\":{}}}", known->second);
          return;
        }
        known->second = id = ++lastId_;
      }
    }

    std::size_t size = 0;
    const Object* items = nullptr;
    const Object* pairs = nullptr;
    const bool isList = o->kind == ObjectKind::Class && (items = ListItems(o, size)) != nullptr;
    const bool isDictionary = !isList && o->kind == ObjectKind::Class && DictionaryPairs(o, pairs);
    if (o->kind == ObjectKind::Array || isList || isDictionary) {
      // A JSON array has no place for a label, so a shared one is wrapped, as in
      // {"$id":1,"$items":[...]}. The closing brace is pushed before the items and therefore
      // printed after them.
      if (id != 0) {
        out_ += fmt::format("{{\"$id\":{},\"$items\":", id);
        tasks_.push_back(Task::Text("}"));
      }
      if (isList) {
        PushItems(items, size);
      } else if (isDictionary) {
        // Comes out as [[key,value],[key,value]], so keys need not be strings. An empty dictionary
        // gives [].
        tasks_.push_back(Task::Text("]"));
        const std::size_t n = pairs ? pairs->elements.size() : 0;
        for (std::size_t i = n; i-- > 0;) {
          const Object* pair = pairs->elements[i].AsObject();
          tasks_.push_back(Task::Text("]"));
          tasks_.push_back(Task::Of(*pair->Member("value")));
          tasks_.push_back(Task::Text(","));
          tasks_.push_back(Task::Of(*pair->Member("key")));
          tasks_.push_back(Task::Text("["));
          if (i > 0) tasks_.push_back(Task::Text(","));
        }
        tasks_.push_back(Task::Text("["));
      } else if (o->lengths.size() > 1) {
        PushRows(o, 0, 0, o->Length());
      } else {
        PushItems(o, o->Length());
      }
      return;
    }

    out_.push_back('{');
    if (id != 0) out_ += fmt::format("\"$id\":{},", id);
    out_ += "\"$type\":";
    AppendJsonString(out_, o->TypeName());
    tasks_.push_back(Task::Text("}"));
    const std::size_t shown = std::min(o->members.size(), o->layout ? o->layout->memberNames.size() : 0);
    // Each member prints as comma, name, value. The comma is right even for the first one, because
    // "$type" always stands before it.
    for (std::size_t i = shown; i-- > 0;) {
      tasks_.push_back(Task::Of(o->members[i]));
      tasks_.push_back(Task::Name(&o->layout->memberNames[i]));
      tasks_.push_back(Task::Text(","));
    }
  }

  std::string out_;
  std::vector<Task> tasks_;
  // Keyed by address, so two equal but separate objects are not taken for one.
  std::unordered_map<const Object*, int> counts_;
  std::unordered_map<const Object*, int> ids_;
  int lastId_ = 0;
};

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20) {
      out += fmt::format("\\u{:04x}", c);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
}

// A new Dumper for each call, since Run moves its output away and the ids have to start again from
// 1.
std::string DumpGraph(const Graph& graph) { return Dumper().Run(graph); }

}  // namespace eng::nrbf
