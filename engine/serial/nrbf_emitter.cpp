/*
 * Writes an NRBF stream front to back into the caller's byte vector. Begin writes the header and
 * registers the root as id 1; the caller then writes the root's record, and Finish writes the
 * records queued meanwhile. A reference to a new object takes its id at once from nextId_ and
 * queues the object's record, so long reference chains do not recurse. The lookup tables are lent
 * to one emitter at a time, and the destructor hands them back after trimming the buffer to the
 * bytes written.
 */
#include "engine/serial/nrbf_emitter.hpp"

#include <algorithm>
#include <atomic>
#include <functional>

#include "engine/serial/nrbf_records.hpp"

namespace eng::nrbf::detail {
namespace {

std::atomic<std::size_t> layoutCount{0};

// Tables bigger than this (a huge graph's) are let go rather than kept for the next write.
constexpr std::size_t kKeptSharedSlots = std::size_t{1} << 17;

}  // namespace

std::unique_ptr<Emitter::Tables>& Emitter::KeptTables() {
  thread_local std::unique_ptr<Tables> kept;
  return kept;
}

std::unique_ptr<Emitter::Tables> Emitter::BorrowTables() {
  // A nested write (none today) finds none kept and makes its own.
  std::unique_ptr<Tables>& kept = KeptTables();
  std::unique_ptr<Tables> t = kept ? std::move(kept) : std::make_unique<Tables>();
  t->queue.clear();
  t->queue.reserve(256);
  t->shared.Clear();
  // Views left from the last write may point at freed text, so the slots are wiped while the grown
  // size is kept. Sizes start at 512 and double, which keeps the power of two that FindString's
  // mask needs.
  t->strings.assign(std::max<std::size_t>(512, t->strings.size()), StringSlot{{}, 0, 0});
  t->metadataIds.assign(layoutCount.load() + 16, 0);
  t->comparers.clear();
  return t;
}

void Emitter::ReturnTables(std::unique_ptr<Tables> tables) {
  if (tables->shared.capacity() > kKeptSharedSlots) return;
  KeptTables() = std::move(tables);
}

StaticLayout::StaticLayout(ClassLayout made)
    : layout(std::make_shared<const ClassLayout>(std::move(made))), index(layoutCount++) {}

Emitter::Emitter(std::vector<std::uint8_t>& out, std::size_t expected, Start start)
    : out_(out),
      pos_(start == Start::Overwrite ? 0 : out.size()),
      tables_(BorrowTables()),
      queue_(tables_->queue),
      shared_(tables_->shared),
      strings_(tables_->strings),
      metadataIds_(tables_->metadataIds),
      comparers_(tables_->comparers) {
  // Resizing zero-fills what it adds: a kept buffer that has the room is written over as it is.
  const std::size_t room = pos_ + std::max(expected + expected / 8, std::size_t{1} << 16);
  // An appending emitter has to resize, since `room` lies past the present end; an overwriting one
  // may keep a larger buffer. With `expected` 800000 the room is 900000 bytes past pos_, and with
  // 0 it is 65536.
  if (start == Start::Append || out_.size() < room) out_.resize(room);
}

Emitter::~Emitter() {
  out_.resize(pos_);
  ReturnTables(std::move(tables_));
}

// Doubling keeps repeated small writes cheap; `pos_ + n` covers a single write larger than that.
// The buffer may move, so a pointer from Room holds only until the next Room call.
void Emitter::Grow(std::size_t n) { out_.resize(std::max(out_.size() * 2, pos_ + n)); }

void Emitter::Begin(std::string_view library, const void* root, const void* tag) {
  library_ = std::string(library);
  U8(record::SerializedStreamHeader);
  I32(1);
  I32(-1);
  I32(1);
  I32(0);
  nextId_ = 2;
  if (!library_.empty()) {
    U8(record::BinaryLibrary);
    // The library takes id 2, which LibraryId relies on, so the next object gets 3; with no
    // library it gets 2.
    I32(nextId_++);
    Lps(library_);
  }
  // Known before its members are written, so a member pointing back at the root becomes a
  // reference to 1 and does not queue it again.
  shared_.Put(root, tag, 1);
}

void Emitter::BeginNull() {
  U8(record::SerializedStreamHeader);
  I32(0);
  I32(-1);
  I32(1);
  I32(0);
  U8(record::ObjectNull);
}

void Emitter::Finish() {
  // By index and with size() read anew, because a record can append to the queue and move its
  // storage.
  for (std::size_t head = 0; head < queue_.size(); ++head) {
    const Queued next = queue_[head];  // a copy: the record may queue more
    next.record(*this, next.id, next.object);
  }
  U8(record::MessageEnd);
}

// The prefix counts bytes, seven bits at a time from the low end, with the high bit set while more
// follow: 300 becomes AC 02.
void Emitter::Lps(std::string_view text) {
  auto n = static_cast<std::uint32_t>(text.size());
  while (n >= 0x80) {
    U8(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  U8(static_cast<std::uint8_t>(n));
  Put(text.data(), text.size());
}

// Takes one UTF-16 unit from Raw, so three bytes are enough: U+20AC becomes E2 82 AC.
void Emitter::Utf8Char(std::uint32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone surrogate, as .NET's encoder does
  if (c < 0x80) {
    U8(static_cast<std::uint8_t>(c));
  } else if (c < 0x800) {
    U8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
    U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  } else {
    U8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
    U8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
    U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  }
}

void Emitter::NullRun(std::size_t count) {
  if (count == 1) {
    U8(record::ObjectNull);
  } else if (count < 256) {
    U8(record::ObjectNullMultiple256);
    U8(static_cast<std::uint8_t>(count));
  } else {
    U8(record::ObjectNullMultiple);
    I32(static_cast<std::int32_t>(count));
  }
}

void Emitter::Reference(std::int32_t id) { Record(record::MemberReference, id); }

// Returns the id cell for `text`. A zero there means the text is new, and the caller must fill it
// in before the next lookup, or the slot still counts as free. The slot keeps a view, so the
// string has to outlive the write. The probe ends because String keeps at least half the slots
// free.
std::int32_t* Emitter::FindString(std::string_view text, std::size_t hash) {
  const std::size_t mask = strings_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    StringSlot& slot = strings_[i];
    if (slot.id == 0) {
      slot.text = text;
      slot.hash = hash;
      return &slot.id;
    }
    if (slot.hash == hash && slot.text == text) return &slot.id;
  }
}

void Emitter::GrowStrings() {
  std::vector<StringSlot> old(strings_.size() * 2, StringSlot{{}, 0, 0});
  old.swap(strings_);
  for (const StringSlot& s : old)
    if (s.id != 0) *FindString(s.text, s.hash) = s.id;
}

void Emitter::String(const std::string& text) {
  const std::size_t hash = std::hash<std::string_view>()(text);
  std::int32_t* id = FindString(text, hash);
  if (*id != 0) {
    Reference(*id);
    return;
  }
  *id = nextId_++;
  U8(record::BinaryObjectString);
  I32(*id);
  Lps(text);
  // In a table of 512 the 257th distinct text triggers the growth. That moves the slots, so `id`
  // must not be used afterwards.
  if (++stringCount_ * 2 > strings_.size()) GrowStrings();
}

// Not entered in shared_, so calling this twice for one object writes it twice under two ids.
void Emitter::Fresh(const void* object, RecordFn record) {
  const std::int32_t id = nextId_++;
  Reference(id);
  Enqueue(object, record, id);
}

void Emitter::Shared(const void* object, const void* tag, RecordFn record) {
  if (!object) {
    U8(record::ObjectNull);
    return;
  }
  if (const std::int32_t known = shared_.Get(object, tag); known != 0) {
    Reference(known);
    return;
  }
  const std::int32_t id = nextId_++;
  // Registered before the record is written, so a cycle or a second holder finds this id.
  shared_.Put(object, tag, id);
  Reference(id);
  Enqueue(object, record, id);
}

void Emitter::Comparer(const StaticLayout& comparer) {
  // .NET shares one comparer per type name, whatever C++ key type asked for it.
  const std::string& name = comparer.layout->name;
  for (const auto& [known, id] : comparers_)
    if (*known == name) {
      Reference(id);
      return;
    }
  const std::int32_t id = nextId_++;
  comparers_.emplace_back(&name, id);
  Reference(id);
  Enqueue(
      &comparer,
      [](Emitter& e, std::int32_t at, const void* c) { e.Metadata(*static_cast<const StaticLayout*>(c), at); }, id);
}

std::int32_t Emitter::LibraryId(const std::string& library) {
  if (library_.empty() || library != library_) throw OtherLibrary{};
  return 2;
}

void Emitter::AdditionalInfo(const TypeInfo& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
    case BinaryType::SystemClass: Lps(t.className); break;
    case BinaryType::Class:
      Lps(t.className);
      I32(LibraryId(t.library));
      break;
    default: break;
  }
}

void Emitter::Metadata(const StaticLayout& s, std::int32_t id) {
  if (s.index >= metadataIds_.size()) metadataIds_.resize(s.index + 16, 0);
  if (const std::int32_t first = metadataIds_[s.index]; first != 0) {
    Record(record::ClassWithId, id, first);
    return;
  }
  metadataIds_[s.index] = id;
  const ClassLayout& layout = *s.layout;
  U8(layout.IsSystem() ? record::SystemClassWithMembersAndTypes : record::ClassWithMembersAndTypes);
  I32(id);
  Lps(layout.name);
  I32(static_cast<std::int32_t>(layout.memberNames.size()));
  for (const auto& name : layout.memberNames) Lps(name);
  // The type bytes of all members come first, then the extra info of those that need it, in the
  // same member order; a reader pairs them by position.
  for (const TypeInfo& t : layout.memberTypes) U8(static_cast<std::uint8_t>(t.binaryType));
  for (const TypeInfo& t : layout.memberTypes) AdditionalInfo(t);
  if (!layout.IsSystem()) I32(LibraryId(layout.library));
}

void Emitter::ArrayHeader(std::int32_t id, const TypeInfo& element, std::size_t length, BinaryArrayType arrayType) {
  const auto n = static_cast<std::int32_t>(length);
  switch (element.binaryType) {
    case BinaryType::Primitive:
      Record(record::ArraySinglePrimitive, id, n);
      U8(static_cast<std::uint8_t>(element.primitive));
      return;
    case BinaryType::String: Record(record::ArraySingleString, id, n); return;
    case BinaryType::Object: Record(record::ArraySingleObject, id, n); return;
    // Other element types need the general record, here with rank 1; `arrayType` matters in this
    // case alone.
    default:
      U8(record::BinaryArray);
      I32(id);
      U8(static_cast<std::uint8_t>(arrayType));
      I32(1);
      I32(n);
      U8(static_cast<std::uint8_t>(element.binaryType));
      AdditionalInfo(element);
      return;
  }
}

void Emitter::RectangularHeader(std::int32_t id, const TypeInfo& element, std::int32_t rows, std::int32_t cols) {
  U8(record::BinaryArray);
  I32(id);
  U8(static_cast<std::uint8_t>(BinaryArrayType::Rectangular));
  I32(2);
  I32(rows);
  I32(cols);
  U8(static_cast<std::uint8_t>(element.binaryType));
  AdditionalInfo(element);
}

}  // namespace eng::nrbf::detail
