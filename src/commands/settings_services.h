// What the global-settings, search and recorder commands need of the layers
// above the commands: the key source, lines of the screen, the window's
// titles and border, the figures of the status screen, the key recorder and
// the macro engine. The shell implements it (shell/settings_services_impl.h);
// tests give a fake.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

// The memory figures of the status screen, in bytes.
struct MemoryFigures {
  uint32_t conventional_free = 0;
  uint32_t conventional_total = 0;
  uint32_t pool_free = 0;
  uint32_t pool_total = 0;
  bool swap_file = false;    // the pool lives in a swap file ("VMS"), not EMS
  bool exhausted = false;    // the worksheet memory has run out
};

// The window figures of the status screen.
struct WindowFigures {
  int windows = 1;
  int panels = 1;
};

class SettingsServices {
 public:
  virtual ~SettingsServices() = default;

  // The next key (ReadKeyCode: a running macro's keys first).
  virtual uint8_t ReadKey() = 0;
  // `text` on screen row `row` from column 0, the rest of the row blank.
  virtual void WriteRow(int row, std::string_view text) = 0;
  // The mode indicator.
  virtual void ShowIndicator(std::string_view text) = 0;

  // Frozen titles of the current window: false, nothing changed, when the
  // window is split or the pointer allows none.
  virtual bool FreezeTitles(bool rows, bool columns) = 0;
  virtual void ClearTitles() = 0;
  // The first scrolling row of the current pane.
  virtual int WindowTopRow() const = 0;
  // The border (column letters, row numbers, status lines).
  virtual bool border_on() const = 0;
  virtual void SetBorder(bool on) = 0;

  // The status screen's figures.
  virtual MemoryFigures Memory() const = 0;
  virtual WindowFigures Windows() const = 0;
  virtual std::string AdapterName() const = 0;

  // The key recorder: while on, every key ReadKeyCode returns is kept, up
  // to kRecorderLimit keys.
  static constexpr size_t kRecorderLimit = 2048;
  virtual void SetRecording(bool on) = 0;
  virtual bool recording() const = 0;
  virtual std::vector<uint8_t> RecordedKeys() const = 0;
  virtual void ClearRecorded() = 0;
  // The braced name of a key in macro text: the first entry of the macro
  // key names whose expansion is exactly `key`; empty when none is.
  virtual std::string_view MacroKeyName(uint8_t key) const = 0;

  // The macro engine: the run-macro prompt and step mode with its delay.
  virtual void RunMacroPrompt() = 0;
  virtual bool step_mode() const = 0;
  virtual void SetStepMode(bool on) = 0;
  virtual int step_delay() const = 0;
  virtual void SetStepDelay(int ms) = 0;
};

}  // namespace planix
