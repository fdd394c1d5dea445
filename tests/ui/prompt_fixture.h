// The dialogues on a machine without a front end (or with a headless one
// for the mouse): a 25 x 80 text screen, an empty sheet drawn once, the
// edit line and pointer of cell entry, the menu boxes, and the commands'
// context on top. Keys are queued on the BIOS keyboard before the dialogue
// runs; a dialogue that reads past them ends the session (SessionEnd).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "formula/formula_engine.h"
#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "ui/cell_entry_services.h"
#include "ui/dialogue_impl.h"
#include "ui/key_input.h"
#include "ui/menu_runner.h"
#include "ui/menu_settings.h"
#include "ui/prompt.h"
#include "ui/screen_job_services.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

inline CellRef At(int column, int row) {
  return CellRef{static_cast<int16_t>(column), static_cast<int16_t>(row)};
}
inline RangeRef Span(int c1, int r1, int c2, int r2) {
  return RangeRef::Of(At(c1, r1), At(c2, r2));
}

inline std::unique_ptr<FrontEnd> ScriptFrontEnd(std::string_view script) {
  if (script.empty()) return nullptr;
  KeyScript parsed = ParseKeyScript(script);
  EXPECT_EQ(parsed.error, "");
  return std::make_unique<HeadlessFrontEnd>(MachineOptions{}, std::move(parsed));
}

struct PromptFixture {
  // `script`: a headless key script (mouse tests); empty: no front end.
  explicit PromptFixture(std::string_view script = {})
      : machine(MachineOptions{}, ScriptFrontEnd(script)) {
    screen.SetFontCode(2);
    screen.SetScreen(0);
    settings.memory_total = memory.TotalFree();
    display.RedrawScreen();
  }

  Machine machine;
  TextScreen screen{machine};
  KeyInput keys{machine, screen};
  ErrorState errors;
  MemoryManager memory{errors, PoolOptions{}};
  CellStore store{memory, errors};
  FormulaEngine engine{store, errors};
  DisplaySettings settings;
  WorksheetDisplay display{screen, store, settings};
  CellEntryServices entry{keys, screen, display, engine, errors};
  MenuSettings menu_settings;
  MenuRunner menus{screen, keys, menu_settings};
  Prompts prompts{keys, screen, display, entry.edit_line(), entry.pointer(), engine};
  DialogueImpl dialogue{prompts, menus};
  DisplaySheetWindow window{screen, display, store};
  CommandState state;
  ScreenJobServices jobs{machine, keys, screen, settings};
  CommandContext context{store, engine, dialogue, window, state, entry.store(), jobs, {}};

  // Typed text, one key per character (code page 437).
  void Type(std::string_view text) {
    for (char c : text) machine.keyboard().PushChar(static_cast<uint8_t>(c));
  }
  void Enter() { machine.keyboard().Push(0x1C0D); }
  void Esc() { machine.keyboard().Push(0x011B); }
  void Extended(uint8_t scan_code, int times = 1) {
    for (int i = 0; i < times; ++i) machine.keyboard().PushExtended(scan_code);
  }
  bool KeysLeft() const { return const_cast<Machine&>(machine).keyboard().HasKey(); }

  std::string Screen() const { return HeadlessFrontEnd::ScreenText(machine); }
  // One screen row as UTF-8.
  std::string Row(int row) const {
    std::istringstream in(Screen());
    std::string line;
    for (int i = 0; i <= row && std::getline(in, line); ++i) {
    }
    return line;
  }
  // Raw CP437 characters of a row span.
  std::string Chars(int col, int row, int width) const {
    std::string out;
    for (int i = 0; i < width; ++i)
      out.push_back(static_cast<char>(machine.video().At(col + i, row).ch));
    return out;
  }
  uint8_t AttrAt(int col, int row) const { return machine.video().At(col, row).attr; }
  // The screen as it is when the dialogue first reads a key (the key
  // reader asks whether a macro runs before every key): one CP437 string
  // per row.
  std::vector<std::string> snap;
  void SnapAtFirstKey() {
    keys.hooks().macro_running = [this] {
      if (snap.empty()) {
        for (int row = 0; row < 25; ++row) snap.push_back(Chars(0, row, 80));
      }
      return false;
    };
  }
  int Beeps() const {
    int n = 0;
    for (const std::string& line : const_cast<Machine&>(machine).events().Lines())
      n += line == "beep";
    return n;
  }
  int FormatOf(CellRef cell) {
    const BlockHandle record = store.FindCell(cell);
    return record ? store.FormatOf(record) : -1;
  }
};

// Runs a dialogue that must end before the queued keys run out.
template <class F>
void Finish(F&& question) {
  try {
    question();
  } catch (const SessionEnd&) {
    ADD_FAILURE() << "the dialogue read more keys than were queued";
  }
}

}  // namespace planix
