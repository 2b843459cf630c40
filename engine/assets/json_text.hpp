#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/result.hpp"

namespace eng {

/// A place in a text: line and column from 1, the column counted in characters (a UTF-8
/// sequence is one), as an editor shows it.
struct TextPosition {
  int line = 1;
  int column = 1;
};

/// The place of byte `offset` of `text`; an offset at or past the end gives the place just after
/// the last character.
TextPosition PositionInText(std::string_view text, std::size_t offset);

/// Parses a whole JSON document. This is the one JSON text reader of content: tables, templates,
/// scenes and the layer matrix. Fails with "line L, column C: reason" on malformed or empty text,
/// and on an object that holds one key twice (a plain parse would keep the last copy silently).
/// A number past the double range is refused by name, without a place.
Result<nlohmann::ordered_json> ParseJsonText(std::string_view text);

}  // namespace eng
