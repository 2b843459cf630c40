// Writes the windows' sprites into the built content folder: the message-box panel, a window
// frame, buttons, the close button, the floating-tip plate, the continue arrow, the pause
// window's slot buttons, the comparison's arrow, the loading bar and the dialogue's speech bubble.
// Shapes come from distance fields, so edges are smooth; no text is drawn into any of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/game_palette.hpp"
#include "tools/common/sdf_paint.hpp"

namespace {

using namespace tools::sdf;
using namespace tools::palette;

// The header band, a shade lighter than the panel.
const Colour kHeader = Hex(0x2E3856);

// A panel: gradient body, a header band of `header` pixels (0 for none) under a gold rule,
// and a gold rim with a darker inner line.
Picture Panel(int w, int h, float radius, float header) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(2, 2, fw - 2, fh - 2, radius);
  p.Layer(body, Vertical(kNight, kNightDeep, 0, fh));
  if (header > 0) {
    p.Layer(Clip(RoundRect(2, 2, fw - 2, header, 1), body), Flat(kHeader));
    p.Layer(RoundRect(18, header - 1.5f, fw - 18, header + 1.5f, 1.5f), Flat(kGoldDark));
  }
  p.Layer(Band(body, 0, 3), Flat(kGold));
  p.Layer(Band(body, 5, 6.5f), Flat(Alpha(kGoldDark, 0.7f)));
  return p;
}

Picture Button(int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(1.5f, 1.5f, fw - 1.5f, fh - 1.5f, fh * 0.3f);
  p.Layer(body, Vertical(Hex(0x3A466A), Hex(0x232B42), 0, fh));
  p.Layer(Band(body, 0, 2.5f), Flat(kGold));
  // A soft highlight along the top edge.
  p.Layer(Clip(Grow(body, -5), RoundRect(0, 0, fw, fh * 0.42f, 1)), Flat(Colour{1, 1, 1, 0.07f}));
  return p;
}

Picture CloseButton(int size) {
  const float s = static_cast<float>(size), c = s / 2;
  Picture p(size, size);
  p.Layer(Circle(c, c, c - 1.5f), Flat(kRedDark));
  p.Layer(Circle(c, c, c - 4.5f), Vertical(Hex(0xE0473F), kRed, 0, s));
  p.Layer(Band(Circle(c, c, c - 1.5f), 0, 2), Flat(kGold));
  const float arm = s * 0.19f, w = s * 0.055f;
  p.Layer(Union(Segment(c - arm, c - arm, c + arm, c + arm, w), Segment(c - arm, c + arm, c + arm, c - arm, w)),
          Flat(kWhite));
  return p;
}

Picture FloatTip(int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(1, 1, fw - 1, fh - 1, fh / 2 - 1);
  p.Layer(body, Flat(Colour{0.05f, 0.06f, 0.10f, 0.86f}));
  p.Layer(Band(body, 0, 1.5f), Flat(Alpha(kGold, 0.8f)));
  return p;
}

// A downward chevron: the "tap to go on" mark beside the prompt.
Picture NextArrow(int size) {
  const float s = static_cast<float>(size);
  Picture p(size, size);
  const float w = s * 0.11f;
  p.Layer(
      Union(Segment(s * 0.2f, s * 0.32f, s * 0.5f, s * 0.66f, w), Segment(s * 0.5f, s * 0.66f, s * 0.8f, s * 0.32f, w)),
      Flat(kGold));
  return p;
}

// The loading bar's trough: a dark rounded channel in a gold rim.
Picture LoadingBack(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(1, 1, p.w() - 1, p.h() - 1, p.h() / 2 - 1);
  p.Layer(body, Flat(Alpha(kInk, 0.92f)));
  p.Layer(Band(body, 0, 2.5f), Flat(kGold));
  p.Layer(Band(body, 4, 5), Flat(Alpha(kGoldDark, 0.6f)));
  return p;
}

// The loading bar's fill: warm gold, lighter along its top edge.
Picture LoadingFill(int w, int h) {
  Picture p(w, h);
  const Sdf body = RoundRect(0, 0, p.w(), p.h(), p.h() / 2);
  p.Layer(body, Vertical(Hex(0xF1D58E), kGoldDark, 0, p.h()));
  p.Layer(RoundRect(6, 2, p.w() - 6, p.h() * 0.4f, p.h() * 0.2f), Flat(Alpha(kWhite, 0.45f)));
  return p;
}

// A slot button of the pause window: 0 worn, 1 the one shown (gold), 2 empty (dim).
Picture SlotButton(int w, int h, int look) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(1.5f, 1.5f, fw - 1.5f, fh - 1.5f, 10);
  if (look == 1) {
    p.Layer(body, Vertical(Hex(0x8A6A32), Hex(0x5A4420), 0, fh));
    p.Layer(Band(body, 0, 3), Flat(kGold));
  } else if (look == 2) {
    p.Layer(body, Flat(Alpha(Hex(0x1A1E2A), 0.85f)));
    p.Layer(Band(body, 0, 1.5f), Flat(Alpha(Hex(0x5A6070), 0.8f)));
  } else {
    p.Layer(body, Vertical(Hex(0x3A466A), Hex(0x232B42), 0, fh));
    p.Layer(Band(body, 0, 2), Flat(Alpha(kGold, 0.7f)));
  }
  return p;
}

// A right-pointing arrow: from the worn treasure to the new one.
Picture RightArrow(int size) {
  const float s = static_cast<float>(size);
  Picture p(size, size);
  const Sdf arrow = Polygon({{s * 0.12f, s * 0.38f},
                             {s * 0.55f, s * 0.38f},
                             {s * 0.55f, s * 0.18f},
                             {s * 0.9f, s * 0.5f},
                             {s * 0.55f, s * 0.82f},
                             {s * 0.55f, s * 0.62f},
                             {s * 0.12f, s * 0.62f}});
  p.Layer(Grow(arrow, 2), Flat(kInk));
  p.Layer(arrow, Vertical(Hex(0xF1D58E), kGoldDark, 0, s));
  return p;
}

// A speech bubble of the dialogue: a light rounded body in an ink rim with a tail under its middle
// pointing down at the speaker; `tail` pixels of the height are the tail's.
Picture SpeechBubble(int w, int h, float tail) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h), c = fw / 2;
  Picture p(w, h);
  const Sdf body = Union(RoundRect(3, 3, fw - 3, fh - tail, 26),
                         Polygon({{c - 22, fh - tail - 6}, {c + 22, fh - tail - 6}, {c, fh - 3}}));
  p.Layer(Grow(body, 1), Flat(kInk));
  p.Layer(Grow(body, -2), Vertical(Hex(0xFBF6EA), Hex(0xE9DFC8), 0, fh));
  p.Layer(Band(Grow(body, -2), 0, 2), Flat(kGoldDark));
  return p;
}

// A row of the settings window: a dim plate, or the selected one with a gold rim and a bar at
// its left end.
Picture SetingRow(int w, int h, bool selected) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Picture p(w, h);
  const Sdf body = RoundRect(1.5f, 1.5f, fw - 1.5f, fh - 1.5f, 8);
  if (selected) {
    p.Layer(body, Vertical(Hex(0x4A4A5E), Hex(0x2E3044), 0, fh));
    p.Layer(Band(body, 0, 2.5f), Flat(kGold));
    p.Layer(RoundRect(8, 10, 14, fh - 10, 3), Flat(kGold));
  } else {
    p.Layer(body, Flat(Alpha(Hex(0x1C2234), 0.9f)));
    p.Layer(Band(body, 0, 1.5f), Flat(Alpha(Hex(0x5A6070), 0.7f)));
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  ok &= Panel(600, 280, 18, 56).Write(root, "Image/UI/Window/TipsPanel");
  ok &= Panel(760, 440, 20, 64).Write(root, "Image/UI/Window/Frame");
  ok &= Button(200, 56).Write(root, "Image/UI/Window/Button");
  ok &= CloseButton(56).Write(root, "Image/UI/Window/CloseBtn");
  ok &= FloatTip(520, 52).Write(root, "Image/UI/Window/FloatTip");
  ok &= NextArrow(28).Write(root, "Image/UI/Window/NextArrow");
  for (int look = 0; look < 3; ++look)
    ok &= SlotButton(150, 60, look)
              .Write(root, std::string("Image/UI/Window/SlotBtn") + (look == 1   ? "_On"
                                                                     : look == 2 ? "_Off"
                                                                                 : ""));
  ok &= RightArrow(72).Write(root, "Image/UI/Window/EquipArrow");
  ok &= SpeechBubble(560, 176, 28).Write(root, "Image/UI/Window/SpeechBubble");
  ok &= SetingRow(1000, 64, false).Write(root, "Image/UI/Window/SetingRow");
  ok &= SetingRow(1000, 64, true).Write(root, "Image/UI/Window/SetingRow_On");
  ok &= LoadingBack(1200, 36).Write(root, "Image/UI/Loading/BarBack");
  ok &= LoadingFill(1188, 24).Write(root, "Image/UI/Loading/BarFill");
  if (!ok) {
    std::fprintf(stderr, "window-art: could not write every image\n");
    return 1;
  }
  return 0;
}
