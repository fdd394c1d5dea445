/*
 * Computes window frames and the panes inside them as plain arithmetic on WindowRecord and
 * WindowSet, without drawing. Creating and splitting work on a copy of the current record, derive
 * pane sizes from the frame through WinLayoutRefit, and write the copy back only on success, so a
 * refusal changes nothing. Grid width and visible rows follow from the frame edges and the pane
 * origins, so a moved edge or origin needs a refit. In an unsplit window these steps keep the
 * other pane as a copy of the active one.
 */
#include "ui/window_layout.h"

#include <algorithm>

namespace planix {

namespace {

int16_t WinLayoutI16(int v) { return static_cast<int16_t>(v); }
// Frame edges are stored in bytes, so they are clamped instead of wrapping: -1 becomes 0 and 300
// becomes 255.
uint8_t WinLayoutU8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The frame of the whole screen, keeping the panes' title rows.
void WinLayoutToFullFrame(WindowRecord& w, const WindowScreen& screen) {
  PaneState& p = w.active();
  p.grid_origin_column = 7;
  w.left = 7;
  w.right = WinLayoutU8(screen.FullRight());
  w.bottom = WinLayoutU8(screen.FullBottom());
  w.top = WinLayoutU8(screen.panel_lines);
  w.split = 0;
  w.split_vertical = 0;
  // Title rows sit between the frame top and the grid: with 2 panel lines and 3 title rows the
  // grid starts at row 5, and on 25 rows the fit leaves 22 - 5 = 17 visible rows.
  p.first_grid_row = WinLayoutI16(screen.panel_lines + p.title_rows);
  WinLayoutFitPaneToFrame(w);
  // Copied after the fit, so that both panes hold the final sizes.
  w.other() = p;
}

// The right and bottom edges are exclusive for the grid: origin 7 with width 72 just fits a right
// edge of 79. Title rows must lie inside the frame too.
bool WinLayoutPaneFits(const PaneState& p, const WindowRecord& w) {
  return p.first_grid_row - p.title_rows >= w.top && p.visible_rows >= 1 &&
         p.first_grid_row + p.visible_rows <= w.bottom && p.grid_origin_column >= w.left &&
         p.grid_width >= 1 && p.grid_origin_column + p.grid_width <= w.right;
}

bool WinLayoutFits(const WindowRecord& w, const WindowScreen& screen) {
  if (w.left < 7 || w.top < screen.panel_lines || w.bottom > screen.FullBottom() ||
      w.right > screen.FullRight() || w.top >= w.bottom || w.left >= w.right) {
    return false;
  }
  if (!WinLayoutPaneFits(w.active(), w)) return false;
  // The other pane has a place of its own only in a split window, so it is tested only then.
  return !w.is_split() || WinLayoutPaneFits(w.other(), w);
}

}  // namespace

// Uses the window's own frame, not the screen's. The active pane survives with its pointer and
// scroll position; the other pane's are overwritten.
void WinLayoutFullFramePane(WindowRecord& w) {
  PaneState& p = w.active();
  p.title_rows = 0;
  p.title_columns = 0;
  p.grid_origin_column = w.left;
  p.first_grid_row = w.top;
  p.grid_width = WinLayoutI16(w.right - w.left);
  p.visible_rows = WinLayoutI16(w.bottom - w.top);
  w.other() = p;
  w.split = 0;
  w.split_vertical = 0;
}

// The origin only moves inwards to the frame edge. In a small frame the sizes can come out below
// 1; WinLayoutCreate and WinLayoutFits test for that.
void WinLayoutFitPaneToFrame(WindowRecord& w) {
  PaneState& p = w.active();
  p.grid_origin_column = std::max<int16_t>(p.grid_origin_column, w.left);
  if (w.top >= p.first_grid_row) p.first_grid_row = w.top;
  p.grid_width = WinLayoutI16(w.right - p.grid_origin_column);
  p.visible_rows = WinLayoutI16(w.bottom - p.first_grid_row);
}

void WinLayoutRefit(WindowRecord& w, const WindowScreen& screen) {
  if (!w.is_split()) {
    WinLayoutFitPaneToFrame(w);
    w.other() = w.active();
    return;
  }
  if (w.split_vertical) {
    // Either pane can be the active one, so the sides are told apart by their grid origins.
    const bool active_right = w.active().grid_origin_column > w.other().grid_origin_column;
    PaneState& right = active_right ? w.active() : w.other();
    PaneState& left = active_right ? w.other() : w.active();
    // The right pane ends at the frame (and so on the screen).
    right.grid_width = WinLayoutI16(std::min<int>(w.right, screen.cols - 1) - right.grid_origin_column);
    // Seven columns stay free for the right pane's row numbers: origins 7 and 41 give a left width
    // of 27.
    left.grid_width = WinLayoutI16(right.grid_origin_column - left.grid_origin_column - 7);
    for (PaneState* p : {&left, &right}) {
      // Visible rows can only shrink here; a caller that enlarges the frame must grow them first,
      // as WinLayoutApplyOutline does.
      p->visible_rows = WinLayoutI16(std::min<int>(p->visible_rows, w.bottom - p->first_grid_row));
    }
    return;
  }
  const bool active_lower = w.active().first_grid_row > w.other().first_grid_row;
  PaneState& lower = active_lower ? w.active() : w.other();
  PaneState& upper = active_lower ? w.other() : w.active();
  lower.visible_rows = WinLayoutI16(std::min<int>(lower.visible_rows,
                                                  std::min<int>(screen.MaxRow() - 2, w.bottom) -
                                                      lower.first_grid_row));
  // The upper pane fills the space down to one row above the lower grid.
  upper.visible_rows = WinLayoutI16(lower.first_grid_row - upper.first_grid_row - 1);
}

void WinLayoutResetToFull(WindowSet& set, const WindowScreen& screen) {
  WinLayoutToFullFrame(set.current(), screen);
  set.StoreWindow(set.current_number());
}

CreateWindowResult WinLayoutCreate(WindowSet& set, const WindowScreen& screen) {
  if (set.count() >= WindowSet::kMaxWindows) return CreateWindowResult::kMaxExceeded;
  // The new window starts as an unsplit copy without titles and keeps the right and bottom edges.
  // From the full frame 7, 2, 79, 22 it gets left 13 and top 3, hence a grid of 66 by 19.
  WindowRecord fresh = set.current();
  WinLayoutFullFramePane(fresh);
  PaneState& p = fresh.active();
  p.grid_origin_column = WinLayoutI16(p.grid_origin_column + 6);
  fresh.left = WinLayoutU8(fresh.left + 6);
  p.first_grid_row = WinLayoutI16(p.first_grid_row + 1);
  fresh.top = WinLayoutU8(fresh.top + 1);
  WinLayoutRefit(fresh, screen);
  if (fresh.active().grid_width < kMinNewWindowWidth || fresh.active().visible_rows < 1) {
    return CreateWindowResult::kTooNarrow;
  }
  const int n = set.count() + 1;
  // The count must rise first, because MakeCurrent ignores numbers above it. MakeCurrent then
  // saves the old window to its slot before the working record is overwritten with the new one.
  set.SetCount(n);
  set.MakeCurrent(n);
  set.current() = fresh;
  set.StoreWindow(n);
  return CreateWindowResult::kCreated;
}

bool WinLayoutDelete(WindowSet& set) {
  if (set.count() < 2) return false;
  set.RemoveCurrent();
  return true;
}

void WinLayoutCascade(WindowSet& set, const WindowScreen& screen) {
  const int n = set.count();
  WindowRecord w = set.current();
  WinLayoutToFullFrame(w, screen);
  // All frames start n - 1 short, so that the last one ends at the full frame's edges. Three
  // windows on 25 by 80 get left 7, 13, 19, right 77, 78, 79 and bottom 20, 21, 22.
  w.right = WinLayoutU8(w.right - (n - 1));
  w.bottom = WinLayoutU8(w.bottom - (n - 1));
  for (int i = 1; i <= n; ++i) {
    WinLayoutFitPaneToFrame(w);
    w.other() = w.active();
    // Storing replaces the working record when i is the current number; w is a separate copy, so
    // the loop is not disturbed.
    set.Store(i, w);
    PaneState& p = w.active();
    p.first_grid_row = WinLayoutI16(p.first_grid_row + 1);
    w.right = WinLayoutU8(w.right + 1);
    w.bottom = WinLayoutU8(w.bottom + 1);
    w.top = WinLayoutU8(w.top + 1);
    p.grid_origin_column = WinLayoutI16(p.grid_origin_column + 6);
    w.left = WinLayoutU8(p.grid_origin_column);
  }
  set.SelectStored(n);
}

// The current window keeps its titles but loses its split; Reset blanks the other slots.
void WinLayoutKeepOne(WindowSet& set, const WindowScreen& screen) {
  WindowRecord w = set.current();
  WinLayoutToFullFrame(w, screen);
  set.Reset(w);
}

bool WinLayoutSplitHorizontal(WindowRecord& w, const WindowScreen& screen) {
  WindowRecord split = w;
  WinLayoutFullFramePane(split);
  const PaneState& full = split.active();
  // k is the number of rows above the pointer, h the rows left after one is given up between the
  // panes. With frame rows 2 to 22, h is 19; k = 5 puts the upper grid at row 2 with 5 rows and
  // the lower at row 8 with 14.
  const int k = full.pointer_row - full.top_row;
  const int h = split.bottom - split.top - 1;
  // Guarantees at least one row above and two below.
  if (k < 1 || k > h - 2) return false;
  PaneState lower = full;
  lower.visible_rows = WinLayoutI16(h - k);
  lower.top_row = full.pointer_row;
  lower.first_grid_row = WinLayoutI16(split.top + k + 1);
  lower.title_rows = 0;
  PaneState upper = full;
  upper.visible_rows = WinLayoutI16(k);
  upper.pointer_row = WinLayoutI16(full.pointer_row - 1);
  upper.first_grid_row = split.top;
  // The first entry is the pane that becomes current, here the upper one.
  split.panes[0] = upper;
  split.panes[1] = lower;
  split.split = 1;
  split.split_vertical = 0;
  WinLayoutRefit(split, screen);
  w = split;
  return true;
}

bool WinLayoutSplitVertical(WindowRecord& w, const ColumnLayout& layout,
                            const WindowScreen& screen) {
  const PaneState& before = w.active();
  const int c = before.pointer_column;
  // No column would be left for the left pane.
  if (c <= before.first_visible_column) return false;
  WindowRecord split = w;
  WinLayoutFullFramePane(split);
  const PaneState& full = split.active();
  const int width = full.grid_width;
  const int origin = full.grid_origin_column;
  // With d = 27 in a 72-wide grid at origin 7, the right pane starts at 41 and is 72 - 27 - 7 = 38
  // wide, ending at 79.
  const int d = layout.Span(full.first_visible_column, c);
  // The right pane needs its row numbers and at least one character.
  if (width - d - 7 < 1) return false;
  PaneState left = full;
  left.grid_width = WinLayoutI16(d);
  left.pointer_column = WinLayoutI16(c - 1);
  left.last_visible_column = WinLayoutI16(layout.FitFromLeft(left.first_visible_column, d));
  PaneState right = full;
  right.first_visible_column = WinLayoutI16(c);
  right.grid_origin_column = WinLayoutI16(origin + d + 7);
  right.grid_width = WinLayoutI16(width - d - 7);
  split.panes[0] = right;
  split.panes[1] = left;
  split.split = 1;
  split.split_vertical = 1;
  WinLayoutRefit(split, screen);
  w = split;
  return true;
}

// The flag is set even without a split. Panes side by side then share rows, stacked panes share
// columns; the active pane's position wins.
void WinLayoutSynchronise(WindowRecord& w) {
  w.synchronised = 1;
  const PaneState& a = w.active();
  PaneState& o = w.other();
  if (!w.is_split()) return;
  if (w.split_vertical) {
    o.pointer_row = a.pointer_row;
    o.top_row = a.top_row;
  } else {
    o.pointer_column = a.pointer_column;
    o.first_visible_column = a.first_visible_column;
  }
}

void WinLayoutClearSplit(WindowRecord& w) { WinLayoutFullFramePane(w); }

WindowOutline WinLayoutStartOutline(const WindowRecord& w, bool size_mode,
                                    const WindowScreen& screen) {
  WindowOutline o;
  o.size_mode = size_mode;
  o.x = w.right;
  if (size_mode) {
    o.y = w.bottom;
  } else {
    // The width includes the 7 row-number columns and the height the row above the frame, so the
    // full frame on 25 by 80 gives 79 by 21.
    o.width = std::min(w.right - w.left + 7, screen.cols);
    o.height = std::min(w.bottom - w.top + 1, screen.MaxRow() - 2);
    o.y = w.top - 1;
  }
  return o;
}

void WinLayoutClampOutline(WindowOutline& o, const WindowRecord& w, const ColumnLayout& layout,
                           const WindowScreen& screen) {
  if (o.size_mode) {
    const PaneState& a = w.active();
    int m = layout.Width(a.first_visible_column);
    if (w.is_split() && w.split_vertical) {
      m = layout.Width(a.first_visible_column) + layout.Width(w.other().first_visible_column) + 6;
    }
    m = std::max(m, 17);
    const int rows_needed = a.title_rows + (w.is_split() && !w.split_vertical ? 3 : 2);
    // The inner min keeps the lower limit from passing the upper one, which std::clamp requires.
    o.x = std::clamp(o.x, std::min(w.left + m, screen.FullRight()), screen.FullRight());
    o.y = std::clamp(o.y, std::min(w.top + rows_needed, screen.FullBottom()), screen.FullBottom());
  } else {
    // With x at least the width, the frame's left edge cannot fall below 7.
    o.x = std::clamp(o.x, std::min(o.width, screen.FullRight()), screen.FullRight());
    o.y = std::clamp(o.y, screen.panel_lines - 1,
                     std::max(screen.panel_lines - 1, screen.FullBottom() - o.height));
  }
}

void WinLayoutApplyOutline(WindowRecord& w, const WindowOutline& o, const WindowScreen& screen) {
  if (o.size_mode) {
    const int dx = o.x - w.right;
    const int dy = o.y - w.bottom;
    w.right = WinLayoutU8(o.x);
    w.bottom = WinLayoutU8(o.y);
    PaneState& a = w.active();
    PaneState& b = w.other();
    if (!w.is_split()) {
      a.grid_width = WinLayoutI16(a.grid_width + dx);
      a.visible_rows = WinLayoutI16(a.visible_rows + dy);
    } else if (w.split_vertical) {
      a.visible_rows = WinLayoutI16(a.visible_rows + dy);
      b.visible_rows = WinLayoutI16(b.visible_rows + dy);
      const int grow_a = dx / 2;
      // The remainder goes to b, so the shares add up to dx even when it is odd: 5 gives 2 and 3.
      const int grow_b = dx - dx / 2;
      a.grid_width = WinLayoutI16(a.grid_width + grow_a);
      b.grid_width = WinLayoutI16(b.grid_width + grow_b);
      const bool a_left = a.grid_origin_column < b.grid_origin_column;
      PaneState& right = a_left ? b : a;
      // The right pane shifts by what the left one grew, which keeps the gap between them.
      right.grid_origin_column = WinLayoutI16(right.grid_origin_column + (a_left ? grow_a : grow_b));
    } else {
      a.grid_width = WinLayoutI16(a.grid_width + dx);
      b.grid_width = WinLayoutI16(b.grid_width + dx);
      const int grow_a = dy - dy / 2;
      const int grow_b = dy / 2;
      a.visible_rows = WinLayoutI16(a.visible_rows + grow_a);
      b.visible_rows = WinLayoutI16(b.visible_rows + grow_b);
      const bool a_upper = a.first_grid_row < b.first_grid_row;
      PaneState& lower = a_upper ? b : a;
      lower.first_grid_row = WinLayoutI16(lower.first_grid_row + (a_upper ? grow_a : grow_b));
    }
  } else {
    // Reverses WinLayoutStartOutline: an unmoved outline gives back the old left and top.
    const int left = o.x - o.width + 7;
    const int top = o.y + 1;
    const int dl = left - w.left;
    const int dt = top - w.top;
    w.left = WinLayoutU8(left);
    w.top = WinLayoutU8(top);
    w.right = WinLayoutU8(o.x);
    w.bottom = WinLayoutU8(o.y + o.height);
    for (PaneState& p : w.panes) {
      p.grid_origin_column = WinLayoutI16(p.grid_origin_column + dl);
      p.first_grid_row = WinLayoutI16(p.first_grid_row + dt);
    }
  }
  WinLayoutRefit(w, screen);
}

int WinLayoutHitTest(const WindowSet& set, int col, int row) {
  const int count = set.count();
  for (int k = 0; k < count; ++k) {
    // Three windows with number 2 current are tried in the order 2, 1, 3.
    const int n = (set.current_number() - 1 - k + count) % count + 1;
    const WindowRecord& w = set.window(n);
    if (w.left - 7 < col && col <= w.right && w.top - 1 <= row && row <= w.bottom) return n;
  }
  return 0;
}

bool WinLayoutCheckFit(WindowSet& set, const WindowScreen& screen) {
  // Not a no-op: SetCount clamps both the count and the current number.
  set.SetCount(set.count());
  const int current = set.current_number();
  bool any = false;
  for (int n = 1; n <= set.count(); ++n) {
    WindowRecord w = set.window(n);
    if (WinLayoutFits(w, screen)) continue;
    WinLayoutToFullFrame(w, screen);
    set.Store(n, w);
    any = true;
  }
  // Reloads the working record from its slot, so the two must agree on entry, as they do after
  // Unpack.
  set.SelectStored(current);
  return any;
}

}  // namespace planix
