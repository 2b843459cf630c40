// Writes the rest areas' sprites into the built content folder: the shop keeper, his counter, the
// shop-refresh altar, the assistant, the priest, the mage, the soul merchant and his lantern. Bold shapes with a dark
// outline and bright accents, so each reads at a glance on a phone; the keeper faces left, where the player comes from.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/game_palette.hpp"
#include "tools/common/sdf_paint.hpp"

namespace {

using namespace tools::sdf;
using namespace tools::palette;

// Standing on their bottom edge, at 100 pixels a unit.
const char* const kStandMeta = R"({"pixelsPerUnit": 100, "pivot": [0.5, 0]})";
const char* const kCentreMeta = R"({"pixelsPerUnit": 100, "pivot": [0.5, 0.5]})";

// The keeper, 1.7 by 2.6 units: a merchant in an indigo robe under a wide straw hat, his face in
// its shadow but for two bright eyes, holding up a gold coin. The counter hides him below the
// sash, so what matters sits above it.
Picture Keeper() {
  Picture p(170, 260);
  const Sdf robe = Polygon({{48, 118}, {122, 118}, {140, 260}, {30, 260}});
  const Sdf head = Circle(85, 100, 25);
  const Sdf arm = Segment(56, 136, 28, 104, 10);
  const Sdf hand = Circle(26, 100, 10);
  const Sdf coin = Circle(24, 76, 17);
  const Sdf hat = Polygon({{4, 92}, {85, 38}, {166, 92}, {150, 101}, {20, 101}});
  const Sdf body = Union(Union(robe, head), Union(Union(arm, hand), hat));
  p.Layer(Grow(body, 4), Flat(kInk));
  p.Layer(Grow(coin, 4), Flat(kInk));
  p.Layer(robe, Vertical(Hex(0x5468C8), Hex(0x27306A), 118, 260));
  // The robe's collar and its gold sash.
  p.Layer(Polygon({{66, 118}, {104, 118}, {85, 154}}), Flat(Hex(0xF2E6C8)));
  p.Layer(RoundRect(40, 168, 130, 182, 3), Flat(kGold));
  p.Layer(head, Flat(Hex(0xE6BC92)));
  // The hat's shadow over the face, and the eyes that glint in it.
  p.Layer(Clip(RoundRect(50, 90, 120, 112, 0), head), Flat(Hex(0x3A2A24)), 0.85f);
  p.Layer(Union(Circle(74, 105, 4), Circle(90, 105, 4)), Flat(Hex(0xFFF3B0)));
  p.Layer(Segment(72, 118, 92, 118, 2), Flat(Hex(0x8A5A40)));
  p.Layer(arm, Flat(Hex(0x4456AE)));
  p.Layer(hand, Flat(Hex(0xE6BC92)));
  p.Layer(coin, Vertical(Hex(0xFFE58A), Hex(0xD19A2A), 59, 93));
  p.Layer(Band(coin, 0, 3), Flat(Hex(0x9A6A1E)));
  p.Layer(RoundRect(20, 68, 28, 84, 1.5f), Flat(Hex(0x9A6A1E)));
  p.Layer(hat, Vertical(Hex(0xF4DC96), Hex(0xB88E44), 38, 101));
  p.Layer(Union(Segment(28, 88, 142, 88, 1.5f), Segment(54, 72, 116, 72, 1.5f)), Flat(Hex(0x8E6A2E)));
  p.Layer(RoundRect(56, 92, 114, 99, 2), Flat(kRed));
  return p;
}

// The counter, 10 by 0.8 units (stretched to the row of goods), lower than the goods so their
// prices stand clear over it: a wooden top, a red drape and planked sides below it. Nothing on
// it looks like a coin or a treasure, which would read as something to pick up.
Picture Counter() {
  Picture p(1000, 80);
  const Sdf top = RoundRect(2, 3, 998, 20, 5);
  const Sdf front = RoundRect(14, 17, 986, 78, 4);
  p.Layer(Grow(Union(top, front), 3), Flat(kInk));
  p.Layer(front, Vertical(Hex(0x7C4C26), Hex(0x4E2D15), 17, 78));
  for (int x = 90; x < 986; x += 90)
    p.Layer(Segment(static_cast<float>(x), 24, static_cast<float>(x), 76, 1.5f), Flat(Hex(0x3A210F)), 0.8f);
  p.Layer(top, Vertical(Hex(0xD69A58), Hex(0x9A6330), 3, 20));
  p.Layer(Segment(10, 7, 990, 7, 1.5f), Flat(Hex(0xF0C488)), 0.7f);
  // The drape: a band with a scalloped lower edge.
  Sdf drape = RoundRect(14, 20, 986, 34, 0);
  for (int x = 14; x < 986; x += 40) drape = Union(drape, Circle(static_cast<float>(x) + 20, 34, 16));
  p.Layer(Clip(drape, RoundRect(14, 20, 986, 50, 0)), Vertical(Hex(0xD8433C), Hex(0x9C2320), 20, 50));
  p.Layer(Segment(14, 23, 986, 23, 2), Flat(kGold));
  return p;
}

// The altar, 1.8 by 2 units, centred: a stone pedestal with a rune on its column and a basin
// holding a violet flame in a bright halo.
Picture Altar() {
  Picture p(180, 200);
  const Sdf base = RoundRect(28, 160, 152, 198, 6);
  const Sdf column = RoundRect(56, 92, 124, 164, 5);
  const Sdf basin = Polygon({{14, 76}, {166, 76}, {140, 100}, {40, 100}});
  const Sdf flame = Union(Circle(90, 52, 22), Polygon({{70, 48}, {90, 6}, {110, 48}}));
  p.Layer(Circle(90, 46, 44), Flat(Hex(0xB79BFF)), 0.22f);
  p.Layer(Circle(90, 46, 34), Flat(Hex(0xC9B4FF)), 0.28f);
  p.Layer(Grow(Union(Union(base, column), basin), 4), Flat(kInk));
  p.Layer(base, Vertical(Hex(0x8A91A8), Hex(0x4A5066), 160, 198));
  p.Layer(column, Vertical(Hex(0x767D96), Hex(0x50566E), 92, 164));
  p.Layer(Band(Circle(90, 126, 18), 0, 3.5f), Flat(Hex(0x8CF0FF)));
  p.Layer(Union(Segment(90, 112, 90, 140, 2.5f), Segment(78, 126, 102, 126, 2.5f)), Flat(Hex(0x8CF0FF)));
  p.Layer(basin, Vertical(Hex(0xA7AEC4), Hex(0x646B84), 76, 100));
  p.Layer(Segment(18, 78, 162, 78, 2), Flat(Hex(0xD8DEEE)));
  p.Layer(Grow(flame, 3), Flat(Hex(0x3B2370)));
  p.Layer(flame, Vertical(Hex(0xFFFFFF), Hex(0x9A6BFF), 6, 74));
  p.Layer(Circle(90, 56, 10), Flat(Hex(0xFFFFFF)));
  return p;
}

// A robed figure of the rest areas, 1.4 by 2.2 units, facing left: robe, head, a hood or hat by
// `hat` (0 none, 1 hood, 2 pointed hat) and `accent` for the sash and trim.
Picture Robed(unsigned robeTop, unsigned robeBottom, int hat, unsigned hatColour, unsigned accent) {
  Picture p(140, 220);
  const Sdf robe = Polygon({{40, 96}, {100, 96}, {120, 220}, {20, 220}});
  const Sdf head = Circle(70, 78, 22);
  Sdf outline = Union(robe, head);
  Sdf cover = Circle(70, 70, 0);
  if (hat == 1) cover = Union(Circle(70, 72, 30), Polygon({{40, 78}, {100, 78}, {104, 110}, {36, 110}}));
  if (hat == 2) cover = Union(Polygon({{30, 66}, {70, 2}, {110, 66}}), RoundRect(18, 60, 122, 72, 5));
  if (hat != 0) outline = Union(outline, cover);
  p.Layer(Grow(outline, 4), Flat(kInk));
  p.Layer(robe, Vertical(Hex(robeTop), Hex(robeBottom), 96, 220));
  p.Layer(RoundRect(32, 140, 108, 152, 3), Flat(Hex(accent)));
  p.Layer(Polygon({{56, 96}, {84, 96}, {70, 124}}), Flat(Hex(accent)));
  p.Layer(head, Flat(Hex(0xE6BC92)));
  if (hat == 1) p.Layer(Clip(cover, Union(Circle(70, 72, 30), RoundRect(36, 78, 104, 110, 0))), Flat(Hex(hatColour)));
  if (hat == 1) p.Layer(Circle(66, 82, 17), Flat(Hex(0x2A2030)), 0.9f);
  if (hat == 2) p.Layer(cover, Vertical(Hex(hatColour), Hex(robeBottom), 2, 72));
  p.Layer(Union(Circle(60, 82, 3.5f), Circle(74, 82, 3.5f)), Flat(hat == 1 ? Hex(0x9FE8FF) : Hex(0x2A2030)));
  return p;
}

// The priest: a white robe with gold trim under a pale halo, hands raised in blessing.
Picture Priest() {
  Picture p = Robed(0xF4F1E8, 0xB9B2A0, 0, 0, 0xE2B43C);
  p.Layer(Band(Circle(70, 50, 24), 0, 4), Flat(Hex(0xFFE89A)), 0.9f);
  return p;
}

// The soul lantern by the merchant: a post holding a blue flame.
Picture Lantern() {
  Picture p(80, 200);
  const Sdf post = RoundRect(34, 60, 46, 200, 3);
  const Sdf cage = RoundRect(16, 20, 64, 70, 8);
  p.Layer(Grow(Union(post, cage), 3), Flat(kInk));
  p.Layer(post, Flat(Hex(0x5A4030)));
  p.Layer(cage, Flat(Hex(0x2A3450)));
  p.Layer(Circle(40, 46, 30), Flat(Hex(0x7FD4FF)), 0.25f);
  p.Layer(Union(Circle(40, 50, 12), Polygon({{30, 48}, {40, 24}, {50, 48}})),
          Vertical(Hex(0xFFFFFF), Hex(0x4AA8FF), 24, 62));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rest-art CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  bool ok = true;
  ok &= Keeper().Write(root, "Image/Stage/Rest/Keeper", kStandMeta);
  ok &= Counter().Write(root, "Image/Stage/Rest/Counter", kStandMeta);
  ok &= Altar().Write(root, "Image/Stage/Rest/Altar", kCentreMeta);
  // The people of the rest areas and their lantern.
  ok &= Robed(0x4E9A5A, 0x2C5A34, 0, 0, 0xF2E6C8).Write(root, "Image/Stage/Rest/Assistant", kStandMeta);
  ok &= Priest().Write(root, "Image/Stage/Rest/Priest", kStandMeta);
  ok &= Robed(0x7446C8, 0x3A2272, 2, 0x9A6BFF, 0xFFD24A).Write(root, "Image/Stage/Rest/Mage", kStandMeta);
  ok &= Robed(0x3A3F58, 0x1E2234, 1, 0x4A5270, 0x7FD4FF).Write(root, "Image/Stage/Rest/SoulMerchant", kStandMeta);
  ok &= Lantern().Write(root, "Image/Stage/Rest/SoulLantern", kStandMeta);
  if (!ok) {
    std::fprintf(stderr, "rest-art: could not write every image\n");
    return 1;
  }
  return 0;
}
