#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serial/nrbf_graph.hpp"

/// The byte end of the readers: bounds-checked little-endian reads, length-prefixed strings and
/// UTF-8 chars, with one wording of every failure. The generic reader, the stream index and the
/// typed direct reader all read through it, so they agree on what a malformed stream is.
namespace eng::nrbf::detail {

/// A malformed stream: what and (usually) at which byte.
struct ReadFailure {
  std::string message;
};

/// Replaces every byte that does not start or continue a valid UTF-8 sequence with U+FFFD.
void SanitizeUtf8(std::string& text);

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

  static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);
  [[noreturn]] void Fail(const std::string& what) const { Fail(what, pos_); }
  [[noreturn]] static void Fail(const std::string& what, std::size_t at);

  std::size_t Tell() const { return pos_; }
  void Seek(std::size_t at) { pos_ = at; }
  std::size_t Size() const { return size_; }
  const std::uint8_t* Data() const { return data_; }
  std::size_t Remaining() const { return size_ - pos_; }
  void Need(std::size_t n) const {
    if (Remaining() < n) NeedFailed(n);
  }
  std::uint8_t Peek() const {
    Need(1);
    return data_[pos_];
  }
  std::uint8_t U8() {
    Need(1);
    return data_[pos_++];
  }
  std::uint64_t LittleEndian(std::size_t n) {
    Need(n);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(4))); }
  /// A non-negative count.
  std::int32_t Count(const char* what);
  /// The byte length of a length-prefixed string, leaving the cursor at its first byte (checked
  /// to be in the input).
  std::uint32_t StringLength();
  /// A length-prefixed string, invalid UTF-8 replaced.
  std::string LengthPrefixedString();
  /// A length-prefixed string as it stands in the input, unchecked UTF-8.
  std::string_view RawString();
  /// One UTF-16 unit written as UTF-8 (a Char): an encoded surrogate reads as U+FFFD.
  char16_t Utf8Char();
  PrimitiveType PrimitiveTypeByte();
  BinaryType BinaryTypeByte();

 private:
  [[noreturn]] void NeedFailed(std::size_t n) const;

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

/// The object ids of one stream. Ids count up from 1 (value types down from -1), one per record
/// of at least five bytes, so those up to a quarter of the input's size go to flat tables that
/// grow with them and the rest to a hash map. V has a null state (IsNull) for a free slot.
template <class V>
class IdTable {
 public:
  explicit IdTable(std::size_t inputSize) : denseLimit_(inputSize / 4 + 16) {}
  /// The value under `id`, or nullptr.
  V* Find(std::int32_t id) {
    const std::uint64_t magnitude = Magnitude(id);
    std::vector<V>& table = id < 0 ? negative_ : positive_;
    if (magnitude < table.size()) return table[magnitude].IsNull() ? nullptr : &table[magnitude];
    if (magnitude <= denseLimit_) return nullptr;
    auto it = far_.find(id);
    return it == far_.end() ? nullptr : &it->second;
  }
  /// Sets the value under `id` unless the id is taken; false (and nothing changed) when it is.
  bool Insert(std::int32_t id, const V& value) {
    const std::uint64_t magnitude = Magnitude(id);
    if (magnitude > denseLimit_) return far_.emplace(id, value).second;
    std::vector<V>& table = id < 0 ? negative_ : positive_;
    if (magnitude >= table.size()) table.resize(std::max<std::size_t>(magnitude + 1, table.size() * 2));
    if (!table[magnitude].IsNull()) return false;
    table[magnitude] = value;
    return true;
  }

 private:
  static std::uint64_t Magnitude(std::int32_t id) {
    return id < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(id)) : static_cast<std::uint64_t>(id);
  }
  std::uint64_t denseLimit_;
  std::vector<V> positive_;
  std::vector<V> negative_;
  std::unordered_map<std::int32_t, V> far_;
};

/// The member and element slots a stream may spend (ReadLimits), beyond primitive arrays.
class SlotBudget {
 public:
  SlotBudget(std::size_t inputSize, std::size_t perByte, std::size_t base) : max_(base + perByte * inputSize) {}
  std::size_t Max() const { return max_; }
  void Spend(std::size_t slots, const Cursor& at) {
    if (slots > max_ || slots > max_ - used_) Exceeded(at);
    used_ += slots;
  }
  [[noreturn]] void Exceeded(const Cursor& at) const;

 private:
  std::size_t max_;
  std::size_t used_ = 0;
};

}  // namespace eng::nrbf::detail
