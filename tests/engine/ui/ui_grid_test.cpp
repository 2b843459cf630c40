/*
 * Checks the grid layout in two ways. A table of widths goes straight to the column calculation on
 * a bare grid with no scene, while the fixture builds a canvas, a list and five cells and reads
 * their positions after a frame has run. Changes to active state or list size are likewise
 * followed by a frame before positions are compared.
 */
#include "engine/ui/ui_grid.hpp"

#include <gtest/gtest.h>

#include "tests/support/ui_world.hpp"

namespace {

using eng::Vec2;

struct ColumnCase {
  const char* name;
  float width, paddingLeft, paddingRight;
  eng::GridConstraint constraint;
  int count;
  int columns;
};

TEST(UiGridColumns, ColumnsComeFromTheContainerWidth) {
  using C = eng::GridConstraint;
  // With 80-wide cells and a spacing of 10, two columns need 80 + 10 + 80 = 170, since no spacing
  // follows the last cell. Padding is taken off first: 190 - 20 - 20 leaves 150, room for one.
  const ColumnCase cases[] = {
      {"one cell wide", 90, 0, 0, C::Flexible, 0, 1},
      {"two cells wide", 180, 0, 0, C::Flexible, 0, 2},
      {"just short of two", 169, 0, 0, C::Flexible, 0, 1},
      {"exactly two with the spacing between", 170, 0, 0, C::Flexible, 0, 2},
      {"padding takes room", 190, 20, 20, C::Flexible, 0, 1},
      {"no width still one column", 0, 0, 0, C::Flexible, 0, 1},
      {"negative width still one column", -50, 0, 0, C::Flexible, 0, 1},
      {"fixed count", 90, 0, 0, C::FixedColumnCount, 3, 3},
      {"fixed count of zero is one", 900, 0, 0, C::FixedColumnCount, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::UiGrid g;
    g.cellSize = {80, 40};
    g.spacing = {10, 5};
    g.paddingLeft = c.paddingLeft;
    g.paddingRight = c.paddingRight;
    g.constraint = c.constraint;
    g.constraintCount = c.count;
    EXPECT_EQ(g.ColumnsFor(c.width), c.columns);
  }
}

class UiGridTest : public testing_support::UiWorld {};

TEST_F(UiGridTest, ActiveChildrenFillCellsInSiblingOrderFromTheTopLeft) {
  auto* canvas = MakeCanvas("Canvas");
  // Left padding of 5 leaves 180 of the 185 width, enough for two columns but not three.
  auto* list = MakeRect("List", canvas->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {185, 300}, {}});
  auto* grid = list->sceneObject()->Add<eng::UiGrid>();
  grid->cellSize = {80, 40};
  grid->spacing = {10, 5};
  grid->paddingLeft = 5;
  grid->paddingTop = 3;
  std::vector<eng::UiRect*> cells;
  cells.reserve(5);
  for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", list->sceneObject(), testing_support::Centred({1, 1})));
  cells[1]->sceneObject()->SetActive(false);
  Frames(1);
  // Each visible cell's top left corner in the list's space (origin at the list's top left).
  auto topLeft = [&](eng::UiRect* r) {
    // The rect is relative to the cell's own pivot, so adding its corner to the local position
    // works for whatever pivot the cell has.
    eng::RectF rr = r->rect();
    return r->transform().localPosition.xy() + Vec2{rr.xMin(), rr.yMax()};
  };
  // Columns step by 80 + 10 and rows by 40 + 5, downwards as y falls.
  const Vec2 expected[] = {{5, -3}, {95, -3}, {5, -48}, {95, -48}};
  const eng::UiRect* shown[] = {cells[0], cells[2], cells[3], cells[4]};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i]->size(), (Vec2{80, 40}));
    EXPECT_EQ(topLeft(const_cast<eng::UiRect*>(shown[i])), expected[i]);
  }
  // Showing the hidden child moves the others along; removing the grid leaves them be.
  cells[1]->sceneObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(topLeft(cells[1]), (Vec2{95, -3}));
  EXPECT_EQ(topLeft(cells[4]), (Vec2{5, -93}));
  list->sceneObject()->Remove(grid);
  // At 400 wide a live grid would fit four columns and put the fifth cell at {5, -48}, so an
  // unchanged position shows that layout has stopped.
  list->SetSize({400, 300});
  Frames(1);
  EXPECT_EQ(topLeft(cells[4]), (Vec2{5, -93}));
}

}  // namespace
