/*
 * Checks the geometry of worksheet windows as they are created, cascaded, deleted, split, sized,
 * moved and refitted, and the mouse lookup of windows and colour swatches. The window tests start
 * from full-size initial windows made for a given screen size, run layout functions on them and
 * compare frames or pane fields with worked-out numbers. Sizing and moving go through an outline:
 * it is started from a window, changed, limited by the clamp call, and then applied, which is when
 * the record's frame and panes change.
 */
#include "ui/window_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ui/colour_chooser.h"

namespace planix {
namespace {

// The four edges of a window without its panes, so that layouts compare by value. The defaulted
// comparison lets whole vectors of frames be compared and still leaves an aggregate that braces
// can fill.
struct Frame {
  int left, top, right, bottom;
  bool operator==(const Frame&) const = default;
};

Frame FrameOf(const WindowRecord& w) { return {w.left, w.top, w.right, w.bottom}; }

// Window numbers start at 1, so window n ends up at index n - 1.
std::vector<Frame> Frames(const WindowSet& set) {
  std::vector<Frame> out;
  for (int n = 1; n <= set.count(); ++n) out.push_back(FrameOf(set.window(n)));
  return out;
}

// The set starts with one full-size window, which is why a case with 5 creates expects six frames.
WindowSet SetOn(const WindowScreen& screen) {
  WindowSet set;
  set.Reset(MakeInitialWindow(screen.rows, screen.cols, screen.panel_lines));
  return set;
}

// Every frame the layout makes lies inside the area above the function-key
// line, and each pane inside its frame.
void ExpectOnScreen(const WindowSet& set, const WindowScreen& screen) {
  for (int n = 1; n <= set.count(); ++n) {
    const WindowRecord& w = set.window(n);
    // On a 25 x 80 screen with two panel lines the limits are 7, 2, 79 and 22, the edges of the
    // single full-size window.
    EXPECT_GE(w.left, 7) << n;
    EXPECT_GE(w.top, screen.panel_lines) << n;
    EXPECT_LE(w.right, screen.cols - 1) << n;
    EXPECT_LE(w.bottom, screen.rows - 3) << n;
    // The active pane has to end exactly at the frame's edges. For the full-size window that is 7
    // + 72 = 79 and 2 + 20 = 22.
    const PaneState& p = w.active();
    EXPECT_EQ(p.grid_origin_column + p.grid_width, w.right) << n;
    EXPECT_EQ(p.first_grid_row + p.visible_rows, w.bottom) << n;
  }
}

TEST(WindowLayout, CascadeAndCreateGiveTheseFrames) {
  const WindowScreen screen{25, 80, 2};
  struct Case {
    const char* what;
    int creates;
    bool cascade;
    std::vector<Frame> frames;
  } cases[] = {
      {"one window", 0, false, {{7, 2, 79, 22}}},
      {"two created", 1, false, {{7, 2, 79, 22}, {13, 3, 79, 22}}},
      {"three cascaded", 2, true, {{7, 2, 77, 20}, {13, 3, 78, 21}, {19, 4, 79, 22}}},
      {"six created", 5, false,
       {{7, 2, 79, 22}, {13, 3, 79, 22}, {19, 4, 79, 22}, {25, 5, 79, 22}, {31, 6, 79, 22},
        {37, 7, 79, 22}}},
  };
  for (const Case& c : cases) {
    WindowSet set = SetOn(screen);
    for (int i = 0; i < c.creates; ++i) {
      ASSERT_EQ(WinLayoutCreate(set, screen), CreateWindowResult::kCreated) << c.what;
    }
    // Creating steps the left edge by 6 and the top by 1 but leaves right and bottom at 79 and 22.
    // Cascading staggers the far edges too: of three windows the first ends at 77, 20 and the last
    // at 79, 22.
    if (c.cascade) WinLayoutCascade(set, screen);
    EXPECT_EQ(Frames(set), c.frames) << c.what;
    EXPECT_EQ(set.current_number(), set.count()) << c.what;
    ExpectOnScreen(set, screen);
  }
}

TEST(WindowLayout, RefusedWindowsLeaveTheSetAsItWas) {
  // The seventh window on 80 columns, the fourth on 40 (its grid would be 14
  // characters wide).
  for (const auto& [screen, allowed, refusal] :
       {std::tuple{WindowScreen{25, 80, 2}, 6, CreateWindowResult::kMaxExceeded},
        std::tuple{WindowScreen{25, 40, 2}, 3, CreateWindowResult::kTooNarrow}}) {
    WindowSet set = SetOn(screen);
    // Window 1 exists already, so counting from 1 makes allowed - 1 creates. On 40 columns the
    // grids are 32, 26 and 20 characters wide.
    for (int i = 1; i < allowed; ++i) ASSERT_EQ(WinLayoutCreate(set, screen), CreateWindowResult::kCreated);
    const std::vector<Frame> before = Frames(set);
    // A copy, not a reference, so that the comparison below notices a change to the current
    // record, panes included.
    const WindowRecord current = set.current();
    EXPECT_EQ(WinLayoutCreate(set, screen), refusal);
    EXPECT_EQ(Frames(set), before);
    EXPECT_EQ(set.current(), current);
    EXPECT_EQ(set.current_number(), allowed);
  }
}

TEST(WindowLayout, DeleteAndKeepOneLeaveAValidCurrentWindow) {
  const WindowScreen screen{25, 80, 2};
  WindowSet set = SetOn(screen);
  // The only window of a set cannot be deleted.
  EXPECT_FALSE(WinLayoutDelete(set));
  for (int i = 0; i < 3; ++i) WinLayoutCreate(set, screen);
  set.MakeCurrent(2);
  set.current().active().pointer_row = 77;
  ASSERT_TRUE(WinLayoutDelete(set));
  // Window 2 is gone: the third moved into its place, the last is current.
  EXPECT_EQ(Frames(set), (std::vector<Frame>{{7, 2, 79, 22}, {19, 4, 79, 22}, {25, 5, 79, 22}}));
  EXPECT_EQ(set.current_number(), 3);

  // Window 2 is now the one at 19, 4. The mark 55 shows whose panes survive, while the frame goes
  // back to full size.
  set.MakeCurrent(2);
  set.current().active().pointer_row = 55;
  WinLayoutKeepOne(set, screen);
  EXPECT_EQ(set.count(), 1);
  EXPECT_EQ(set.current_number(), 1);
  EXPECT_EQ(FrameOf(set.current()), (Frame{7, 2, 79, 22}));
  EXPECT_EQ(set.current().active().pointer_row, 55) << "the current window's panes are kept";
}

TEST(WindowLayout, HorizontalSplitAtThePointersLine) {
  const WindowScreen screen{25, 80, 2};
  struct Case {
    int pointer_line;  // from 0, within the pane
    bool splits;
  } cases[] = {{0, false}, {1, true}, {2, true}, {17, true}, {18, false}, {19, false}};
  for (const Case& c : cases) {
    WindowRecord w = MakeInitialWindow(25, 80, 2);
    w.active().top_row = 10;
    w.active().pointer_row = static_cast<int16_t>(10 + c.pointer_line);
    const WindowRecord before = w;
    ASSERT_EQ(WinLayoutSplitHorizontal(w, screen), c.splits) << c.pointer_line;
    if (!c.splits) {
      EXPECT_EQ(w, before);
      continue;
    }
    const PaneState& upper = w.active();
    const PaneState& lower = w.other();
    EXPECT_EQ(upper.visible_rows, c.pointer_line) << c.pointer_line;
    EXPECT_EQ(upper.first_grid_row, 2);
    EXPECT_EQ(upper.pointer_row, upper.top_row + upper.visible_rows - 1)
        << "the pointer is on the upper pane's last row";
    EXPECT_EQ(lower.top_row, 10 + c.pointer_line) << "the lower pane starts on the pointer's row";
    EXPECT_EQ(lower.first_grid_row, 2 + c.pointer_line + 1);
    EXPECT_EQ(lower.first_grid_row + lower.visible_rows, w.bottom);
  }
}

TEST(WindowLayout, VerticalSplitAndSizingShareTheWidth) {
  const WindowScreen screen{25, 80, 2};
  ColumnLayout layout;  // nine characters a column
  WindowRecord w = MakeInitialWindow(25, 80, 2);
  EXPECT_FALSE(WinLayoutSplitVertical(w, layout, screen)) << "pointer in the first column";
  // Two nine-character columns lie left of the pointer, so the left pane gets 18 characters. Seven
  // more separate the grids, which puts the right one at 32 with 79 - 32 = 47 characters.
  w.active().pointer_column = 2;
  ASSERT_TRUE(WinLayoutSplitVertical(w, layout, screen));
  // A vertical split leaves the right pane active, a horizontal one the upper pane.
  const PaneState& right = w.active();
  const PaneState& left = w.other();
  EXPECT_EQ(left.grid_width, 18);
  EXPECT_EQ(left.pointer_column, 1);
  EXPECT_EQ(right.first_visible_column, 2);
  EXPECT_EQ(right.pointer_column, 2);
  EXPECT_EQ(right.grid_origin_column, 7 + 18 + 7);
  EXPECT_EQ(right.grid_origin_column + right.grid_width, w.right);

  // Five columns narrower... the window first, then 5 wider again: the
  // current pane gets 2 of them, the other 3.
  WindowOutline outline = WinLayoutStartOutline(w, true, screen);
  // The window already ends at the last column allowed, so it must shrink before growth can be
  // tested.
  outline.x -= 5;
  WinLayoutClampOutline(outline, w, layout, screen);
  WinLayoutApplyOutline(w, outline, screen);
  // Copied as numbers, because the second apply overwrites the widths in the record.
  const int current_width = w.active().grid_width, other_width = w.other().grid_width;
  outline = WinLayoutStartOutline(w, true, screen);
  outline.x += 5;
  WinLayoutClampOutline(outline, w, layout, screen);
  WinLayoutApplyOutline(w, outline, screen);
  EXPECT_EQ(w.active().grid_width - current_width, 2);
  EXPECT_EQ(w.other().grid_width - other_width, 3);
  EXPECT_EQ(w.active().grid_origin_column + w.active().grid_width, w.right);
}

// While sizing, x and y are the right and bottom edges, and the smallest window is 24 - 7 = 17
// characters by 4 - 2 = 2 rows. A full-size window has no room to move, so both moving cases end
// on the frame they began with.
TEST(WindowLayout, OutlineLimits) {
  const WindowScreen screen{25, 80, 2};
  ColumnLayout layout;
  const WindowRecord w = MakeInitialWindow(25, 80, 2);
  struct Case {
    bool size;
    int x, y;
    Frame after;
  } cases[] = {
      {true, 0, 1, {7, 2, 24, 4}},       // Home while sizing: the smallest window
      {true, 79, 23, {7, 2, 79, 22}},    // End: the full frame, never the function-key line
      {false, 0, 1, {7, 2, 79, 22}},     // Home while moving: the window cannot leave
      {false, 79, 5, {7, 2, 79, 22}},    // it cannot go lower than the full frame either
  };
  for (const Case& c : cases) {
    WindowRecord copy = w;
    WindowOutline o = WinLayoutStartOutline(copy, c.size, screen);
    o.x = c.x;
    o.y = c.y;
    WinLayoutClampOutline(o, copy, layout, screen);
    WinLayoutApplyOutline(copy, o, screen);
    EXPECT_EQ(FrameOf(copy), c.after) << c.size << " " << c.x << "," << c.y;
  }
  // A smaller window moves: its panes go with the frame.
  WindowRecord small = w;
  WindowOutline o = WinLayoutStartOutline(small, true, screen);
  o.x = 50;
  o.y = 15;
  WinLayoutApplyOutline(small, o, screen);
  o = WinLayoutStartOutline(small, false, screen);
  // The window is now 7, 2, 50, 15. Moving shifts both corners by 10 and 3, so the size stays 43
  // by 13.
  o.x += 10;
  o.y += 3;
  WinLayoutClampOutline(o, small, layout, screen);
  WinLayoutApplyOutline(small, o, screen);
  EXPECT_EQ(FrameOf(small), (Frame{17, 5, 60, 18}));
  EXPECT_EQ(small.active().grid_origin_column, 17);
  EXPECT_EQ(small.active().first_grid_row, 5);
}

TEST(WindowLayout, LoadedWindowsThatDoNotFitAreReset) {
  const WindowScreen small{25, 80, 2};
  // Three windows from a file: the first and last made on a 50-row screen.
  const WindowRecord tall = MakeInitialWindow(50, 80, 2);
  WindowSet fits = SetOn(small);
  WinLayoutCreate(fits, small);
  WindowSet set;
  set.Reset(tall);
  // The count is raised first, since a number above it cannot be made current. The current window
  // fits while its neighbours, with a bottom edge of 47, do not, so the check has to look beyond
  // the current window.
  set.SetCount(3);
  set.Store(2, fits.window(2));
  set.Store(3, tall);
  set.MakeCurrent(2);
  EXPECT_TRUE(WinLayoutCheckFit(set, small));
  EXPECT_EQ(Frames(set), (std::vector<Frame>{{7, 2, 79, 22}, {13, 3, 79, 22}, {7, 2, 79, 22}}));
  EXPECT_EQ(set.current_number(), 2);
  EXPECT_FALSE(WinLayoutCheckFit(set, small)) << "a second check finds nothing to adjust";
  ExpectOnScreen(set, small);
}

TEST(WindowLayout, HitTestFindsTheWindowUnderAClick) {
  const WindowScreen screen{25, 80, 2};
  WindowSet set = SetOn(screen);
  WinLayoutCreate(set, screen);
  WinLayoutCreate(set, screen);
  WinLayoutCascade(set, screen);  // (7,2,77,20) (13,3,78,21) (19,4,79,22); 3 current
  // This point is inside all three frames; the current window wins.
  EXPECT_EQ(WinLayoutHitTest(set, 30, 10), 3);
  // Column 12 is left of window 2's frame but within its border, and window 1 ends above row 21.
  EXPECT_EQ(WinLayoutHitTest(set, 12, 21), 2);  // row numbers of window 2
  EXPECT_EQ(WinLayoutHitTest(set, 1, 1), 1);    // letter row of window 1
  EXPECT_EQ(WinLayoutHitTest(set, 5, 22), 0);
}

TEST(ColourChooser, TheMouseHitsTheSwatchUnderThePointer) {
  // Swatch b * 16 + f covers columns 21 + 2f and 22 + 2f of row 4 + b.
  EXPECT_EQ(ColourSwatchAt(21, 4), 0);
  EXPECT_EQ(ColourSwatchAt(22, 4), 0);
  EXPECT_EQ(ColourSwatchAt(23, 4), 1);
  // Half of 52 - 21, rounded down, is 15, and 19 - 4 is 15, giving 15 * 16 + 15 = 255. The misses
  // below lie just outside columns 21 to 52 and rows 4 to 19.
  EXPECT_EQ(ColourSwatchAt(52, 19), 255);
  EXPECT_EQ(ColourSwatchAt(20, 4), -1);
  EXPECT_EQ(ColourSwatchAt(53, 4), -1);
  EXPECT_EQ(ColourSwatchAt(30, 20), -1);
}

}  // namespace
}  // namespace planix
