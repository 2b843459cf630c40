#pragma once
#include <cstdint>
#include <vector>

#include "engine/serial/nrbf_graph.hpp"

namespace eng::nrbf {

/// Writes the graph reachable from `graph.root` as .NET's formatter does: header (root id 1),
/// the root record, then each referenced object once at top level in first-reference order;
/// strings inline at first use and referenced after (equal texts share one record); value
/// types inline with negative ids; a library record just before the first record that needs
/// it; ClassWithId for repeated layouts; null runs compressed; MessageEnd. A null root is
/// written as root id 0 and an ObjectNull record. Members missing a primitive value are
/// written as zero, so every output is well formed.
std::vector<std::uint8_t> WriteGraph(const Graph& graph);

}  // namespace eng::nrbf
