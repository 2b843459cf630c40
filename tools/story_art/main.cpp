// Writes the story windows' and the hub's sprites into the built content folder: the story
// page's parchment, the history's rows, selection and scrollbar, the difficulty statue with its
// arrow, and the bookcase. The statue and the bookcase stand on their foot at the sprite's
// bottom edge. No text is drawn into any of them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/game_palette.hpp"
#include "tools/common/sdf_paint.hpp"

namespace {

using namespace tools::sdf;
using namespace tools::palette;

const Colour kParchment = Hex(0xE8DCBC);
const Colour kParchmentDark = Hex(0xC9B68A);
const Colour kBrown = Hex(0x6B4A2A);
const Colour kStone = Hex(0x9AA0B4);
const Colour kStoneDark = Hex(0x4E5468);
const Colour kWood = Hex(0x8A5A32);
const Colour kWoodDark = Hex(0x4A2E18);

// A sheet of old paper: lighter in the middle, darker toward the edges, a brown rim.
Picture Paper(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(3, 3, p.w() - 3, p.h() - 3, 12);
  p.Layer(body, Vertical(kParchment, kParchmentDark, 0, p.h()));
  p.Layer(Band(body, 0, 28), Flat(Alpha(kParchmentDark, 0.55f)));
  p.Layer(Band(body, 0, 3), Flat(kBrown));
  p.Layer(Band(body, 10, 11.5f), Flat(Alpha(kBrown, 0.45f)));
  return p;
}

// A list row of the history, and its selection frame.
Picture Row(int w, int h, bool select) {
  Picture p(w, h);
  const Sdf body = RoundRect(1, 1, p.w() - 1, p.h() - 1, 6);
  if (select) {
    p.Layer(body, Flat(Alpha(kGold, 0.22f)));
    p.Layer(Band(body, 0, 2.5f), Flat(kGold));
  } else {
    p.Layer(body, Flat(Alpha(kNight, 0.85f)));
    p.Layer(Band(body, 0, 1), Flat(Alpha(kGoldDark, 0.6f)));
  }
  return p;
}

// The scrollbar's track and handle.
Picture Track(int w, int h, bool handle) {
  Picture p(w, h);
  const Sdf body = RoundRect(0, 0, p.w(), p.h(), p.w() / 2);
  if (handle) {
    p.Layer(body, Vertical(Hex(0xF1D58E), kGoldDark, 0, p.h()));
  } else {
    p.Layer(body, Flat(Alpha(kInk, 0.8f)));
    p.Layer(Band(body, 0, 1.5f), Flat(Alpha(kGoldDark, 0.8f)));
  }
  return p;
}

// A stone figure on a pedestal holding an hourglass: 72 by 128 pixels.
Picture Statue() {
  Picture p(72, 128);
  const Sdf base = RoundRect(4, 108, 68, 127, 3);
  const Sdf plinth = RoundRect(12, 92, 60, 110, 2);
  const Sdf robe = Polygon({{22, 92}, {50, 92}, {46, 48}, {26, 48}});
  const Sdf head = Circle(36, 36, 10);
  const Sdf arms = RoundRect(16, 54, 56, 62, 4);
  const Sdf figure = Union(Union(robe, head), arms);
  const Sdf body = Union(Union(base, plinth), figure);
  p.Layer(Grow(body, 2), Flat(Alpha(kInk, 0.9f)));
  p.Layer(body, Vertical(kStone, kStoneDark, 20, 127));
  p.Layer(Clip(RoundRect(0, 0, 30, 128, 1), body), Flat(Colour{1, 1, 1, 0.14f}));
  // The hourglass over its hands glows.
  const Sdf glass = Union(Polygon({{28, 6}, {44, 6}, {36, 16}}), Polygon({{36, 16}, {28, 26}, {44, 26}}));
  p.Layer(Circle(36, 16, 13), Flat(Alpha(Hex(0x7CF0C8), 0.22f)));
  p.Layer(Grow(glass, 1.5f), Flat(kInk));
  p.Layer(glass, Vertical(Hex(0xBFFBE6), Hex(0x3FB890), 6, 26));
  return p;
}

// The statue's arrow, pointing right (the left one is it mirrored).
Picture Arrow(int size) {
  const float s = static_cast<float>(size);
  Picture p(size, size);
  const Sdf arrow =
      Polygon({{s * 0.25f, s * 0.15f}, {s * 0.85f, s * 0.5f}, {s * 0.25f, s * 0.85f}, {s * 0.4f, s * 0.5f}});
  p.Layer(Grow(arrow, 2), Flat(kInk));
  p.Layer(arrow, Vertical(Hex(0xF1D58E), kGoldDark, 0, s));
  return p;
}

// A bookcase of three shelves, 96 by 112 pixels, with books of several colours.
Picture Bookcase() {
  Picture p(96, 112);
  const Sdf frame = RoundRect(4, 4, 92, 111, 3);
  p.Layer(Grow(frame, 2), Flat(Alpha(kInk, 0.9f)));
  p.Layer(frame, Vertical(kWood, kWoodDark, 0, 112));
  const Colour books[] = {Hex(0x8E2F2A), Hex(0x2F5A8E), Hex(0x3E7A3A), Hex(0xB08A3A), Hex(0x5E3A7A)};
  for (int shelf = 0; shelf < 3; ++shelf) {
    const float top = 12 + static_cast<float>(shelf) * 33, bottom = top + 27;
    p.Layer(RoundRect(10, top, 86, bottom, 1), Flat(Hex(0x2A1A0E)));
    float x = 12;
    for (int k = 0; x < 80; ++k) {
      const float width = 6 + static_cast<float>((k * 7 + shelf * 3) % 5);
      const float lean = static_cast<float>((k + shelf) % 3) * 2;
      p.Layer(RoundRect(x, top + 2 + lean, x + width - 1, bottom, 1), Flat(books[(k + shelf * 2) % 5]));
      p.Layer(RoundRect(x + 1, top + 8 + lean, x + width - 2, top + 10 + lean, 0.5f), Flat(Alpha(kGold, 0.7f)));
      x += width;
    }
    p.Layer(RoundRect(6, bottom, 90, bottom + 4, 1), Flat(kWood));
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: story-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  const std::string standing = R"({"pixelsPerUnit": 48, "pivot": [0.5, 0]})";
  ok &= Paper(880, 460).Write(root, "Image/UI/Story/Paper");
  ok &= Row(760, 38, false).Write(root, "Image/UI/Story/Row");
  ok &= Row(760, 38, true).Write(root, "Image/UI/Story/RowSelect");
  ok &= Track(14, 400, false).Write(root, "Image/UI/Story/Track");
  ok &= Track(14, 100, true).Write(root, "Image/UI/Story/Handle");
  ok &= Statue().Write(root, "Image/Stage/Statue", standing);
  ok &= Arrow(32).Write(root, "Image/Stage/StatueArrow", R"({"pixelsPerUnit": 48})");
  ok &= Bookcase().Write(root, "Image/Stage/Bookcase", standing);
  return ok ? 0 : 1;
}
