// The worksheet windows in worksheet files. The windows belong to the screen
// layer, above this one: the application hands their bytes over through a
// WksWindowBridge.
//
// Window record bytes (70, as the screen layer packs them):
//    0  first pane state (31 bytes)     63  split vertical (panes side by side)
//   31  second pane state (31 bytes)    64  window byte
//   62  synchronised                    65  split (two panes)
//                                       66..69 frame: top, left, bottom, right
// Pane state (31 bytes): fifteen words (pointer column, pointer row, default
// format, default width, last visible column, visible rows, first visible
// column, top row, title columns, title rows, first title column, first
// title row, grid origin column, first grid row, grid width), then the pane
// byte. The default format and width of the first pane are the sheet's
// global format and column width, which other programs read from here.
//
// Standard part (what other programs read), from the current window:
//   4  split: 0 none, 1 side by side, FFh one above the other
//   5  synchronised: flag byte
//   7  its first pane, 31 bytes, converted for the file (below)
//   9  its second pane, converted; only when it is split
// Written with four fields converted to the file's screen model:
//   last visible column + first visible column - 1; visible rows + title
//   rows; grid origin - 3 (below 8) or - 5; first grid row + 4 - PanelLines -
//   title rows. Read back with the inverse of the last two, the grid width
//   cut to the screen width - 8, visible rows cut to fit above the bottom
//   three screen rows, the first title column cleared when there are no
//   title columns; a pane whose pointer is no valid cell is replaced by the
//   new sheet's pane. A record 7 fills both panes, a record 9 the second.
//   Record 49 (read only): 2 puts the cursor into the second window.
// Extension part (this program's own), written after the standard part:
//   7  window count, current window (bytes, counted from 1)
//   9  one per window, 1..count: its 70 bytes as held
// Reading takes the low four bits of count and current, at most 6 windows;
// records 9 beyond the count or not 70 bytes long are skipped. When the file
// has window records in its extension part they are the windows; otherwise
// the standard part's records make window 1 of the new sheet's layout.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "files/wks_settings.h"

namespace planix {

inline constexpr int kWindowRecordBytes = 70;
inline constexpr int kPaneStateBytes = 31;
inline constexpr int kMaxFileWindows = 6;
using WindowBytes = std::array<uint8_t, kWindowRecordBytes>;

struct WksWindows {
  int count = 1;                     // 1..6
  int current = 1;                   // 1..count
  std::vector<WindowBytes> records;  // windows 1..count
  // Record 49 of the standard part asked for the cursor in window 2.
  bool cursor_in_second_window = false;
};

struct WksScreen {
  int rows = 25;
  int columns = 80;
  int panel_lines = 2;
};

class WksWindowBridge {
 public:
  virtual ~WksWindowBridge() = default;
  // The windows as they are now (the current one's working copy included).
  virtual WksWindows Windows() = 0;
  virtual WksScreen Screen() = 0;
  // The one window of a new worksheet on the current screen.
  virtual WindowBytes NewWindow() = 0;
  // A retrieve read these windows; the bytes are untrusted. The screen
  // layer checks them against the screen and makes the current one active.
  virtual void Load(const WksWindows& windows) = 0;
};

// The one window of a new sheet on a 25 x 80 screen with 2 panel lines,
// used when no bridge is attached.
WindowBytes DefaultWindowBytes();

class WindowSettingsGroup final : public WksSettingsGroup {
 public:
  WindowSettingsGroup();

  void Register(WksSettingsRegistry& registry);
  // Null detaches: the group then keeps the windows itself (they still make
  // the round trip through files).
  void set_bridge(WksWindowBridge* bridge) { bridge_ = bridge; }
  // The windows kept without a bridge (or the last ones loaded).
  const WksWindows& kept() const { return kept_; }
  void ResetKept();

  void Write(WksPart part, uint8_t opcode, WksRecordWriter& out) override;
  void Read(WksPart part, uint8_t opcode, std::span<const uint8_t> data,
            const WksReadInfo& info) override;
  void BeginLoad() override;
  void EndLoad(bool extension_part) override;

 private:
  WksWindows Current();
  WksScreen Screen();
  WindowBytes NewWindow();
  void ReadPane(std::span<const uint8_t> data, uint8_t* pane);

  WksWindowBridge* bridge_ = nullptr;
  WksWindows kept_;
  // Gathered while loading.
  WindowBytes standard_window_{};
  bool standard_seen_ = false;
  uint8_t split_byte_ = 0;
  uint8_t sync_byte_ = 0;
  bool cursor_in_second_ = false;
  int ext_count_ = 0;
  int ext_current_ = 0;
  std::vector<WindowBytes> ext_records_;
};

}  // namespace planix
