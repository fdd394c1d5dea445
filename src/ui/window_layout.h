// The layout steps of the window commands: new, delete, cascade, full size,
// keep one, the splits and their synchronisation, resizing and moving, and
// the check of windows read from a file. They change only the WindowSet;
// the caller redraws.
//
// Frame coordinates (WindowRecord) are 0-based screen positions: left the
// first grid column (row numbers in the 7 columns before it), top the first
// sheet row, right the right frame column, bottom the bottom frame row. The
// full frame of a screen is left 7, top PanelLines, right ScreenCols - 1,
// bottom ScreenRows - 3: the last two rows are the function-key and status
// lines.
#pragma once

#include "ui/window_record.h"
#include "ui/worksheet_display_layout.h"

namespace planix {

struct WindowScreen {
  int rows = 25;
  int cols = 80;
  int panel_lines = 2;

  int MaxRow() const { return rows - 1; }
  int FullBottom() const { return rows - 3; }
  int FullRight() const { return cols - 1; }
};

// Narrowest grid a new window may have.
inline constexpr int kMinNewWindowWidth = 18;

// Both panes fill the frame: titles cleared, no split.
void WinLayoutFullFramePane(WindowRecord& window);
// The active pane fitted into the frame (grid origin and first grid row
// kept when they lie inside it).
void WinLayoutFitPaneToFrame(WindowRecord& window);
// The panes fitted again after the frame changed; the current pane stays
// current.
void WinLayoutRefit(WindowRecord& window, const WindowScreen& screen);
// The working record at the full frame, stored as the current window.
void WinLayoutResetToFull(WindowSet& set, const WindowScreen& screen);

enum class CreateWindowResult { kCreated, kMaxExceeded, kTooNarrow };
// A new window offset 6 columns right and 1 row down from the current one,
// made current. Refused with six windows, or when its grid would be
// narrower than kMinNewWindowWidth (the windows stay as they were).
CreateWindowResult WinLayoutCreate(WindowSet& set, const WindowScreen& screen);
// Drops the current window; the last one becomes current. False (nothing
// done) with only one window.
bool WinLayoutDelete(WindowSet& set);
// Every window gets the current window's panes, window i at frame
// (7 + 6(i - 1), PanelLines + i - 1, right - n + i, bottom - n + i) from the
// full frame; the last becomes current.
void WinLayoutCascade(WindowSet& set, const WindowScreen& screen);
// The current window alone, as window 1, at the full frame.
void WinLayoutKeepOne(WindowSet& set, const WindowScreen& screen);

// Split at the pointer: the lower pane starts with the pointer's row and the
// pointer moves up into the upper pane, which is current. False (nothing
// changed) when the pointer is on the pane's first line or one of its last
// two.
bool WinLayoutSplitHorizontal(WindowRecord& window, const WindowScreen& screen);
// Split at the pointer's column: the right pane, current, starts with it.
// False when the pointer is in the first visible column (or left of it).
bool WinLayoutSplitVertical(WindowRecord& window, const ColumnLayout& layout,
                            const WindowScreen& screen);
void WinLayoutSynchronise(WindowRecord& window);
void WinLayoutClearSplit(WindowRecord& window);

// Limits of the interactive size and move dialogue, and applying its result.
// (x, y) is the moving corner: the bottom-right corner when sizing, the
// top-right corner (the right frame column, the letter row) when moving.
struct WindowOutline {
  bool size_mode = true;
  int x = 0;
  int y = 0;
  int width = 0;   // move: the outline's width (frame right - left + 7)
  int height = 0;  // move: the outline's height (bottom - top + 1)
};
WindowOutline WinLayoutStartOutline(const WindowRecord& window, bool size_mode,
                                    const WindowScreen& screen);
void WinLayoutClampOutline(WindowOutline& outline, const WindowRecord& window,
                           const ColumnLayout& layout, const WindowScreen& screen);
void WinLayoutApplyOutline(WindowRecord& window, const WindowOutline& outline,
                           const WindowScreen& screen);

// The window a click at (col, row) falls in: from the current window
// backwards cyclically, the first whose frame holds the point (row numbers,
// letter row and frame lines included); 0 when none does.
int WinLayoutHitTest(const WindowSet& set, int col, int row);

// Windows read from a file checked against the screen: count and current
// forced into range; each window whose frame does not lie on the screen is
// reset to the full frame. True when any was reset.
bool WinLayoutCheckFit(WindowSet& set, const WindowScreen& screen);

}  // namespace planix
