#pragma once
// The typed direct read against the generic one, on any bytes.
#include <gtest/gtest.h>

#include <span>

#include "engine/serial/nrbf_schema.hpp"

namespace nrbftest {

/// Reads `bytes` as a T both ways. Where the direct read takes the stream, the generic read must
/// succeed without repairs and give objects that serialise to the same bytes (Deserialize gives
/// the direct read's objects then, else the generic read's result). A failed read reports no
/// repairs. Returns whether the direct read took the stream.
template <class T>
bool ExpectReadsAgree(std::span<const std::uint8_t> bytes) {
  eng::nrbf::Repairs repairs;
  auto generic = eng::nrbf::DeserializeGeneric<T>(bytes, &repairs);
  if (!generic) {
    EXPECT_TRUE(repairs.empty()) << "a failed read reports no repairs";
  }
  auto direct = eng::nrbf::DeserializeDirect<T>(bytes);
  if (!direct) return false;
  EXPECT_TRUE(generic) << "the direct read took a stream the generic read refuses: " << generic.Error();
  if (!generic) return true;
  EXPECT_TRUE(repairs.empty()) << "the direct read took a stream that needs mending";
  EXPECT_EQ(*direct == nullptr, generic.Value() == nullptr);
  if (*direct && generic.Value()) {
    auto a = eng::nrbf::Serialize(*direct);
    auto b = eng::nrbf::Serialize(generic.Value());
    EXPECT_TRUE(a && b);
    if (a && b) {
      EXPECT_TRUE(a.Value() == b.Value()) << "the two reads give different objects";
    }
  }
  return true;
}

}  // namespace nrbftest
