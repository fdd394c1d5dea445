/*
 * Holds the set of windows and converts it to and from a fixed byte layout. The current window is
 * edited in a working record, and its slot may be out of date until StoreWindow, MakeCurrent or
 * Pack writes it back. MakeCurrent saves before switching, while SelectStored just loads.
 */
#include "ui/window_record.h"

#include <algorithm>

namespace planix {

// The two panes come first, then eight single bytes at 62 to 69; Unpack must read the same
// offsets.
void WindowRecord::Pack(uint8_t* out) const {
  panes[0].Pack(out);
  panes[1].Pack(out + PaneState::kSize);
  out[62] = synchronised;
  out[63] = split_vertical;
  out[64] = window_byte;
  out[65] = split;
  out[66] = top;
  out[67] = left;
  out[68] = bottom;
  out[69] = right;
}

WindowRecord WindowRecord::Unpack(const uint8_t* in) {
  WindowRecord w;
  w.panes[0] = PaneState::Unpack(in);
  w.panes[1] = PaneState::Unpack(in + PaneState::kSize);
  w.synchronised = in[62];
  w.split_vertical = in[63];
  w.window_byte = in[64];
  w.split = in[65];
  w.top = in[66];
  w.left = in[67];
  w.bottom = in[68];
  w.right = in[69];
  return w;
}

WindowRecord MakeInitialWindow(int screen_rows, int screen_cols, int panel_lines) {
  WindowRecord w;
  PaneState pane = kDefaultPaneState;
  // At least one row remains on a tiny screen. For 25 by 80 with 2 panel lines: bottom 22, grid 72
  // by 20, last visible column 71 / 9 = 7.
  const int bottom = std::max(screen_rows - 3, panel_lines + 1);
  pane.grid_origin_column = 7;
  pane.first_grid_row = static_cast<int16_t>(panel_lines);
  pane.grid_width = static_cast<int16_t>(std::max(screen_cols - 8, 1));
  pane.visible_rows = static_cast<int16_t>(bottom - panel_lines);
  // Columns that fit in the grid at the default width of 9 (the last may be
  // partly cut).
  pane.last_visible_column =
      static_cast<int16_t>(std::min(255, (pane.grid_width - 1) / pane.default_width));
  w.panes[0] = pane;
  w.panes[1] = pane;
  w.top = static_cast<uint8_t>(panel_lines);
  w.left = 7;
  w.bottom = static_cast<uint8_t>(bottom);
  w.right = static_cast<uint8_t>(std::max(screen_cols - 1, 8));
  return w;
}

void WindowSet::Reset(const WindowRecord& first) {
  windows_.fill(WindowRecord{});
  windows_[0] = first;
  working_ = first;
  count_ = 1;
  current_ = 1;
}

const WindowRecord& WindowSet::window(int n) const {
  // The slot may be stale for the current window, so the working record answers.
  if (n == current_) return working_;
  return windows_[static_cast<size_t>(std::clamp(n, 1, kMaxWindows) - 1)];
}

void WindowSet::LoadWindow(int n) {
  if (n < 1 || n > kMaxWindows) return;
  working_ = windows_[static_cast<size_t>(n - 1)];
}

void WindowSet::StoreWindow(int n) {
  if (n < 1 || n > kMaxWindows) return;
  windows_[static_cast<size_t>(n - 1)] = working_;
}

void WindowSet::MakeCurrent(int n) {
  if (n < 1 || n > count_) return;
  StoreWindow(current_);
  current_ = n;
  LoadWindow(n);
}

// Does not reload the working record; the layout code follows with MakeCurrent or SelectStored.
void WindowSet::SetCount(int count) {
  count_ = std::clamp(count, 1, kMaxWindows);
  current_ = std::clamp(current_, 1, count_);
}

void WindowSet::Store(int n, const WindowRecord& record) {
  if (n < 1 || n > kMaxWindows) return;
  windows_[static_cast<size_t>(n - 1)] = record;
  if (n == current_) working_ = record;
}

// Discards unsaved changes in the working record.
void WindowSet::SelectStored(int n) {
  if (n < 1 || n > count_) return;
  current_ = n;
  LoadWindow(n);
}

// Later windows move down one slot. With four windows and number 2 current, 3 and 4 become 2 and
// 3, and the new number 3 is current.
void WindowSet::RemoveCurrent() {
  if (count_ < 2) return;
  for (int i = current_; i < count_; ++i) {
    windows_[static_cast<size_t>(i - 1)] = windows_[static_cast<size_t>(i)];
  }
  windows_[static_cast<size_t>(count_ - 1)] = WindowRecord{};
  --count_;
  current_ = count_;
  LoadWindow(current_);
}

void WindowSet::Pack(uint8_t* out) {
  // Saves pending edits first; all slots are written, whatever the count.
  StoreWindow(current_);
  for (int i = 0; i < kMaxWindows; ++i) {
    windows_[static_cast<size_t>(i)].Pack(out + i * WindowRecord::kSize);
  }
}

void WindowSet::Unpack(const uint8_t* in, int count, int current) {
  for (int i = 0; i < kMaxWindows; ++i) {
    windows_[static_cast<size_t>(i)] = WindowRecord::Unpack(in + i * WindowRecord::kSize);
  }
  // Out-of-range numbers are forced in: a count of 0 becomes 1.
  count_ = std::clamp(count, 1, kMaxWindows);
  current_ = std::clamp(current, 1, count_);
  LoadWindow(current_);
}

}  // namespace planix
