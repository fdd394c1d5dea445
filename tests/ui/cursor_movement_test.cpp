#include "ui/cursor_movement.h"

#include <gtest/gtest.h>

#include <string>

#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"

namespace planix {
namespace {

CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

std::string Name(CellRef c) {
  return CellAddressText(c);
}

class MovementFixture : public ::testing::Test {
 protected:
  MovementFixture() { layout.Refresh(store.column_widths(), 9); }
  CellRef Walk(CellRef from, int dc, int dr) { return EndWalk(store, from, dc, dr); }
  CellRef Press(std::initializer_list<KeyCode> keys) {
    MoveContext ctx{store, layout, bounds, kDefaultPageLength};
    layout.Refresh(store.column_widths(), 9);
    for (KeyCode k : keys) MovePanePointer(pane, k, end_mode, ctx);
    return At(pane.pointer_column, pane.pointer_row);
  }

  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  ColumnLayout layout;
  PointerBounds bounds;
  PaneState pane = kDefaultPaneState;
  bool end_mode = false;
};

TEST_F(MovementFixture, EndWalksStopAtTheEdgesOfRuns) {
  // Row 1: B1..D1 filled, F1 filled; a boxed blank in H1 counts, a plain
  // blank in J1 does not.
  for (int c : {1, 2, 3, 5}) store.StoreNumber(At(c, 0), c);
  store.StoreBlank(At(7, 0), 0x7D);
  store.StoreBlank(At(9, 0), 0x71);
  store.StoreNumber(At(0, 9), 1);  // extent: column J (9), row 10
  struct Case {
    CellRef from;
    int dc, dr;
    const char* to;
  };
  const Case cases[] = {
      {At(1, 0), 1, 0, "D1"},   // occupied run: its last cell
      {At(3, 0), 1, 0, "F1"},   // from the run's end across the gap
      {At(0, 0), 1, 0, "D1"},   // the first step lands in the run
      {At(5, 0), 1, 0, "H1"},   // the boxed blank is occupied
      {At(7, 0), 1, 0, "IV1"},  // only a plain blank after it: off the extent
      {At(3, 0), -1, 0, "B1"},    {At(1, 0), -1, 0, "A1"},  // Left stops at column A
      {At(100, 0), -1, 0, "H1"},  // from beyond the extent back to the last occupied
      {At(0, 0), 0, 1, "A10"},    {At(0, 9), 0, 1, "A8192"},
      {At(0, 200), 0, -1, "A10"}, {At(255, 0), 1, 0, "IV1"},  // at the edge: no step
      {At(4, 5), 0, -1, "E1"},  // Up through an empty column stops at row 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.from) + " " + std::to_string(c.dc) + "," + std::to_string(c.dr));
    EXPECT_EQ(Name(Walk(c.from, c.dc, c.dr)), c.to);
  }
}

TEST_F(MovementFixture, PointerScrollsTheColumnsByFitting) {
  Press({key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight,
         key::kRight});
  EXPECT_EQ(Name(At(pane.pointer_column, pane.pointer_row)), "I1");
  EXPECT_EQ(pane.first_visible_column, 1);  // B..I fill the 72 characters
  EXPECT_EQ(pane.last_visible_column, 8);
  Press({key::kHome});
  EXPECT_EQ(pane.first_visible_column, 0);
  EXPECT_EQ(pane.last_visible_column, 7);
  // A wide column: only it fits.
  store.column_widths().SetWidth(10, 100);
  layout.Refresh(store.column_widths(), 9);
  SetPanePointer(pane, 10, 0, layout, bounds);
  EXPECT_EQ(pane.first_visible_column, 10);
  EXPECT_EQ(pane.last_visible_column, 10);
}

TEST_F(MovementFixture, RowsScrollByTheVisibleRows) {
  Press({key::kDown});
  EXPECT_EQ(pane.top_row, 0);
  SetPanePointer(pane, 0, 20, layout, bounds);
  EXPECT_EQ(pane.top_row, 1);
  Press({key::kPgDn});
  EXPECT_EQ(pane.pointer_row, 40);
  EXPECT_EQ(pane.top_row, 21);
  Press({key::kCtrlPgDn});
  EXPECT_EQ(pane.pointer_row, 8191);
  EXPECT_EQ(pane.top_row, 8192 - 20);
  Press({key::kPgUp, key::kCtrlPgUp});
  EXPECT_EQ(pane.pointer_row, 0);
  EXPECT_EQ(pane.top_row, 0);
}

TEST_F(MovementFixture, TabKeepsTheOffsetAndStopsAtIV) {
  Press({key::kRight, key::kRight, key::kTab});
  EXPECT_EQ(Name(At(pane.pointer_column, 0)), "K1");
  EXPECT_EQ(pane.first_visible_column, 8);
  Press({key::kBackTab});
  EXPECT_EQ(Name(At(pane.pointer_column, 0)), "C1");
  Press({key::kBackTab});
  EXPECT_EQ(Name(At(pane.pointer_column, 0)), "A1");
  for (int i = 0; i < 40; ++i) Press({key::kTab});
  EXPECT_EQ(Name(At(pane.pointer_column, 0)), "IV1");
}

TEST_F(MovementFixture, BoundsAndTitlesLimitThePointer) {
  bounds = PointerBounds{2, 3, 4, 6};
  Press({key::kHome});
  EXPECT_EQ(Name(At(pane.pointer_column, pane.pointer_row)), "C4");
  Press({key::kEnd, key::kRight, key::kEnd, key::kDown});
  EXPECT_EQ(Name(At(pane.pointer_column, pane.pointer_row)), "E7");
  bounds = PointerBounds{};
  pane.title_rows = 2;
  pane.title_columns = 1;
  Press({key::kHome});
  EXPECT_EQ(Name(At(pane.pointer_column, pane.pointer_row)), "B3");
  Press({key::kUp, key::kLeft});
  EXPECT_EQ(Name(At(pane.pointer_column, pane.pointer_row)), "B3");
  EXPECT_EQ(pane.top_row, 2);
}

TEST_F(MovementFixture, EndModeTogglesAndIsSpentByTheNextMovementKey) {
  EXPECT_FALSE(IsMovementKey(key::kAbs));
  EXPECT_FALSE(MovePanePointer(pane, key::kAbs, end_mode,
                               MoveContext{store, layout, bounds, kDefaultPageLength}));
  Press({key::kEnd});
  EXPECT_TRUE(end_mode);
  Press({key::kEnd});
  EXPECT_FALSE(end_mode);
  Press({key::kEnd, key::kPgDn});
  EXPECT_FALSE(end_mode);
  EXPECT_EQ(pane.pointer_row, 20);
}

TEST(ColumnLayout, FittingSkipsNothingAndNeverStalls) {
  ColumnWidths widths;
  for (int c = 0; c < 256; ++c) widths.SetWidth(c, 0);
  ColumnLayout layout;
  layout.Refresh(widths, 9);
  EXPECT_EQ(layout.FitFromLeft(0, 72), 255);
  EXPECT_EQ(layout.FitFromRight(255, 72, 0), 0);
  widths.SetWidth(3, ColumnWidths::kUseGlobal);  // the pane's default width
  layout.Refresh(widths, 12);
  EXPECT_EQ(layout.Width(3), 12);
  EXPECT_EQ(layout.Start(4), 12);
  EXPECT_EQ(layout.FitFromLeft(3, 12), 3);  // column 4 starts at the edge
  EXPECT_EQ(layout.FitFromLeft(3, 13), 255);
}

}  // namespace
}  // namespace planix
