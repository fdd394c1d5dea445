// The worksheet file's view of the windows: their 70-byte records packed
// from and unpacked into the display's window set.
#pragma once

#include <array>

#include "files/window_settings_group.h"
#include "ui/window_record.h"
#include "ui/worksheet_display.h"

namespace planix {

class WindowBridge : public WksWindowBridge {
 public:
  WorksheetDisplay* display = nullptr;
  int panel_lines = 2;

  WksWindows Windows() override {
    WksWindows out;
    WindowSet& set = display->windows();
    std::array<uint8_t, WindowSet::kPackedSize> bytes{};
    set.Pack(bytes.data());
    out.count = set.count();
    out.current = set.current_number();
    out.records.resize(static_cast<size_t>(out.count));
    for (int i = 0; i < out.count; ++i) {
      std::copy_n(bytes.begin() + i * WindowRecord::kSize, WindowRecord::kSize,
                  out.records[static_cast<size_t>(i)].begin());
    }
    return out;
  }
  WksScreen Screen() override {
    const DisplaySettings& s = display->settings();
    return WksScreen{s.screen_rows, s.screen_cols, panel_lines};
  }
  WindowBytes NewWindow() override {
    const DisplaySettings& s = display->settings();
    WindowBytes bytes{};
    MakeInitialWindow(s.screen_rows, s.screen_cols, panel_lines).Pack(bytes.data());
    return bytes;
  }
  // The loaded windows replace the display's (a new sheet's layout would
  // lose the pointer and every window's position). The display clamps every
  // pane of an untrusted record before it draws.
  void Load(const WksWindows& windows) override {
    std::array<uint8_t, WindowSet::kPackedSize> bytes{};
    int count = std::clamp(static_cast<int>(windows.records.size()), 1, WindowSet::kMaxWindows);
    if (windows.records.empty()) {
      bytes = {};
      WindowBytes fresh = NewWindow();
      std::copy(fresh.begin(), fresh.end(), bytes.begin());
    }
    for (int i = 0; i < static_cast<int>(windows.records.size()) && i < count; ++i) {
      std::copy(windows.records[static_cast<size_t>(i)].begin(),
                windows.records[static_cast<size_t>(i)].end(),
                bytes.begin() + i * WindowRecord::kSize);
    }
    display->windows().Unpack(bytes.data(), count, std::clamp(windows.current, 1, count));
    display->InvalidateWindow();
  }
};

}  // namespace planix
