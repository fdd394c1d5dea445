// The screen-level rigs of the ui tests and benchmarks, built in layers so
// that each test takes only what it looks at:
//
//   ScreenRig   machine + 25 x 80 text screen, and ways to read the screen
//   SheetRig    + cell store and a worksheet display, drawn once
//   TypingRig   + key reader, formula engine and the entry services, with a
//               stand-in for the ready loop
//   PromptRig   + menu boxes, prompts and the commands' context
//   MenuRig     ScreenRig + key reader and a menu runner
//
// A machine built without a front end ends the session (SessionEnd) at the
// first wait once the keys pushed into its keyboard are used up; a headless
// front end plays a key script instead (the mouse needs one). No test
// framework here: the benchmarks use these rigs too, and a script that does
// not parse throws.
#pragma once

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/command_context.h"
#include "formula/formula_engine.h"
#include "platform/cp437.h"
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
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/menu_file.h"
#include "ui/menu_file_format.h"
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

// A headless key script ("/WE{Esc}{Down 2}"); a script that does not parse
// is a fault in the test.
inline KeyScript ParsedScript(std::string_view text) {
  KeyScript script = ParseKeyScript(text);
  if (!script.error.empty()) {
    throw std::invalid_argument("key script \"" + std::string(text) + "\": " + script.error);
  }
  return script;
}

// The headless front end playing `script`; none for an empty script.
inline std::unique_ptr<FrontEnd> ScriptFrontEnd(std::string_view script) {
  if (script.empty()) return nullptr;
  return std::make_unique<HeadlessFrontEnd>(MachineOptions{}, ParsedScript(script));
}

// A headless front end whose script is given after the machine is built;
// before the first script, or after the last key of one, the session ends.
class LateScriptFrontEnd final : public FrontEnd {
 public:
  void SetScript(std::string_view text) {
    inner_ = std::make_unique<HeadlessFrontEnd>(MachineOptions{}, ParsedScript(text));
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

// Options of a quiet headless machine whose clock stands still.
inline MachineOptions QuietMachineOptions(DosDateTime time) {
  MachineOptions options;
  options.headless = true;
  options.quiet = true;
  options.time = time;
  return options;
}

struct ScreenRig {
  explicit ScreenRig(MachineOptions options = {}, std::unique_ptr<FrontEnd> front = nullptr)
      : machine(std::move(options), std::move(front)) {
    screen.SetFontCode(2);  // 25 rows
    screen.SetScreen(0);
  }

  Machine machine;
  TextScreen screen{machine};

  std::string Screen() const { return HeadlessFrontEnd::ScreenText(machine); }
  std::string Attrs() const { return HeadlessFrontEnd::AttrText(machine); }
  // One screen row as UTF-8, full width.
  std::string Row(int row) const {
    std::istringstream in(Screen());
    std::string line;
    for (int i = 0; i <= row && std::getline(in, line); ++i) {
    }
    return line;
  }
  // Raw code page 437 characters of a row span.
  std::string Chars(int col, int row, int width) const {
    std::string out;
    for (int i = 0; i < width; ++i)
      out.push_back(static_cast<char>(machine.video().At(col + i, row).ch));
    return out;
  }
  // One screen row as code page 437 characters, trailing blanks removed.
  std::string TrimmedRow(int row) const {
    std::string out = Chars(0, row, machine.video().Cols());
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  uint8_t AttrAt(int col, int row) const { return machine.video().At(col, row).attr; }
  int Beeps() const {
    int n = 0;
    for (const std::string& line : const_cast<Machine&>(machine).events().Lines())
      n += line == "beep";
    return n;
  }
  bool KeysLeft() const { return const_cast<Machine&>(machine).keyboard().HasKey(); }
  // Keys in the harness's script notation, pushed into the BIOS keyboard.
  void PushKeys(std::string_view script) {
    for (const ScriptItem& item : ParsedScript(script).items) {
      if (item.kind == ScriptItem::Kind::kKey) machine.keyboard().Push(item.word);
    }
  }
};

struct SheetRig : ScreenRig {
  explicit SheetRig(MachineOptions options = {}, std::unique_ptr<FrontEnd> front = nullptr,
                    PoolOptions pool_options = {})
      : ScreenRig(std::move(options), std::move(front)), pool(std::move(pool_options)) {
    settings.memory_total = memory.TotalFree();
    display.RedrawScreen();
  }

  PoolOptions pool;
  ErrorState errors;
  MemoryManager memory{errors, pool};
  CellStore store{memory, errors};
  DisplaySettings settings;
  WorksheetDisplay display{screen, store, settings};

  // The control panel's address part: " A1" of " A1 [F2]: ...".
  std::string PanelAddress() const {
    std::string line = Chars(0, settings.panel_row, settings.screen_cols);
    return line.substr(0, std::min(line.find(" ["), line.find(": ")));
  }
  int FormatOf(CellRef cell) {
    const BlockHandle record = store.FindCell(cell);
    return record ? store.FormatOf(record) : -1;
  }
  // Pointer movement keys, straight to the display.
  void Move(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) display.MoveCursor(k);
  }
};

struct TypingRig : SheetRig {
  explicit TypingRig(MachineOptions options = {}, std::unique_ptr<FrontEnd> front = nullptr,
                     PoolOptions pool_options = {})
      : SheetRig(std::move(options), std::move(front), std::move(pool_options)) {}

  KeyInput keys{machine, screen};
  FormulaEngine engine{store, errors};
  CellEntryServices entry{keys, screen, display, engine, errors};

  // As the ready loop starts: the display follows the lock keys, insert
  // mode is on with the BIOS insert bit, the sheet is drawn in READY.
  void StartLikeReadyLoop() {
    display.ConnectKeyInput(keys);
    if (keys.insert_mode()) keys.ToggleInsert();
    keys.ToggleInsert();
    display.RedrawScreen();
    display.ShowModeIndicator(kReadyIndicator);
  }
  // A stand-in for the ready loop: typing keys enter cells, the others move
  // the pointer, until the input runs out.
  void RunReadyLoop() {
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
};

// Typing as the user does: a key script is given to Type and played at the
// program's waits until it runs out; the screen then shows what the user
// would see at that moment. Errors shown by storing are collected (and beep).
struct EntryRig : TypingRig {
  explicit EntryRig(PoolOptions pool_options = {})
      : TypingRig(QuietMachineOptions(DosDateTime{2000, 1, 1, 12, 0, 0}),
                  std::make_unique<LateScriptFrontEnd>(), std::move(pool_options)),
        front(static_cast<LateScriptFrontEnd*>(machine.front_end())) {
    display.hooks().formula_text = [this](CellRef cell) {
      const BlockHandle record = store.FindCell(cell);
      return engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(record)));
    };
    entry.store().hooks().show_error = [this](std::string_view message) {
      errors_shown.emplace_back(message);
      keys.ErrorBeep();
    };
    StartLikeReadyLoop();
  }

  LateScriptFrontEnd* front;
  std::vector<std::string> errors_shown;

  void Type(std::string_view script) {
    front->SetScript(script);
    RunReadyLoop();
  }
  void GoTo(CellRef cell) { display.SetPointer(cell.column, cell.row); }
  CellRef Pointer() const { return display.CurrentCell(); }
  std::string Indicator() const { return display.mode_indicator(); }

  CellKind Kind(CellRef cell) { return store.KindOfRecord(store.FindCell(cell)); }
  bool Exists(CellRef cell) { return store.FindCell(cell) != 0; }
  double Value(CellRef cell) { return store.ValueAt(cell); }
  std::string Label(CellRef cell) { return std::string(store.LabelText(store.FindCell(cell))); }
  // A formula cell's text as the edit line would start from it.
  std::string Formula(CellRef cell) { return entry.cell_entry().EditTextOf(cell); }
};

// The dialogues on top of an empty sheet: the edit line and pointer of cell
// entry, the menu boxes, and the commands' context. Keys are queued on the
// BIOS keyboard before the dialogue runs.
struct PromptRig : TypingRig {
  // `script`: a headless key script (mouse tests); empty: no front end.
  explicit PromptRig(std::string_view script = {})
      : TypingRig(MachineOptions{}, ScriptFrontEnd(script)) {}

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
};

inline std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A decoded menu file (UTF-8 text, one line per line) in its stored form,
// coded as the build tool codes it.
inline std::string CodeMenuText(std::string_view utf8) {
  std::string cp437 = Utf8ToCp437(utf8);
  std::string out;
  std::string_view rest = cp437;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    for (char c : line) out += static_cast<char>(menu_format::Code(static_cast<uint8_t>(c)));
    out += "\r\n";
  }
  return out;
}

// Menu files in their decoded form, in tests/ui/fixtures/.
inline std::string FixturePath(std::string_view name) {
  return std::string(PLANIX_SOURCE_DIR) + "/tests/ui/fixtures/" + std::string(name);
}

// A menu runner over a sheet-like background. Errors the runner shows are
// collected instead of drawn.
struct MenuRig : ScreenRig {
  explicit MenuRig(std::string_view script = {}) : ScreenRig(MachineOptions{}, ScriptFrontEnd(script)) {
    FillBackground();
    menus.hooks().show_error = [this](std::string_view message) { errors.emplace_back(message); };
  }

  KeyInput keys{machine, screen};
  MenuSettings settings;
  MenuRunner menus{screen, keys, settings};
  std::vector<std::string> errors;

  // A background in which every cell differs from its neighbours, so that a
  // restore that misses a cell shows.
  void FillBackground() {
    for (int row = 0; row < 25; ++row) {
      std::string line;
      for (int col = 0; col < 80; ++col) line.push_back(static_cast<char>('a' + (row + col) % 26));
      screen.WriteAttr(line, 0, row, static_cast<uint8_t>(row % 2 == 0 ? 0x07 : 0x1E));
    }
  }

  std::vector<int> ran;  // commands run, in order

  void LoadText(std::string_view decoded_utf8) {
    menus.SetMenuFile(DecodeMenuFile(CodeMenuText(decoded_utf8)));
  }
  void LoadFixture(std::string_view name) { LoadText(ReadTextFile(FixturePath(name))); }
  // The shipped file the build coded (PLANIX.mnu or PLANIX.mn2).
  void LoadShipped(std::string_view name) {
    menus.SetMenuFile(
        DecodeMenuFile(ReadTextFile(std::string(PLANIX_BUILD_DIR) + "/" + std::string(name))));
  }

  // Every command records its number; `keep_open` commands also set
  // MenuResult to 0 and `go_back` ones to -1.
  void RecordAll(std::vector<int> keep_open = {}, std::vector<int> go_back = {}) {
    for (int n = 1; n <= CommandTable::kCommandCount; ++n) {
      int result = 1;
      for (int k : keep_open) result = k == n ? 0 : result;
      for (int k : go_back) result = k == n ? -1 : result;
      menus.Bind(n, [this, n, result] {
        ran.push_back(n);
        if (result <= 0) menus.SetMenuResult(result);
      });
    }
  }

  // Runs `body`; true when it ended because the input ran out (a box is
  // still on the screen).
  template <typename Body>
  bool UntilKeysRunOut(Body body) {
    try {
      body();
    } catch (const SessionEnd&) {
      return true;
    }
    return false;
  }
  bool MainMenu() {
    return UntilKeysRunOut([this] { menus.RunMainMenu(); });
  }
};

}  // namespace planix
