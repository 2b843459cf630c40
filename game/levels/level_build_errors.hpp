#pragma once
#include <string>
#include <vector>

/// What went wrong while building one attempt's rooms (a missing template, an unmeasurable
/// room); the driver rejects the attempt when anything is noted.
namespace level_build {

void Note(std::string what);
const std::vector<std::string>& Notes();
void Clear();

}  // namespace level_build
