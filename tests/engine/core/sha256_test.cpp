// SHA-256 against the FIPS 180-4 example messages and a few lengths at the padding's edges, fed
// whole and in pieces.
#include "engine/core/sha256.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// This is a view and copies nothing, so the string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Vector {
  std::string message;
  const char* digest;
};

// Padding adds one marker byte and an 8-byte length, and fills up to 64-byte blocks. 55 bytes are
// the most that fit one block (55 + 1 + 8 = 64), 63 leave room for the marker alone, and 64 push
// all the padding into a second block.
std::vector<Vector> Vectors() {
  return {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrs"
       "tu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
}

TEST(Sha256Test, TheStandardVectorsHashToTheirDigests) {
  for (const Vector& v : Vectors()) {
    SCOPED_TRACE(std::to_string(v.message.size()) + " bytes");
    EXPECT_EQ(eng::Sha256::Hex(eng::Sha256::Of(Bytes(v.message))), v.digest);
  }
}

TEST(Sha256Test, PiecesOfAnySizeHashAsTheWhole) {
  for (const Vector& v : Vectors()) {
    // In one-byte pieces the longest message would take a million updates.
    if (v.message.size() > 200) continue;
    // 64 fills a block exactly, 65 runs one byte past it, and 55 makes later pieces straddle a
    // block's edge.
    for (std::size_t piece : {1u, 3u, 55u, 64u, 65u}) {
      SCOPED_TRACE(std::to_string(v.message.size()) + " bytes in pieces of " + std::to_string(piece));
      eng::Sha256 hash;
      const auto all = Bytes(v.message);
      for (std::size_t at = 0; at < all.size(); at += piece)
        hash.Update(all.subspan(at, std::min(piece, all.size() - at)));
      // An empty update must change nothing. For the empty message it is the only update, as the
      // loop above never runs.
      hash.Update({});
      EXPECT_EQ(eng::Sha256::Hex(hash.Finish()), v.digest);
    }
  }
}

}  // namespace
