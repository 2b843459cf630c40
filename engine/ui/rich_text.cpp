/*
 * Turns text with color and size tags into spans that each carry one style. The text is cut into
 * tokens that cover it end to end, closing tags are paired with opening ones, and a last pass
 * walks the tokens with one stack of colors and one of sizes, starting a new span when the style
 * in force differs from the last span's. Malformed or unpaired tags come out as literal text.
 */
#include "engine/ui/rich_text.hpp"

#include <cstdint>

namespace eng {
namespace {

enum class TagKind : std::uint8_t { None, OpenColor, CloseColor, OpenSize, CloseSize };

// A half-open byte range of the source, kept for tags too so that an unmatched one can be output
// exactly as written.
struct Token {
  TagKind kind = TagKind::None;  // None is plain text
  std::size_t begin = 0, end = 0;
  Color color;
  int size = 0;
  // Set by MatchTags on both halves of a pair; plain text leaves it false.
  bool matched = false;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A size tag's value: 1 to 4 decimal digits, at least 1. The layout clamps it to the font range.
bool ParseSize(std::string_view digits, int& out) {
  // The four-digit limit caps the value at 9999, so the sum below cannot overflow. Signs and
  // spaces fail the digit test.
  if (digits.empty() || digits.size() > 4) return false;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1) return false;
  out = v;
  return true;
}

// Reads the inside of "<...>" into a tag; false when it is no tag we know.
bool ReadTag(std::string_view inner, Token& tag) {
  if (EqualsIgnoreCase(inner, "/color")) {
    tag.kind = TagKind::CloseColor;
    return true;
  }
  if (EqualsIgnoreCase(inner, "/size")) {
    tag.kind = TagKind::CloseSize;
    return true;
  }
  const std::size_t eq = inner.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = inner.substr(0, eq), value = inner.substr(eq + 1);
  if (EqualsIgnoreCase(name, "color")) {
    // The empty test must come before value[0] is read. The color parser expects the digits
    // without their '#'.
    if (value.empty() || value[0] != '#' || !ParseHexColor(value.substr(1), tag.color)) return false;
    tag.kind = TagKind::OpenColor;
    return true;
  }
  if (EqualsIgnoreCase(name, "size")) {
    if (!ParseSize(value, tag.size)) return false;
    tag.kind = TagKind::OpenSize;
    return true;
  }
  return false;
}

void Tokenise(std::string_view text, std::vector<Token>& tokens) {
  tokens.clear();
  auto addText = [&tokens](std::size_t begin, std::size_t end) {
    // Adjoining text grows the last token: "a<b" adds [0,1), [1,2) and [2,3), which end up as the
    // single token [0,3).
    if (!tokens.empty() && tokens.back().kind == TagKind::None && tokens.back().end == begin)
      tokens.back().end = end;
    else
      tokens.push_back(Token{TagKind::None, begin, end, Color(), 0, false});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      addText(i, text.size());
      break;
    }
    if (open > i) addText(i, open);
    // Stopping at a second '<' keeps a stray one from swallowing a real tag: "<<size=20>" yields
    // the text "<" and then the size tag.
    const std::size_t close = text.find_first_of("<>", open + 1);
    Token tag{TagKind::None, open, 0, Color(), 0, false};
    if (close != std::string_view::npos && text[close] == '>' &&
        ReadTag(text.substr(open + 1, close - open - 1), tag)) {
      tag.end = close + 1;
      tokens.push_back(tag);
      i = close + 1;
    } else {
      // Not a tag: the '<' is text and scanning resumes right after it.
      addText(open, open + 1);
      i = open + 1;
    }
  }
}

// Pairs each closing tag with the innermost open tag of its kind; the rest stay unmatched.
void MatchTags(std::vector<Token>& tokens, std::vector<std::size_t>& colors, std::vector<std::size_t>& sizes) {
  colors.clear();
  sizes.clear();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    switch (t.kind) {
      case TagKind::OpenColor: colors.push_back(i); break;
      case TagKind::OpenSize: sizes.push_back(i); break;
      case TagKind::CloseColor:
      case TagKind::CloseSize: {
        // Each kind has its own stack, so crossed tags such as
        // "<color=#ff0000><size=20></color></size>" still pair up.
        auto& stack = t.kind == TagKind::CloseColor ? colors : sizes;
        if (stack.empty()) break;
        tokens[stack.back()].matched = true;
        t.matched = true;
        stack.pop_back();
        break;
      }
      case TagKind::None: break;
    }
  }
}

}  // namespace

// Takes six digits, or eight with alpha last; with six, alpha stays 1. The pair "80" becomes 128 /
// 255, about 0.5. On failure `out` is left untouched.
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::vector<TextSpan> ParseRichText(std::string_view text) {
  std::vector<TextSpan> spans;
  ParseRichText(text, spans);
  return spans;
}

// Spans in `out` are overwritten while `text` is still being read, so `text` must not view a
// string held in `out`.
void ParseRichText(std::string_view text, std::vector<TextSpan>& out) {
  // Scratch that keeps its room: labels parse again at every change of their text.
  thread_local std::vector<Token> tokens;
  thread_local std::vector<std::size_t> openColors, openSizes;
  thread_local std::vector<Color> colors;
  thread_local std::vector<int> sizes;
  Tokenise(text, tokens);
  MatchTags(tokens, openColors, openSizes);
  colors.clear();
  sizes.clear();

  // Spans already in `out` are written over, keeping their texts' room.
  std::size_t used = 0;
  auto append = [&](std::string_view piece) {
    const bool hasColor = !colors.empty();
    const Color color = hasColor ? colors.back() : Color();
    const int size = sizes.empty() ? 0 : sizes.back();
    // Comparing with the last span, not watching for tags, means a pair around nothing makes no
    // split: "a<size=20></size>b" gives one span, "ab". The `used == 0` test guards the index.
    if (used == 0 || out[used - 1].hasColor != hasColor || !(out[used - 1].color == color) ||
        out[used - 1].size != size) {
      if (used == out.size()) out.emplace_back();
      TextSpan& span = out[used++];
      span.text.clear();
      span.color = color;
      span.hasColor = hasColor;
      span.size = size;
    }
    out[used - 1].text.append(piece);
  };
  for (const Token& t : tokens) {
    if (t.kind == TagKind::None || !t.matched) {
      append(text.substr(t.begin, t.end - t.begin));
      continue;
    }
    switch (t.kind) {
      case TagKind::OpenColor: colors.push_back(t.color); break;
      // The stack cannot be empty here: only matched tags reach the switch, and a matched closing
      // tag always follows its opening one.
      case TagKind::CloseColor: colors.pop_back(); break;
      case TagKind::OpenSize: sizes.push_back(t.size); break;
      case TagKind::CloseSize: sizes.pop_back(); break;
      case TagKind::None: break;
    }
  }
  // Drops spans left over from a longer earlier result; empty text leaves none.
  out.resize(used);
}

std::vector<TextSpan> PlainTextSpans(std::string_view text) {
  std::vector<TextSpan> spans;
  PlainTextSpans(text, spans);
  return spans;
}

void PlainTextSpans(std::string_view text, std::vector<TextSpan>& out) {
  if (text.empty()) {
    out.clear();
    return;
  }
  // Keeps the first span, and with it the room its string already has, when `out` is reused. Every
  // style field is then reset, since that span may come from rich text.
  out.resize(1);
  out[0].text.assign(text);
  out[0].color = Color();
  out[0].hasColor = false;
  out[0].size = 0;
}

}  // namespace eng
