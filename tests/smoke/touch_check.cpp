// Checks a screenshot of the test stage played by touch (tests/fixtures/input/test_stage_touch.txt
// at frame 470, in a 1280 by 720 window): the touch controls are drawn where their anchors put them,
// the attack button red, the stick's gold ring at the bottom left and its knob pushed up and to
// the right. Positions are the controls' canvas units (1080 high, matched by height).
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/smoke/screenshot_probe.hpp"

namespace {

using smoke::Rgb;

// The controls are see-through and the attack button is held (drawn darker), so the tests of
// colour are loose.
bool Reddish(Rgb c) { return c.r > 80 && c.r > c.g + 30 && c.r > c.b + 30; }
bool Gold(Rgb c) { return c.r > 90 && c.r > c.b + 25 && c.g > c.b + 10; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: touch-check FILE.png\n");
    return 2;
  }
  auto decoded = smoke::ReadShot("touch-check", argv[1]);
  if (!decoded) return 1;
  smoke::Checks checks("touch-check");
  smoke::Shot s;
  s.image = std::move(*decoded);
  s.scale = static_cast<float>(s.image.height) / 1080.0f;
  s.w = static_cast<float>(s.image.width) / s.scale;
  s.h = 1080;
  std::printf("touch-check: %dx%d, canvas %.0f x %.0f units\n", s.image.width, s.image.height, s.w, s.h);

  // The attack button: 220 across, centred 250 from the right and 230 from the bottom; its body
  // below the icon is red.
  const Rgb attack = s.At(s.w - 250, 230 - 75);
  checks.Expect(Reddish(attack), "attack button", attack);
  // The stick, centred at (330, 300): its gold ring 200 out, left and right of the centre.
  for (float dx : {-200.0f, 200.0f}) {
    const Rgb ring = s.At(330 + dx, 300);
    checks.Expect(Gold(ring), "stick ring", ring);
  }
  // The knob follows the finger from (220, 520) to (300, 470) pixels on a 720-high screen: 120
  // units right and 75 up. Its gold rim lies 70 from its centre.
  const float kx = 330 + 120, ky = 300 + 75;
  for (auto [dx, dy] : {std::pair{70.0f, 0.0f}, std::pair{0.0f, 70.0f}}) {
    const Rgb rim = s.At(kx + dx, ky + dy);
    checks.Expect(Gold(rim), "stick knob pushed up and right", rim);
  }
  return checks.ExitCode();
}
