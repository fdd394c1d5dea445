// A whole typing rig without a terminal: machine, text screen, key input,
// cell store, formula engine, worksheet display and the entry services, with
// a small stand-in for the ready loop. Keys are given as headless key scripts
// ("+A1{Down}{Enter}") and handed over one at a time when the program waits,
// as the harness does; when they run out the session ends and the screen
// shows what the user would see at that moment.
//
// Golden screens live in tests/ui/golden/entry_*.txt; PLANIX_UPDATE_GOLDEN=1
// rewrites them on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "formula/formula_engine.h"
#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "ui/cell_entry_services.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

inline CellRef Cell(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// A headless front end whose script is given after the machine is built.
class LateScriptFrontEnd final : public FrontEnd {
 public:
  void SetScript(std::string_view text) {
    KeyScript script = ParseKeyScript(text);
    EXPECT_EQ(script.error, "") << text;
    inner_ = std::make_unique<HeadlessFrontEnd>(MachineOptions{}, std::move(script));
  }
  void WaitForInput(Machine& machine, int timeout_ms) override {
    if (!inner_) throw SessionEnd{3};
    inner_->WaitForInput(machine, timeout_ms);
  }
  void Poll(Machine& machine) override {
    if (inner_) inner_->Poll(machine);
  }
  void Present(const Machine&) override {}
  void Bell() override {}
  bool Headless() const override { return true; }

 private:
  std::unique_ptr<HeadlessFrontEnd> inner_;
};

struct EntryRig {
  static MachineOptions Options() {
    MachineOptions options;
    options.headless = true;
    options.quiet = true;
    options.time = DosDateTime{2000, 1, 1, 12, 0, 0};
    return options;
  }
  static std::unique_ptr<FrontEnd> MakeFront(LateScriptFrontEnd*& out) {
    auto front = std::make_unique<LateScriptFrontEnd>();
    out = front.get();
    return front;
  }

  LateScriptFrontEnd* front = nullptr;
  Machine machine{Options(), MakeFront(front)};
  TextScreen screen{machine};
  KeyInput keys{machine, screen};
  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  FormulaEngine engine{store, errors};
  DisplaySettings settings;
  WorksheetDisplay display{screen, store, settings};
  CellEntryServices entry{keys, screen, display, engine, errors};
  std::vector<std::string> errors_shown;

  EntryRig() {
    screen.SetFontCode(2);
    screen.SetScreen(0);
    settings.memory_total = memory.TotalFree();
    display.ConnectKeyInput(keys);
    display.hooks().formula_text = [this](CellRef cell) {
      const BlockHandle record = store.FindCell(cell);
      return engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(record)));
    };
    entry.store().hooks().show_error = [this](std::string_view message) {
      errors_shown.emplace_back(message);
      keys.ErrorBeep();
    };
    // As the ready loop starts: insert mode on, with the BIOS insert bit.
    if (keys.insert_mode()) keys.ToggleInsert();
    keys.ToggleInsert();
    display.RedrawScreen();
    display.ShowModeIndicator(kReadyIndicator);
  }

  // Runs a stand-in for the ready loop until the script is used up.
  void Type(std::string_view script) {
    front->SetScript(script);
    try {
      while (true) {
        display.DrawCellPointer();
        if (display.mode_indicator() != kReadyIndicator) display.ShowModeIndicator(kReadyIndicator);
        const KeyCode key = keys.ReadKeyCode();
        if (key == key::kEdit || key >= 32) {
          memory.BeforeCommand();
          entry.cell_entry().EnterCell(key);
          memory.AfterCommand();
        } else {
          display.MoveCursor(key);
        }
      }
    } catch (const SessionEnd&) {
    }
  }

  void GoTo(CellRef cell) { display.SetPointer(cell.column, cell.row); }
  CellRef Pointer() const { return display.CurrentCell(); }

  int Beeps() {
    int n = 0;
    for (const std::string& line : machine.events().Lines()) n += line == "beep";
    return n;
  }
  std::string Screen() const { return HeadlessFrontEnd::ScreenText(machine); }
  // One screen row as CP437 characters, trailing blanks removed.
  std::string Row(int row) const {
    std::string out;
    for (int col = 0; col < machine.video().Cols(); ++col) {
      out.push_back(static_cast<char>(machine.video().At(col, row).ch));
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // Raw characters of a row span.
  std::string Chars(int col, int row, int width) const {
    std::string out;
    for (int i = 0; i < width; ++i)
      out.push_back(static_cast<char>(machine.video().At(col + i, row).ch));
    return out;
  }
  std::string Indicator() const { return display.mode_indicator(); }

  CellKind Kind(CellRef cell) { return store.KindOfRecord(store.FindCell(cell)); }
  bool Exists(CellRef cell) { return store.FindCell(cell) != 0; }
  double Value(CellRef cell) { return store.ValueAt(cell); }
  std::string Label(CellRef cell) { return std::string(store.LabelText(store.FindCell(cell))); }
  // A formula cell's text as the edit line would start from it.
  std::string Formula(CellRef cell) { return entry.cell_entry().EditTextOf(cell); }
};

inline void ExpectEntryGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(PLANIX_SOURCE_DIR) + "/tests/ui/golden/" + name + ".txt";
  if (const char* update = std::getenv("PLANIX_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing golden screen " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden screen " << name << " differs; actual:\n" << actual;
}

}  // namespace planix
