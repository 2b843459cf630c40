// Writes the grails' sprites into the built content folder: the fusion grail (gold, a flame of
// souls over its cup) and the fusion-bag grail (silver, its cup holding a violet glow), both
// standing on their foot at the sprite's bottom edge; and the fusion bag's cell, its selection
// ring and its hold bar.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/game_palette.hpp"
#include "tools/common/sdf_paint.hpp"

namespace {

using namespace tools::sdf;
using namespace tools::palette;

// A chalice 64 by 96 pixels: foot, stem, knot and cup, lit from the left, with `glow` in the cup.
Picture Grail(Colour light, Colour dark, Colour glow) {
  Picture p(64, 96);
  const Sdf foot = RoundRect(14, 86, 50, 95, 4);
  const Sdf stem = RoundRect(28, 58, 36, 88, 2);
  const Sdf knot = Circle(32, 66, 6);
  const Sdf cup = Polygon({{8, 30}, {56, 30}, {50, 50}, {40, 58}, {24, 58}, {14, 50}});
  const Sdf body = Union(Union(foot, stem), Union(knot, cup));
  p.Layer(Grow(body, 2), Flat(Alpha(kInk, 0.9f)));
  p.Layer(body, Vertical(light, dark, 30, 95));
  p.Layer(Clip(RoundRect(0, 30, 24, 96, 1), body), Flat(Colour{1, 1, 1, 0.18f}));
  p.Layer(RoundRect(8, 28, 56, 33, 2), Flat(light));
  // What the cup holds rises over its rim.
  p.Layer(Circle(32, 22, 14), Flat(Alpha(glow, 0.25f)));
  p.Layer(Polygon({{20, 30}, {44, 30}, {38, 14}, {32, 2}, {26, 14}}), Vertical(Alpha(glow, 0.2f), glow, 0, 30));
  p.Layer(Polygon({{26, 30}, {38, 30}, {35, 20}, {32, 12}, {29, 20}}), Flat(Alpha(kWhite, 0.7f)));
  return p;
}

// A cell of the fusion bag: a dark square with a thin rim.
Picture Cell(int size) {
  Picture p(size, size);
  const Sdf body = RoundRect(2, 2, p.w() - 2, p.h() - 2, 10);
  p.Layer(body, Vertical(Hex(0x2A3250), Hex(0x1A2036), 0, p.h()));
  p.Layer(Band(body, 0, 2), Flat(Alpha(kGoldDark, 0.8f)));
  return p;
}

// The selection ring over a cell.
Picture Ring(int size) {
  Picture p(size, size);
  const Sdf body = RoundRect(1, 1, p.w() - 1, p.h() - 1, 12);
  p.Layer(Band(body, 0, 5), Flat(kGold));
  p.Layer(Band(body, 6, 8), Flat(Alpha(kWhite, 0.4f)));
  return p;
}

// The hold bar's track and fill.
Picture Bar(int w, int h, bool fill) {
  Picture p(w, h);
  const Sdf body = RoundRect(0, 0, p.w(), p.h(), p.h() / 2);
  if (fill) {
    p.Layer(body, Vertical(Hex(0xE05A5A), Hex(0x8A2020), 0, p.h()));
  } else {
    p.Layer(body, Flat(Alpha(kInk, 0.85f)));
    p.Layer(Band(body, 0, 2), Flat(kGoldDark));
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: grail-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  const std::string standing = R"({"pixelsPerUnit": 48, "pivot": [0.5, 0]})";
  ok &= Grail(Hex(0xF1D58E), Hex(0x8A6420), Hex(0xFF9A3C)).Write(root, "Image/Stage/Grail_Fusion", standing);
  ok &= Grail(Hex(0xD8DCE8), Hex(0x6A7088), Hex(0xB07CFF)).Write(root, "Image/Stage/Grail_Bag", standing);
  ok &= Cell(120).Write(root, "Image/UI/Fusion/Cell");
  ok &= Ring(120).Write(root, "Image/UI/Fusion/Select");
  ok &= Bar(300, 24, false).Write(root, "Image/UI/Fusion/BarBack");
  ok &= Bar(300, 24, true).Write(root, "Image/UI/Fusion/BarFill");
  return ok ? 0 : 1;
}
