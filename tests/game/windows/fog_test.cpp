// The fog of war over the maps of the shipped warp test stage (9600 by 1200 map units from the
// origin; its corner map's cells "(0, 0)" and "(1, 0)" for the stage's row, "(2, 1)" and
// "(3, 1)" above): the cells a map gets, how texels clear around the player, the textures the
// two views share, and a cell without a size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/level_save_data.hpp"
#include "tests/game/windows/map_fixture.hpp"

namespace map_test {
namespace {

class FogTest : public MapWorld {
 protected:
  void SetUp() override {
    MapWorld::SetUp();
    StartScene("WarpTest");
  }
  // The cells of `view`: name, texel size and place.
  struct Cell {
    std::string name;
    int w, h;
    eng::Vec2 at;
    bool operator==(const Cell&) const = default;
  };
  static std::vector<Cell> Cells(const UI_MiniMap& view) {
    std::vector<Cell> out;
    for (const auto& c : view.maskList) {
      const auto& t = c.image->texture();
      out.push_back({c.name, t ? t->width() : -1, t ? t->height() : -1, c.at});
    }
    return out;
  }
  // Builds `view`'s cells afresh over an extent, with empty stores.
  static void Rebuild(UI_MiniMap& view, float maxX, float minY, float maxY) {
    LevelSaveData::textureDic.Clear();
    LevelSaveData::body->sizeDic.Clear();
    view.maxX = maxX;
    view.minY = minY;
    view.maxY = maxY;
    view.lastInitNamme.clear();
    view.initMask();
  }
  static void SetAlpha(const std::string& cell, int tx, int ty, int alpha) {
    eng::Texture& t = **LevelSaveData::textureDic.Find(cell);
    eng::Color c = t.GetPixel(tx, t.height() - 1 - ty);
    c.a = static_cast<float>(alpha) / 255.0f;
    t.SetPixel(tx, t.height() - 1 - ty, c);
  }
};

TEST_F(FogTest, AMapIsCutIntoCellsOfAtMost5000UnitsCountedOnAcrossRows) {
  UI_MiniMap* view = Corner();
  // 12000 wide, 2000 + 5000 high: three cells a row, two rows; c runs on into the second row.
  Rebuild(*view, 12000, 0, 2000);
  EXPECT_EQ(Cells(*view), (std::vector<Cell>{{"(0, 0)", 50, 50, {0, 0}},
                                             {"(1, 0)", 50, 50, {5000, 0}},
                                             {"(2, 0)", 20, 50, {10000, 0}},
                                             {"(3, 1)", 50, 20, {0, 5000}},
                                             {"(4, 1)", 50, 20, {5000, 5000}},
                                             {"(5, 1)", 20, 20, {10000, 5000}}}));
  const MyVector3* size = LevelSaveData::body->sizeDic.Find("(5, 1)");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->x, 20);
  EXPECT_EQ(size->y, 20);
  const eng::Texture& t = **LevelSaveData::textureDic.Find("(2, 0)");
  EXPECT_EQ(t.filter, eng::TextureFilter::Bilinear);
  EXPECT_EQ(t.GetPixel(19, 49), eng::Color::White()) << "opaque white: the cell's tint is the fog";
  EXPECT_EQ(view->maskList[0].image->color(), UI_MiniMap::backColor) << "the stage's row is not a dark map";
  EXPECT_EQ(view->maskRoot->sceneObject()->children().size(), 6u);

  // Strips thinner than a texel: cells of 0 texels, made and named, skipped by the reveal and
  // never saved.
  Rebuild(*view, 5050, 0, -4950);
  EXPECT_EQ(Cells(*view), (std::vector<Cell>{{"(0, 0)", 50, 0, {0, 0}}, {"(1, 0)", 0, 0, {5000, 0}}}));
  PlaceAt({40, 2.005f});
  EXPECT_FALSE(log->HasError("UI_MiniMap"));
  LevelSaveData::body->SaveData();
  EXPECT_EQ(LevelSaveData::body->textureSaveDic.size(), 0u);
  EXPECT_FALSE(log->HasError("cannot be encoded"));
}

TEST_F(FogTest, TexelsClearWithinTwentyUnitsFullyWithinSixAndNeverComeBack) {
  // The player at x 75 on the floor; cell "(1, 0)" starts at x 5000, so texel tx lies at
  // 5000 + 100 tx.
  PlaceAt({75, 2.005f});
  const int row = 2;
  struct Case {
    int tx;
    const char* what;
    int lo, hi;
  };
  // Placed, the player settles onto the floor over a few frames: a texel lowered on the way may
  // stay up to 0.01 (3 in 255) above its last target.
  for (const Case& c : {Case{25, "under the player", 0, 3}, Case{31, "600 away", 0, 3},
                        Case{38, "1300 away: half", 127, 130}, Case{45, "2000 away: untouched", 255, 255}}) {
    SCOPED_TRACE(c.what);
    EXPECT_GE(Alpha("(1, 0)", c.tx, row), c.lo);
    EXPECT_LE(Alpha("(1, 0)", c.tx, row), c.hi);
  }
  // 1020 away the reveal wants 0.3: a texel less than 0.01 above that keeps its alpha, one
  // further above is lowered to it; walking off raises nothing.
  SetAlpha("(1, 0)", 25, row, 78);  // 0.306
  PlaceAt({85.2f, 2.005f}, 1);      // x 8520: 1020 from tx 25 (x 7500)
  EXPECT_EQ(Alpha("(1, 0)", 25, row), 78);
  SetAlpha("(1, 0)", 25, row, 82);  // 0.322
  Frames(1);
  const int lowered = Alpha("(1, 0)", 25, row);
  EXPECT_NEAR(lowered, 77, 1) << "0.3";
  PlaceAt({4.5f, 2.005f});
  EXPECT_EQ(Alpha("(1, 0)", 25, row), lowered);
  EXPECT_LE(Alpha("(1, 0)", 31, row), 3);
}

TEST_F(FogTest, BothViewsShareTheStagesTexturesAndTheWindowAddsNoEntries) {
  UI_MiniMap* corner = Corner();
  const std::size_t sizes = LevelSaveData::body->sizeDic.size(), textures = LevelSaveData::textureDic.size();
  ASSERT_EQ(textures, corner->maskList.size());
  ASSERT_NE(OpenMap(false), nullptr);
  UI_MiniMap* window = WindowView();
  EXPECT_EQ(LevelSaveData::body->sizeDic.size(), sizes);
  EXPECT_EQ(LevelSaveData::textureDic.size(), textures);
  ASSERT_EQ(window->maskList.size(), corner->maskList.size());
  for (std::size_t i = 0; i < window->maskList.size(); ++i) {
    EXPECT_EQ(window->maskList[i].name, corner->maskList[i].name);
    EXPECT_EQ(window->maskList[i].image->texture(), corner->maskList[i].image->texture());
  }
  // A texture is applied once a frame, and only when a texel changed.
  const eng::Texture& t = **LevelSaveData::textureDic.Find("(0, 0)");
  Frames(2);
  const std::uint32_t still = t.version();
  Frames(2);
  EXPECT_EQ(t.version(), still) << "nothing changed: nothing applied";
  Player()->transform().SetPosition({30, 2.005f, 0});
  Frames(1);
  EXPECT_EQ(t.version(), still + 1)
      << "cleared by the first view to look, applied once; the second finds nothing to do";
}

TEST_F(FogTest, ACellWithoutASizeIsLoggedOncePerBuildAndSkipped) {
  UI_MiniMap* view = Corner();
  ASSERT_TRUE(LevelSaveData::body->sizeDic.Remove("(0, 0)"));
  const int before = Alpha("(0, 0)", 20, 2);
  PlaceAt({20, 2.005f}, 3);
  EXPECT_EQ(log->Count("Dic No Key:(0, 0)"), 1);
  EXPECT_EQ(Alpha("(0, 0)", 20, 2), before) << "skipped";
  view->lastInitNamme.clear();
  view->initMask();
  Frames(2);
  EXPECT_EQ(log->Count("Dic No Key:(0, 0)"), 2) << "its texture stands, its size is still missing";
}

}  // namespace
}  // namespace map_test
