/*
 * Makes a first pass over an NRBF stream to note where its records stand, then lets a second pass
 * read chosen records straight from those offsets. IndexBuilder walks the bytes from the header to
 * MessageEnd and fills a StreamIndex with entries by object id, class layouts and library names,
 * resolving references only at the end because they may point forward. DirectReader moves its own
 * cursor over the same bytes, jumps by those entries and keeps in their state what became of each
 * record. Build has to finish before a DirectReader starts, since the reader holds pointers to
 * entries and leans on checks the index has made.
 */
#include "engine/serial/nrbf_direct.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "engine/serial/nrbf_records.hpp"

namespace eng::nrbf::detail {

void FallBack() { throw Fallback{}; }

namespace {

// The extra type info that follows a member's or element's binary type.
void ReadAdditionalInfo(Cursor& in, IndexedType& info) {
  // The cursor must end exactly behind the info: a Class gives its name and then its library id,
  // while the types in the default branch have no extra bytes, so reading anything there would
  // shift all that follows.
  switch (info.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: info.primitive = in.PrimitiveTypeByte(); break;
    case BinaryType::SystemClass: info.className = in.RawString(); break;
    case BinaryType::Class:
      info.className = in.RawString();
      info.libraryId = in.I32();
      break;
    default: break;
  }
}

}  // namespace

/// Walks a stream as ReadGraph does, with the same checks and limits, noting where records
/// stand instead of building them. Where ReadGraph fails, this fails.
class IndexBuilder : public Cursor {
 public:
  IndexBuilder(std::span<const std::uint8_t> bytes, const ReadLimits& limits, StreamIndex& index)
      : Cursor(bytes),
        limits_(limits),
        index_(index),
        budget_(bytes.size(), limits.maxSlotsPerByte, limits.maxSlotsBase),
        maxSlots_(budget_.Max()) {}

  // The header is the type byte, the root id, a second id that is only stepped over, and version
  // 1.0. MessageEnd is peeked at and not consumed, and nothing behind it is looked at.
  void Run() {
    if (U8() != record::SerializedStreamHeader) Fail("no header");
    const std::int32_t rootId = I32();
    I32();
    const std::int32_t major = I32();
    const std::int32_t minor = I32();
    if (major != 1 || minor != 0) Fail("version");
    for (;;) {
      if (Peek() == record::MessageEnd) break;
      Record(0, Where::TopLevel, nullptr);
    }
    // These checks wait until all records are known, since a reference or a member type may stand
    // before the record it names. The place of the reference was not kept, hence kNoOffset. A root
    // id of 0 is accepted without an entry.
    for (const std::int32_t id : pendingLibraries_)
      if (!index_.libraries_.contains(id)) Fail("unknown library", kNoOffset);
    for (const std::int32_t id : pendingRefs_)
      if (!index_.Find(id)) Fail("dangling reference", kNoOffset);
    if (rootId != 0 && !index_.Find(rootId)) Fail("no root", kNoOffset);
    index_.rootId_ = rootId;
  }

 private:
  enum class Where { TopLevel, Member, Element };

  // Fills the entry in place, field by field: an entry built elsewhere and copied in whole
  // stalls on reading back what was just written in parts.
  void Register(std::int32_t id, RecordKind kind, std::size_t record, std::size_t body, std::uint32_t layout = 0,
                bool metadata = false) {
    if (id == 0) Fail("object id 0");
    // Find has to come before Put: Put hands out a slot for an id it takes to be free, and setting
    // the kind is what marks that slot as taken.
    if (index_.Find(id)) Fail("duplicate object id");
    IndexEntry& e = index_.Put(id);
    e.kind = kind;
    // Offsets fit 32 bits provided the index was constructed with the size of these same bytes, as
    // its constructor turns away anything above kMaxInput.
    e.record = static_cast<std::uint32_t>(record);
    e.body = static_cast<std::uint32_t>(body);
    e.layout = layout;
    e.metadata = metadata;
  }

  void Primitive(PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte: U8(); return;
      case PrimitiveType::Char: Utf8Char(); return;
      case PrimitiveType::Decimal:
        if (RawString().empty()) Fail("empty Decimal");
        return;
      default: break;
    }
    const std::size_t size = PrimitiveSize(t);
    // Char and Decimal have returned above, so a size of 0 here means a type that cannot stand as
    // a value.
    if (size == 0) Fail("invalid primitive type");
    Need(size);
    Seek(Tell() + size);
  }

  // The library id is only queued, because the library record may come later in the stream.
  // ClassRecord checks the library of the class itself at once.
  void AdditionalInfo(IndexedType& info) {
    ReadAdditionalInfo(*this, info);
    if (info.binaryType == BinaryType::Class) pendingLibraries_.push_back(info.libraryId);
  }

  // A ClassWithId gives its own id and then that of an earlier class whose layout it shares. The
  // other kinds spell their layout out, and it is stored under the next layout index. From there
  // both go the same way: charge the members, register, step over the values.
  void ClassRecord(std::uint8_t type, std::size_t start, int depth) {
    std::int32_t objectId;
    std::uint32_t layoutIndex;
    bool metadata = false;
    if (type == record::ClassWithId) {
      objectId = I32();
      const IndexEntry* first = index_.Find(I32());
      // The id must name a record that gave its metadata in full. A ClassWithId that names another
      // ClassWithId fails, even though that one has a layout too.
      if (!first || !first->metadata) Fail("class metadata id not found");
      layoutIndex = first->layout;
    } else {
      IndexedLayout fresh;
      objectId = I32();
      fresh.name = RawString();
      const std::int32_t count = Count("member count");
      // Each member name takes at least the byte of its length prefix, so a count above the bytes
      // left cannot be met and is refused before anything is reserved for it.
      if (static_cast<std::size_t>(count) > Remaining()) Fail("member count exceeds the input");
      fresh.memberNames.reserve(static_cast<std::size_t>(count));
      for (std::int32_t i = 0; i < count; ++i) fresh.memberNames.push_back(RawString());
      // In a layout without types the entries keep their default binary type, Object, so each
      // member is then stepped over as a record.
      fresh.memberTypes.resize(static_cast<std::size_t>(count));
      fresh.typed = type == record::ClassWithMembersAndTypes || type == record::SystemClassWithMembersAndTypes;
      if (fresh.typed) {
        // The stream holds the type bytes of all members first and their additional infos after
        // that, so the two loops cannot be merged.
        for (auto& t : fresh.memberTypes) t.binaryType = BinaryTypeByte();
        for (auto& t : fresh.memberTypes) AdditionalInfo(t);
      }
      fresh.steps.reserve(fresh.memberTypes.size());
      for (const auto& t : fresh.memberTypes) {
        // A Char is written as UTF-8, a Decimal as text: neither has a fixed size.
        const bool fixed = t.binaryType == BinaryType::Primitive && t.primitive != PrimitiveType::Char &&
                           t.primitive != PrimitiveType::Decimal;
        // Members Int32, String and Double give the steps 4, kRecord and 8. A primitive whose
        // PrimitiveSize is 0 comes out equal to kVariable and so reaches Primitive, which fails on
        // it.
        fresh.steps.push_back(t.binaryType != BinaryType::Primitive ? IndexedLayout::kRecord
                              : fixed ? static_cast<std::uint8_t>(PrimitiveSize(t.primitive))
                                      : IndexedLayout::kVariable);
      }
      fresh.system = !(type == record::ClassWithMembersAndTypes || type == record::ClassWithMembers);
      if (!fresh.system) {
        fresh.libraryId = I32();
        if (!index_.libraries_.contains(fresh.libraryId)) Fail("class names unknown library id");
      }
      layoutIndex = static_cast<std::uint32_t>(index_.layouts_.size());
      // plans_ and layouts_ grow together so that one index serves both. The plan has to be made
      // before the layout is moved away.
      plans_.push_back(PlanOf(fresh));
      index_.layouts_.push_back(std::move(fresh));
      metadata = true;
    }
    const std::size_t members = index_.layouts_[layoutIndex].memberTypes.size();
    // Charged for each object and not once per layout: a ClassWithId needs only nine bytes before
    // its first member, yet may stand for a class with many members.
    budget_.Spend(members, *this);
    // Registered before its members are read, so a nested record that repeats the id fails, and a
    // nested ClassWithId can already name this class as its metadata. Tell() is the offset of the
    // first member here.
    Register(objectId, RecordKind::Class, start, Tell(), layoutIndex, metadata);
    // Indexed each time: a nested record may add plans and move them.
    for (std::size_t k = 0;; ++k) {
      const Step step = plans_[layoutIndex][k];
      if (step.skip != 0) {
        Need(step.skip);
        Seek(Tell() + step.skip);
      }
      if (step.then == Step::kEnd) return;
      if (step.then == IndexedLayout::kRecord)
        Record(depth + 1, Where::Member, nullptr);
      else
        Primitive(index_.layouts_[layoutIndex].memberTypes[step.member].primitive);
    }
  }

  /// How the members of a layout are stepped over: the fixed-size ones between two others at
  /// once (a key-value pair of numbers is one skip), then a record or a variable-size value.
  struct Step {
    static constexpr std::uint8_t kEnd = 1;  // neither kRecord nor kVariable
    std::size_t skip = 0;
    std::uint8_t then = kEnd;  // kEnd, IndexedLayout::kRecord or IndexedLayout::kVariable
    std::uint32_t member = 0;  // the member `then` reads
  };
  // Members Int32, Int64, String and Boolean have the steps 4, 8, kRecord and 1. They become two
  // plan steps: skip 12 and read a record for member 2, then skip 1 and end.
  static std::vector<Step> PlanOf(const IndexedLayout& layout) {
    std::vector<Step> plan;
    Step next;
    for (std::size_t i = 0; i < layout.steps.size(); ++i) {
      const std::uint8_t step = layout.steps[i];
      if (step == IndexedLayout::kRecord || step == IndexedLayout::kVariable) {
        next.then = step;
        next.member = static_cast<std::uint32_t>(i);
        plan.push_back(next);
        next = Step();
      } else {
        next.skip += step;
      }
    }
    // Pushed even when nothing is left to skip, since ClassRecord's loop stops only at a kEnd
    // step. A class without members has this one step alone.
    plan.push_back(next);
    return plan;
  }

  void Elements(const IndexedType& element, std::size_t count, int depth) {
    if (element.binaryType == BinaryType::Primitive) {
      const PrimitiveType t = element.primitive;
      const std::size_t size = PrimitiveSize(t);
      if (t == PrimitiveType::Char) {
        if (count > Remaining()) Fail("array length exceeds the input");
        for (std::size_t i = 0; i < count; ++i) Utf8Char();
      } else if (size != 0) {
        // Dividing keeps count * size from overflowing. These elements are not charged to the
        // budget, because each one has its bytes in the input.
        if (count > Remaining() / size) Fail("array length exceeds the input");
        Seek(Tell() + count * size);
      } else {
        if (count > Remaining()) Fail("array length exceeds the input");
        budget_.Spend(count, *this);
        for (std::size_t i = 0; i < count; ++i) Primitive(t);
      }
      return;
    }
    // A run of nulls covers many elements in a few bytes, so the bytes left say nothing about
    // whether count is reasonable. The budget is what bounds it.
    budget_.Spend(count, *this);
    // A run of 0 means the record was one element. With a count of 5, a string, a run of three
    // nulls and a string take i to 1, 4 and 5. A run of five after the first string would fail, as
    // only four elements remain.
    for (std::size_t i = 0; i < count;) {
      std::uint32_t run = 0;
      Record(depth + 1, Where::Element, &run);
      if (run == 0) {
        ++i;
      } else {
        if (run > count - i) Fail("run of nulls longer than the array");
        i += run;
      }
    }
  }

  void ArrayRecord(std::uint8_t type, std::size_t start, int depth) {
    const std::int32_t objectId = I32();
    std::size_t total = 0;
    IndexedType element;
    if (type == record::BinaryArray) {
      const std::uint8_t arrayType = U8();
      if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) Fail("invalid array type");
      const std::int32_t rank = I32();
      if (rank < 1 || rank > 32) Fail("invalid array rank");
      std::int32_t lengths[32];
      total = 1;
      for (std::int32_t i = 0; i < rank; ++i) {
        const std::int32_t n = Count("array length");
        lengths[i] = n;
        // Checked by division before multiplying, so the total stays within 2^31. At a total of
        // 65536, a next length of 32768 passes and 32769 fails. A length of 0 makes the total 0,
        // and it stays 0.
        if (n != 0 && total > (std::size_t{1} << 31) / static_cast<std::size_t>(n)) Fail("too many elements");
        total *= static_cast<std::size_t>(n);
      }
      // Counts the rows in all dimensions but the last, which the element total can hide. Lengths
      // 3, 4 and 5 have the prefixes 3 and 12, so 15 rows are charged. Lengths 1000000 and 0 hold
      // no elements but still a million rows.
      std::size_t rows = 0;
      std::size_t prefix = 1;
      for (std::int32_t k = 0; k + 1 < rank; ++k) {
        const auto n = static_cast<std::size_t>(lengths[k]);
        if (n != 0 && prefix > maxSlots_ / n) budget_.Exceeded(*this);
        prefix *= n;
        rows += prefix;
        if (rows > maxSlots_) budget_.Exceeded(*this);
      }
      budget_.Spend(rows, *this);
      const auto shape = static_cast<BinaryArrayType>(arrayType);
      // Only the offset shapes carry lower bounds, one per dimension. They are stepped over here
      // and not kept.
      if (shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
          shape == BinaryArrayType::RectangularOffset)
        for (std::int32_t i = 0; i < rank; ++i) I32();
      element.binaryType = BinaryTypeByte();
      AdditionalInfo(element);
    } else {
      total = static_cast<std::size_t>(Count("array length"));
      if (type == record::ArraySinglePrimitive) {
        element.binaryType = BinaryType::Primitive;
        element.primitive = PrimitiveTypeByte();
      } else {
        element.binaryType = type == record::ArraySingleString ? BinaryType::String : BinaryType::Object;
      }
    }
    // The body is set to the record's start because ExpectArray reads the header again from there.
    // Registering before the elements makes a repeated id inside the array fail.
    Register(objectId, RecordKind::Array, start, start);
    Elements(element, total, depth);
  }

  // Reads one value record, along with the library records in front of it. nullRun is written only
  // where an Element stands, so the other callers pass nullptr.
  void Record(int depth, Where where, std::uint32_t* nullRun) {
    if (depth > limits_.maxDepth) Fail("records nested too deep");
    for (;;) {
      const std::size_t start = Tell();
      const std::uint8_t type = U8();
      switch (type) {
        case record::BinaryLibrary: {
          const std::int32_t id = I32();
          std::string name = LengthPrefixedString();
          if (!index_.libraries_.emplace(id, std::move(name)).second) Fail("duplicate library id");
          // A library record is not a value, so the loop goes on to the record behind it.
          continue;
        }
        case record::ClassWithId:
        case record::SystemClassWithMembers:
        case record::ClassWithMembers:
        case record::SystemClassWithMembersAndTypes:
        case record::ClassWithMembersAndTypes: ClassRecord(type, start, depth); return;
        case record::BinaryObjectString: {
          const std::int32_t id = I32();
          const std::size_t text = Tell();
          RawString();
          Register(id, RecordKind::String, start, text);
          return;
        }
        case record::BinaryArray:
        case record::ArraySinglePrimitive:
        case record::ArraySingleObject:
        case record::ArraySingleString: ArrayRecord(type, start, depth); return;
        case record::MemberPrimitiveTyped:
          // Here and in the cases below, break leaves the switch and lands on the Fail after it.
          if (where == Where::TopLevel) break;
          Primitive(PrimitiveTypeByte());
          return;
        case record::MemberReference:
          if (where == Where::TopLevel) break;
          pendingRefs_.push_back(I32());
          return;
        case record::ObjectNull: return;
        case record::ObjectNullMultiple256:
        case record::ObjectNullMultiple: {
          if (where != Where::Element) break;
          const std::int64_t n = type == record::ObjectNullMultiple256 ? U8() : static_cast<std::int64_t>(I32());
          // A count of 0 must not get through, because Elements takes a run of 0 to mean a single
          // element.
          if (n < 1) Fail("invalid null count");
          *nullRun = static_cast<std::uint32_t>(n);
          return;
        }
        default: break;
      }
      Fail("unexpected record");
    }
  }

  const ReadLimits& limits_;
  StreamIndex& index_;
  // Must stay declared before maxSlots_, whose initializer calls budget_.Max(): members are
  // initialized in the order of their declaration.
  SlotBudget budget_;
  std::size_t maxSlots_;
  std::vector<std::int32_t> pendingRefs_;
  std::vector<std::int32_t> pendingLibraries_;
  std::vector<std::vector<Step>> plans_;  // by layout index
};

// An input of 4000 bytes keeps ids of magnitude up to 1016 in the table and reserves room for 516
// entries. Larger magnitudes go to far_, so one huge id cannot blow up the table.
StreamIndex::StreamIndex(std::size_t inputSize) : denseLimit_(inputSize / 4 + 16) {
  if (inputSize > kMaxInput) FallBack();
  // Room for every id a stream of well-formed records could have, in address space only: the
  // table grows into it without being copied, and only the pages it fills are ever touched.
  byMagnitude_.reserve(inputSize / 8 + 16);
}

IndexEntry& StreamIndex::Put(std::int32_t id) {
  const std::uint64_t magnitude = Magnitude(id);
  if (magnitude <= denseLimit_) {
    if (magnitude >= byMagnitude_.size()) {
      const std::size_t room = byMagnitude_.capacity();
      const std::size_t want = static_cast<std::size_t>(magnitude) + 1;
      // Inside the reserved room the table grows by 1024 entries or more, but not past the room.
      // Beyond it, the size at least doubles. With a capacity of 516, id 1 resizes an empty table
      // to 516 and id 600 then takes it to 1032. That second step moves the entries, so a
      // reference to one must not be held across a Put.
      byMagnitude_.resize(want <= room ? std::min(room, std::max(want, byMagnitude_.size() + 1024))
                                       : std::max(want, byMagnitude_.size() * 2));
    }
    IndexEntry& slot = byMagnitude_[magnitude];
    if (slot.kind == RecordKind::None) {
      slot.negative = id < 0;
      return slot;
    }
  }
  // Reached when the magnitude is too large or its slot already holds the id of the other sign.
  // After ids 7 and then -7, the table keeps 7 and -7 lives here.
  IndexEntry& e = far_[id];
  e.negative = id < 0;
  return e;
}

void StreamIndex::Build(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  IndexBuilder builder(bytes, limits, *this);
  builder.Run();
}

const std::string* StreamIndex::Library(std::int32_t id) const {
  auto it = libraries_.find(id);
  return it == libraries_.end() ? nullptr : &it->second;
}

IndexEntry& DirectReader::Referenced(std::int32_t id) {
  IndexEntry* e = index_.Find(id);
  if (!e) FallBack();
  return *e;
}

DirectReader::Token DirectReader::Next(bool element) {
  for (;;) {
    const std::size_t start = Tell();
    const std::uint8_t type = U8();
    Token t;
    switch (type) {
      case record::BinaryLibrary:
        I32();
        RawString();
        continue;
      case record::ObjectNull: return t;
      case record::ObjectNullMultiple256:
      case record::ObjectNullMultiple:
        // One member cannot take a run of nulls, so runs are accepted only between array elements.
        if (!element) FallBack();
        t.kind = Token::Kind::NullRun;
        t.run = type == record::ObjectNullMultiple256 ? U8() : static_cast<std::uint32_t>(I32());
        if (t.run == 0) FallBack();
        return t;
      case record::MemberReference:
        t.kind = Token::Kind::Ref;
        t.entry = &Referenced(I32());
        return t;
      case record::BinaryObjectString:
        t.kind = Token::Kind::String;
        t.entry = &Referenced(I32());
        t.text = Tell();
        // The id must belong to the record at this very offset. Otherwise the cursor is not where
        // the index saw that record begin.
        if (t.entry->record != start) FallBack();
        RawString();
        return t;
      case record::ClassWithId:
      case record::SystemClassWithMembers:
      case record::ClassWithMembers:
      case record::SystemClassWithMembersAndTypes:
      case record::ClassWithMembersAndTypes:
        t.kind = Token::Kind::Class;
        t.entry = &Referenced(I32());
        if (t.entry->record != start || t.entry->kind != RecordKind::Class) FallBack();
        // Jumps over the name, member names and types, or over the metadata id of a ClassWithId,
        // so the caller finds the first member either way.
        Seek(t.entry->body);
        return t;
      // Typed primitives and arrays standing inline end up here as well, although the index
      // accepts them.
      default: FallBack();
    }
  }
}

void DirectReader::StringOf(const Token& t, std::string& out) {
  std::size_t at = t.text;
  if (t.kind == Token::Kind::Ref) {
    if (t.entry->kind != RecordKind::String) FallBack();
    at = t.entry->body;
  } else if (t.kind != Token::Kind::String) {
    FallBack();
  }
  // The string of a reference may lie anywhere in the stream, so the cursor is put back for the
  // caller to go on with the next value.
  const std::size_t back = Tell();
  Seek(at);
  const std::string_view raw = RawString();
  Seek(back);
  out.assign(raw.data(), raw.size());
  SanitizeUtf8(out);
}

bool DirectReader::SameType(const IndexedType& file, const TypeInfo& declared) const {
  if (file.binaryType != declared.binaryType) return false;
  switch (declared.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return file.primitive == declared.primitive;
    case BinaryType::SystemClass: return file.className == declared.className;
    case BinaryType::Class: {
      const std::string* library = index_.Library(file.libraryId);
      // Library ids are numbers local to one stream, so the names behind them are compared.
      return file.className == declared.className && library && *library == declared.library;
    }
    default: return true;
  }
}

bool DirectReader::Fits(const IndexEntry& e, const StaticLayout& layout) {
  if (e.kind != RecordKind::Class) return false;
  IndexedLayout& file = index_.Layout(e.layout);
  // Objects that share a layout compare all their names and types only once, then match by this
  // pointer. It remembers the last declared layout that fitted, so only a success is stored.
  if (file.fits == &layout) return true;
  const ClassLayout& declared = *layout.layout;
  if (!file.typed || file.name != declared.name || file.system != declared.IsSystem()) return false;
  if (!file.system) {
    const std::string* library = index_.Library(file.libraryId);
    if (!library || *library != declared.library) return false;
  }
  if (file.memberNames.size() != declared.memberNames.size()) return false;
  for (std::size_t i = 0; i < declared.memberNames.size(); ++i)
    if (file.memberNames[i] != declared.memberNames[i] || !SameType(file.memberTypes[i], declared.memberTypes[i]))
      return false;
  file.fits = &layout;
  return true;
}

std::size_t DirectReader::ExpectArray(const IndexEntry& e, const TypeInfo& element, int rank, std::int32_t* dims) {
  if (e.kind != RecordKind::Array) FallBack();
  Seek(e.record);
  const std::uint8_t type = U8();
  I32();  // its id
  IndexedType found;
  if (type == record::BinaryArray) {
    const auto shape = static_cast<BinaryArrayType>(U8());
    // A single dimension may be written as Single or Jagged. The offset shapes never fit, so no
    // lower bounds have to be read after the lengths.
    const bool fits = rank == 1 ? shape == BinaryArrayType::Single || shape == BinaryArrayType::Jagged
                                : shape == BinaryArrayType::Rectangular;
    if (!fits || I32() != rank) FallBack();
    for (int i = 0; i < rank; ++i) dims[i] = I32();
    found.binaryType = BinaryTypeByte();
    ReadAdditionalInfo(*this, found);
  } else {
    if (rank != 1) FallBack();
    dims[0] = I32();
    if (type == record::ArraySinglePrimitive) {
      found.binaryType = BinaryType::Primitive;
      found.primitive = PrimitiveTypeByte();
    } else if (type == record::ArraySingleString) {
      found.binaryType = BinaryType::String;
    } else {
      found.binaryType = BinaryType::Object;
    }
  }
  if (!SameType(found, element)) FallBack();
  std::size_t total = 1;
  for (int i = 0; i < rank; ++i) {
    if (dims[i] < 0) FallBack();
    total *= static_cast<std::size_t>(dims[i]);
  }
  return total;
}

void DirectReader::AddBuilt(IndexEntry& e, std::shared_ptr<void> object, const void* tag, void (*zero)(void*)) {
  built_.push_back(Built{std::move(object), tag, zero});
  // The size after the push is the position plus one: the first object gets state 1, leaving 0 for
  // records not reached. The push may move built_, so a pointer from FindBuilt does not outlast
  // it.
  e.state = static_cast<std::int32_t>(built_.size());
}

void DirectReader::RunDeferred() {
  // The size is read anew each round, so what a fill appends runs in this same loop. If A defers B
  // and C, and B defers D, the order is A, B, C, D.
  for (std::size_t next = 0; next < deferred_.size(); ++next) {
    const Deferred d = deferred_[next];  // a copy: filling defers more
    d.fill(*this, *d.entry, d.object);
  }
  deferred_.clear();
}

void DirectReader::ReleaseAll(bool zero) {
  // Deferred fills hold raw pointers to objects, so they go first. Zeroing is finished before
  // built_ is cleared: until then built_ still owns each object, and none is destroyed while
  // another is being zeroed.
  deferred_.clear();
  if (zero)
    for (Built& built : built_) built.zero(built.object.get());
  built_.clear();
}

}  // namespace eng::nrbf::detail
