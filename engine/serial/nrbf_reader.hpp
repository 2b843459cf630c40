#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/result.hpp"
#include "engine/serial/nrbf_graph.hpp"

namespace eng::nrbf {

/// Bounds the reader applies on top of the input's own length.
struct ReadLimits {
  /// Deepest nesting of inline records (structs in structs, arrays in members).
  int maxDepth = 64;
  /// Most member and array element slots in one graph, beyond those of primitive arrays, whose
  /// size the input bounds byte for byte. A run of nulls costs 5 input bytes but may stand for
  /// millions of slots, so this caps it: by default 4 slots per input byte plus 1 Mi.
  std::size_t maxSlotsPerByte = 4;
  std::size_t maxSlotsBase = 1u << 20;
};

/// Reads an MS-NRBF stream into a generic graph. On malformed, truncated or hostile input it
/// fails with one line saying what and at which byte offset; it never crashes, and allocates at
/// most in proportion to the input. Strings that are not valid UTF-8
/// get U+FFFD for each bad byte, as .NET decodes them. Bytes after MessageEnd are ignored.
Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace eng::nrbf
