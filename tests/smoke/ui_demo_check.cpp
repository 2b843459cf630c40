// Checks a screenshot of the UiDemo scene at any window size: the text panel shows its coloured
// Chinese title, the bars are filled to their amounts, the ring to 65 %, and the bag's first cell
// and the OK button sit where the anchors put them. Positions are the scene's canvas units, scaled
// the way its canvas scales (1280 x 720 reference, width and height weighed equally).
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/smoke/screenshot_probe.hpp"

namespace {

using smoke::Rgb;

bool Reddish(Rgb c) { return c.r > 150 && c.g < 130 && c.b < 130; }
bool Bluish(Rgb c) { return c.b > 150 && c.r < 130; }
bool Greenish(Rgb c) { return c.g > 150 && c.r < 160 && c.b > 100 && c.r < c.g; }
bool Orange(Rgb c) { return c.r > 180 && c.g > 100 && c.g < 210 && c.b < 90; }
bool Dark(Rgb c) { return c.r >= 0 && c.r < 70 && c.g < 70 && c.b < 80; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui-demo-check FILE.png\n");
    return 2;
  }
  auto decoded = smoke::ReadShot("ui-demo-check", argv[1]);
  if (!decoded) return 1;
  smoke::Checks checks("ui-demo-check");
  smoke::Shot s;
  s.image = std::move(*decoded);
  s.scale = std::sqrt(static_cast<float>(s.image.width) / 1280.0f * static_cast<float>(s.image.height) / 720.0f);
  s.w = static_cast<float>(s.image.width) / s.scale;
  s.h = static_cast<float>(s.image.height) / s.scale;
  std::printf("ui-demo-check: %dx%d, canvas %.0f x %.0f units\n", s.image.width, s.image.height, s.w, s.h);

  // Bars panel: bottom left at (24, 24), 220 high; each bar's fill spans x 95..309, rows 40 apart.
  struct Bar {
    const char* name;
    float y, amount;
    bool (*filled)(Rgb);
  };
  const Bar bars[] = {{"HP", 176, 1.0f, Reddish}, {"MP", 136, 0.75f, Bluish}, {"Rage", 56, 0.25f, Greenish}};
  for (const Bar& b : bars) {
    const float inside = 95 + 214 * b.amount * 0.5f;
    checks.Expect(b.filled(s.At(inside, b.y)), std::string(b.name) + " bar filled half way to its amount",
                  s.At(inside, b.y));
    if (b.amount < 1) {
      const float beyond = 95 + 214 * (b.amount + (1 - b.amount) * 0.6f);
      checks.Expect(Dark(s.At(beyond, b.y)), std::string(b.name) + " bar empty past its amount", s.At(beyond, b.y));
    }
  }
  // The cooldown ring, centre (470, 132), filled clockwise from the top: right of it is lit, the
  // upper left is not.
  const float ringR = 38, cx = 470, cy = 132;
  checks.Expect(Orange(s.At(cx + ringR, cy)), "ring filled at a quarter turn", s.At(cx + ringR, cy));
  checks.Expect(Orange(s.At(cx, cy - ringR)), "ring filled at a half turn", s.At(cx, cy - ringR));
  const float a = 300 * 3.14159265f / 180;  // clockwise from the top
  const Rgb empty = s.At(cx + ringR * std::sin(a), cy + ringR * std::cos(a));
  checks.Expect(Dark(empty), "ring empty past 65 %", empty);

  // The text panel, 24 from the left and 88 from the top: its title is drawn in gold.
  int gold = 0;
  for (float y = s.h - 88 - 80; y < s.h - 88 - 40; y += 1 / s.scale)
    for (float x = 40; x < 240; x += 1 / s.scale) {
      const Rgb c = s.At(x, y);
      if (c.r > 200 && c.g > 160 && c.g < 230 && c.b < 140) ++gold;
    }
  if (gold < 40) checks.Fail("the gold title of the paragraph is missing (" + std::to_string(gold) + " pixels)");

  // The bag's first cell, from the top right: its rim at the cell's left edge, the cell itself
  // not the panel's colour.
  const float cellLeft = s.w - 564 + 20, cellMidY = s.h - 148 - 44;
  const Rgb rim = s.At(cellLeft + 3.5f, cellMidY);
  checks.Expect(rim.r > 70 && rim.r < 130 && rim.b > rim.r, "rim of the first bag cell", rim);
  // The OK button, 24 from the bottom right: blue.
  const Rgb ok = s.At(s.w - 24 - 270 - 180 - 60, 24 + 32);
  checks.Expect(ok.b > 120 && ok.b > ok.r + 40, "OK button", ok);
  return checks.ExitCode();
}
