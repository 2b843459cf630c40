#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// True when a resource path taken from data is safe to resolve inside the content root:
/// relative, no "..", no drive letter, no URL scheme, no backslash.
bool IsSafeResourcePath(std::string_view path);

/// The file name without folder and extension ("Audio/Effects/金币掉落.ogg" -> "金币掉落").
std::string ResourceName(std::string_view path);

}  // namespace eng
