#include "engine/assets/json_text.hpp"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

std::string At(std::string_view text, std::size_t offset, std::string_view reason) {
  const TextPosition p = PositionInText(text, offset);
  return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " + std::string(reason);
}

// A key as a JSON pointer segment ("~" and "/" escaped), so the path reads back unambiguously.
std::string PointerSegment(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

struct Duplicate {
  std::string key;
  std::size_t offset = 0;  // of the second copy's opening quote
  std::string path;        // JSON pointer of the object holding it
};

// One open object or array of the scan.
struct Frame {
  bool object = false;
  bool expectKey = false;  // the next string of an object is a key
  std::unordered_set<std::string> keys;
  std::string key;  // the member being read
  int index = 0;    // the element being read
};

// The first key that one object holds twice. Runs only over text the parser accepted, so the
// grammar can be trusted: strings are closed and brackets balance.
std::optional<Duplicate> FirstDuplicateKey(std::string_view text) {
  std::vector<Frame> frames;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '{': frames.push_back({true, true, {}, {}, 0}); break;
      case '[': frames.push_back({false, false, {}, {}, 0}); break;
      case '}':
      case ']': frames.pop_back(); break;
      case ',':
        if (frames.back().object)
          frames.back().expectKey = true;
        else
          ++frames.back().index;
        break;
      case '"': {
        const std::size_t start = i;
        bool escaped = false;
        for (++i; text[i] != '"'; ++i)
          if (text[i] == '\\') {
            escaped = true;
            ++i;
          }
        if (frames.empty() || !frames.back().expectKey) break;
        Frame& top = frames.back();
        top.expectKey = false;
        std::string key(text.substr(start + 1, i - start - 1));
        if (escaped) key = Json::parse(text.substr(start, i - start + 1)).get<std::string>();
        if (top.keys.insert(key).second) {
          top.key = std::move(key);
          break;
        }
        std::string path;
        for (std::size_t f = 0; f + 1 < frames.size(); ++f)
          path += "/" + (frames[f].object ? PointerSegment(frames[f].key) : std::to_string(frames[f].index));
        return Duplicate{std::move(key), start, path.empty() ? "/" : path};
      }
      default: break;
    }
  }
  return std::nullopt;
}

}  // namespace

TextPosition PositionInText(std::string_view text, std::size_t offset) {
  TextPosition p;
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++p.line;
      p.column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++p.column;
    }
  }
  return p;
}

Result<Json> ParseJsonText(std::string_view text) {
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // e.byte counts the bytes read, the offending one included.
    std::string reason = e.what();
    if (auto colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
    return Fail(At(text, e.byte > 0 ? e.byte - 1 : 0, reason));
  } catch (const Json::exception& e) {
    // A number past the double range; the lexer keeps no place for it, but the text names it.
    std::string reason = e.what();
    if (auto end = reason.find("] "); end != std::string::npos) reason.erase(0, end + 2);
    return Fail(reason);
  }
  if (auto dup = FirstDuplicateKey(text))
    return Fail(At(text, dup->offset, "duplicate key \"" + dup->key + "\" in object " + dup->path));
  return doc;
}

}  // namespace eng
