// What the settings, search and recorder commands reach above the commands
// layer: the key source and its compose buffer, the screen rows, the
// display's titles and border, the memory figures and the macro engine.
#pragma once

#include <functional>
#include <string>

#include "commands/settings_services.h"
#include "macro/macro_engine.h"
#include "macro/macro_names.h"
#include "store/memory_manager.h"
#include "ui/colour_table.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

// Adapts the screen, keys, display, memory and macro engine to the interface the commands see. The
// objects passed by reference are not owned and must outlive this one. The macro engine is set
// separately and may be null, so each use tests it.
class ShellSettingsServices : public SettingsServices {
 public:
  ShellSettingsServices(TextScreen& screen, KeyInput& keys, WorksheetDisplay& display,
                        MemoryManager& memory, std::string adapter_name,
                        std::function<void(std::string_view)> show_indicator)
      : screen_(screen),
        keys_(keys),
        display_(display),
        memory_(memory),
        adapter_name_(std::move(adapter_name)),
        show_indicator_(std::move(show_indicator)) {}

  void set_macro(MacroEngine* macro) { macro_ = macro; }
  void set_memory_total(uint32_t heap_total) { heap_total_ = heap_total; }

  uint8_t ReadKey() override { return keys_.ReadKeyCode(); }
  // Writes exactly one full screen row: longer text is cut and shorter text padded with blanks, so
  // nothing of the old row remains and an empty text clears it. The screen's text attribute is put
  // back afterwards.
  void WriteRow(int row, std::string_view text) override {
    const int cols = display_.settings().screen_cols;
    std::string line(text.substr(0, static_cast<size_t>(cols)));
    line.resize(static_cast<size_t>(cols), ' ');
    const uint8_t saved = screen_.text_attr();
    screen_.SetTextAttr(screen_.colours().Attr(Colour::kValue));
    screen_.WriteAt(line, 0, row);
    screen_.SetTextAttr(saved);
  }
  void ShowIndicator(std::string_view text) override {
    if (show_indicator_) show_indicator_(text);
  }

  bool FreezeTitles(bool rows, bool columns) override { return display_.FreezeTitles(rows, columns); }
  // Redraws the window itself, whereas FreezeTitles leaves that to its caller.
  void ClearTitles() override {
    display_.ClearTitles();
    display_.RedrawWindow();
  }
  int WindowTopRow() const override { return display_.windows().current().active().top_row; }
  bool border_on() const override { return display_.settings().border_on; }
  void SetBorder(bool on) override {
    DisplaySettings& d = display_.settings();
    // Only a real change from on to off blanks the lines, which are rows 23 and 24 on a 25-row
    // screen. Turning the border on draws nothing here.
    if (!on && d.border_on) {
      // The two bottom lines go blank while the status line is still drawn.
      const bool panel = d.panel_updating;
      d.panel_updating = true;
      WriteRow(d.screen_rows - 2, "");
      WriteRow(d.screen_rows - 1, "");
      d.panel_updating = panel;
    }
    d.border_on = on;
  }

  MemoryFigures Memory() const override {
    MemoryFigures m;
    m.conventional_free = memory_.HeapFree();
    // A total of 0 means none was set, and the manager's heap budget stands in for it.
    m.conventional_total = heap_total_ ? heap_total_ : memory_.HeapBudget();
    m.pool_free = memory_.PoolFree();
    m.pool_total = memory_.PoolTotal();
    m.swap_file = memory_.pool_mode() == PoolMode::kSwapFile;
    m.exhausted = memory_.node_pages_exhausted();
    return m;
  }
  WindowFigures Windows() const override {
    WindowFigures w;
    w.windows = display_.windows().count();
    const int page = display_.settings().page_length;
    // The test avoids a division by zero, and the max reports one panel even if a page is longer
    // than the sheet.
    w.panels = page > 0 ? std::max(1, kRowCount / page) : 1;
    return w;
  }
  std::string AdapterName() const override { return adapter_name_; }

  // Recording is the key source's compose mode, the same state that makes the ready loop show its
  // compose indicator.
  void SetRecording(bool on) override { keys_.SetComposing(on); }
  bool recording() const override { return keys_.composing(); }
  // Returns a copy, so a later ClearRecorded does not affect a list already fetched.
  std::vector<uint8_t> RecordedKeys() const override {
    const auto& keys = keys_.compose_buffer();
    return std::vector<uint8_t>(keys.begin(), keys.end());
  }
  void ClearRecorded() override { keys_.ClearCompose(); }
  // Finds the name for a key by a linear search in which the first match wins; a key without a
  // name gives an empty view.
  std::string_view MacroKeyName(uint8_t key) const override {
    // Entries 1..83: the keys (the commands come after them).
    constexpr size_t kKeyEntries = 83;
    const auto names = MacroNames();
    for (size_t i = 0; i < names.size() && i < kKeyEntries; ++i) {
      const MacroName& entry = names[i];
      // Names that stand for several keys are skipped. The cast matters where char is signed: code
      // 224 would otherwise be compared as -32 and never match.
      if (!entry.command && entry.keys.size() == 1 && static_cast<uint8_t>(entry.keys[0]) == key) {
        return entry.name;
      }
    }
    return {};
  }

  void RunMacroPrompt() override {
    if (macro_) macro_->RunMacroKey();
  }
  bool step_mode() const override { return macro_ && macro_->step_mode(); }
  void SetStepMode(bool on) override {
    if (macro_) macro_->SetStepMode(on);
  }
  // Without a macro engine the delay reads as 0, and setting one has no effect.
  int step_delay() const override { return macro_ ? macro_->delay_ms() : 0; }
  void SetStepDelay(int ms) override {
    if (macro_) macro_->SetDelay(ms);
  }

 private:
  TextScreen& screen_;
  KeyInput& keys_;
  WorksheetDisplay& display_;
  MemoryManager& memory_;
  std::string adapter_name_;
  std::function<void(std::string_view)> show_indicator_;
  MacroEngine* macro_ = nullptr;
  uint32_t heap_total_ = 0;
};

}  // namespace planix
