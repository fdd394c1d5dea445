// The worksheet windows: up to six WindowRecords, one of them current.
//
// WindowRecord, 70 bytes (stored by the worksheet file as is):
//    0  PaneState of the active pane (31 bytes)
//   31  PaneState of the other pane (31 bytes); F6 exchanges the two blocks
//   62  synchronised: 1 = the panes scroll together along the split
//   63  split vertical: 1 = panes side by side, 0 = one above the other
//   64  window byte (carried; cleared with the split bytes)
//   65  split: 1 = the window has two panes
//   66  top: first screen row of the sheet area (the row above holds the
//       column letters and the top frame line)
//   67  left: first grid column (the row numbers use the 7 columns before it)
//   68  bottom: screen row of the bottom frame line
//   69  right: screen column of the right frame column
//
// WindowSet: the six records (420 bytes), WindowCount and CurrentWindow
// (1-based). The current window is edited in a working copy, written back to
// the array whenever another window becomes current.
#pragma once

#include <array>
#include <cstdint>

#include "ui/pane_state.h"

namespace planix {

struct WindowRecord {
  static constexpr int kSize = 70;

  PaneState panes[2];
  uint8_t synchronised = 0;
  uint8_t split_vertical = 0;
  uint8_t window_byte = 0;
  uint8_t split = 0;
  uint8_t top = 2;
  uint8_t left = 7;
  uint8_t bottom = 22;
  uint8_t right = 79;

  PaneState& active() { return panes[0]; }
  const PaneState& active() const { return panes[0]; }
  PaneState& other() { return panes[1]; }
  const PaneState& other() const { return panes[1]; }
  bool is_split() const { return split != 0; }

  void Pack(uint8_t* out) const;
  static WindowRecord Unpack(const uint8_t* in);
  bool operator==(const WindowRecord&) const = default;
};

// The one window of a new sheet on a screen of the given size: frame left 7,
// top `panel_lines`, right the last screen column, bottom `screen_rows` - 3;
// both panes the default pane fitted to it (on 25 x 80: 72 columns, 20 rows).
WindowRecord MakeInitialWindow(int screen_rows, int screen_cols, int panel_lines);

class WindowSet {
 public:
  static constexpr int kMaxWindows = 6;
  static constexpr int kPackedSize = kMaxWindows * WindowRecord::kSize;

  WindowSet() { Reset(MakeInitialWindow(25, 80, 2)); }

  // One window, current.
  void Reset(const WindowRecord& first);

  // The working copy of the current window.
  WindowRecord& current() { return working_; }
  const WindowRecord& current() const { return working_; }
  int current_number() const { return current_; }
  int count() const { return count_; }
  // Window n (1..6) as stored; the current one is its working copy.
  const WindowRecord& window(int n) const;

  // n in 1..6; other numbers do nothing.
  void LoadWindow(int n);
  void StoreWindow(int n);
  // Stores the working copy and makes window n (1..count) current.
  void MakeCurrent(int n);
  // Count and current are forced into 1..6 (loaded files are not trusted).
  void SetCount(int count);
  // Window n (1..6) := `record`; when n is current its working copy too.
  void Store(int n, const WindowRecord& record);
  // Window n (1..count) becomes current as stored; the working copy of the
  // window that was current is dropped.
  void SelectStored(int n);
  // Drops the current window: the ones after it move down one place, the
  // last becomes current. Nothing with one window.
  void RemoveCurrent();

  // The 420-byte array as the worksheet file keeps it (the working copy is
  // stored first).
  void Pack(uint8_t* out);
  void Unpack(const uint8_t* in, int count, int current);

 private:
  std::array<WindowRecord, kMaxWindows> windows_{};
  WindowRecord working_{};
  int count_ = 1;
  int current_ = 1;
};

}  // namespace planix
