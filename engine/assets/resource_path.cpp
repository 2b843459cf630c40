/*
 * Checks and takes apart resource paths as plain text, without looking at the disk.
 */
#include "engine/assets/resource_path.hpp"

namespace eng {

bool IsSafeResourcePath(std::string_view path) {
  if (path.empty()) return false;
  // Joining a root with an absolute path would drop the root, and a backslash separates folders on
  // Windows, where the split below would not see it.
  if (path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  if (path.find(':') != std::string_view::npos) return false;  // drive letters and URL schemes
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string ResourceName(std::string_view path) {
  std::size_t slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.find_last_of('.');
  // The dot > 0 test keeps a name such as ".json" whole; "a.b.json" gives "a.b".
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace eng
