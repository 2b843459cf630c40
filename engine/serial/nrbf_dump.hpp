#pragma once
#include <string>

#include "engine/serial/nrbf_graph.hpp"

namespace eng::nrbf {

/// The dump format of NRBF.md: the graph as one line of JSON (no trailing newline). Lists print
/// as their `_size` items, dictionaries as [key,value] pairs, shared objects as "$id" / "$ref".
/// Iterative, so any depth of reference chain prints without deep recursion.
std::string DumpGraph(const Graph& graph);

/// Appends `text` as a JSON string in the dump's escaping ('"' and '\' escaped, below U+0020 as
/// \u00xx, everything else as is).
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace eng::nrbf
