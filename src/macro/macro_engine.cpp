/*
 * Turns the text of worksheet cells into key codes and feeds them one by one to the key reader,
 * through hooks that Connect installs. A cell is expanded into expansion_, pos_ walks through it,
 * and location_ names the cell to load when the keys run out. The key reader hands command keys
 * back to RunCommand, which takes the arguments from the same keys and calls Execute. Calls and
 * loops share stack_, and loops_ refers to its levels by depth, so both are cut together. Waiting
 * for the user can stop the macro, so running_ is tested again afterwards.
 */
#include "macro/macro_engine.h"

#include <algorithm>
#include <cmath>

#include "commands/command_context.h"
#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/goto_command.h"
#include "commands/job_services.h"
#include "commands/range_names.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "macro/macro_names.h"
#include "platform/dos_files.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/number_text.h"
#include "store/range_registry.h"
#include "store/control_panel_text.h"
#include "ui/key_input.h"
#include "ui/menu_runner.h"
#include "ui/prompt.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr KeyCode kDiscard = 1;  // a source key the key reader drops
constexpr KeyCode kPauseKey = 0;
constexpr KeyCode kUserOnceKey = 255;
// Two ESCs this close (0.5 s in ticks) break even while breaking is off.
constexpr uint32_t kHardBreakTicks = 9;

}  // namespace

MacroEngine::MacroEngine(const MacroServices& services)
    : s_(services), files_(services.machine.files()) {
  // Offers the registry's visitors the ranges held between keys. A new member that keeps a range
  // that long belongs here too. The callback holds this, so the destructor has to unregister it.
  registration_ =
      s_.commands.store.range_registry().Register([this](const RangeRegistry::Visitor& visit) {
        visit(location_);
        visit(executing_);
        for (Level& level : stack_) visit(level.cell);
        for (Loop& loop : loops_) visit(loop.counter);
      });
}

MacroEngine::~MacroEngine() {
  s_.commands.store.range_registry().Unregister(registration_);
}

// The hooks capture this, so the engine must stay in place for as long as the key reader, prompts,
// menus or formula engine may call them.
void MacroEngine::Connect() {
  KeyInputHooks& hooks = s_.keys.hooks();
  hooks.macro_running = [this] { return keys_from_macro(); };
  hooks.macro_suspended = [this] { return suspended(); };
  hooks.macro_next_key = [this] { return NextKey(); };
  hooks.run_macro_command = [this] { RunCommand(); };
  hooks.start_alt_macro = [this](char key) { return StartAltMacro(key); };
  hooks.user_key = [this](KeyCode key) { UserKey(key); };
  s_.prompts.hooks().stop_macro = [this] { Stop(); };
  s_.menus.hooks().macro_syntax_error = [this] { SyntaxError(); };
  s_.commands.engine.settings().status_value = [this] { return static_cast<double>(io_result()); };
}

std::string_view MacroEngine::Indicator() const {
  return paused_ ? kInputIndicator : kMacroIndicator;
}

// Puts the run state back to idle. Screen and panel updating and breaking are switched on again,
// so a macro that turned them off cannot leave them so. Step mode, the delay and the last answer
// are kept for the next run.
void MacroEngine::Reset() {
  running_ = false;
  paused_ = false;
  suspended_ = false;
  user_once_ = false;
  esc_seen_ = false;
  stack_.clear();
  loops_.clear();
  expansion_.Clear();
  pos_ = 0;
  location_ = RangeRef::None();
  executing_ = RangeRef::None();
  interrupt_.Disarm();
  DisplaySettings& d = s_.display.settings();
  d.screen_updating = true;
  d.panel_updating = true;
  s_.commands.jobs.SetBreakEnabled(true);
}

void MacroEngine::Stop() {
  // Remembered because Reset clears running_; stopping an idle engine must leave the indicator
  // alone.
  const bool was = running_;
  Reset();
  if (was) s_.display.ShowModeIndicator(" READY!");
}

// The range is checked before Reset, so an invalid one leaves a running macro untouched. No cell
// is read here: expansion_ is empty after Reset, which makes the first NextKey load location_.
bool MacroEngine::Start(RangeRef range) {
  const RangeRef r = range.Normalized();
  if (!r.IsValid()) return false;
  Reset();
  running_ = true;
  first_key_ = true;
  interrupt_.Arm();
  location_ = RangeRef::Of(r.First());
  return true;
}

bool MacroEngine::StartAltMacro(char key) {
  if (s_.commands.names == nullptr) return false;
  const std::optional<RangeRef> range = s_.commands.names->AltMacroRange(key);
  return range && Start(*range);
}

// Asks for a macro's location, offering the last answer again. Escape switches to a list of range
// names, whose pick counts from 1. An answer that gives no range beeps, yet is kept as the next
// suggestion.
void MacroEngine::RunMacroKey() {
  Dialogue& dialogue = s_.commands.dialogue;
  std::string answer = last_answer_;
  TextPromptOptions options;
  options.macro_answer = true;
  const CellRef cursor = Cursor();
  const int page = s_.commands.window.PageLength();
  if (dialogue.AskText(kMacroPrompt, answer, options) == dialogue_key::kEsc) {
    const std::vector<NamedRange> names =
        s_.commands.hooks.range_names ? s_.commands.hooks.range_names() : std::vector<NamedRange>{};
    if (names.empty()) return;
    const std::vector<std::string> lines = RangeNameListLines(names, page);
    const int pick = dialogue.PickFromList(lines, 30, "GOTO ");
    if (pick < 1 || pick > static_cast<int>(names.size())) return;
    Start(names[static_cast<size_t>(pick - 1)].range);
    return;
  }
  std::string trimmed = answer;
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(trimmed.begin());
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  last_answer_ = DosUpper(trimmed);
  const std::optional<RangeRef> range =
      ParseRangeAnswer(last_answer_, cursor, page, s_.commands.hooks);
  if (!range || !Start(*range)) s_.commands.jobs.Beep();
}

CellRef MacroEngine::Cursor() const {
  return s_.display.CurrentCell();
}

std::string MacroEngine::ExecutingAddress() const {
  // Before the first cell is loaded executing_ is unset, and the start cell is named instead.
  const CellRef cell = executing_.IsSet() ? executing_.First() : location_.First();
  if (!cell.IsValid()) return {};
  return CellAddressText(cell, false, false, s_.commands.window.PageLength());
}

void MacroEngine::Error(std::string_view message) {
  // The error box stops the macro (Prompts calls Stop); stop here as well in
  // case no box is attached.
  s_.commands.dialogue.ShowError(message);
  Stop();
}

void MacroEngine::SyntaxError() {
  // The address is built before Error runs, because Stop clears executing_.
  Error(std::string(kSyntaxErrorMessage) + ExecutingAddress());
}

// Gives a label without its prefix and any other cell as its edit text, with formulas rendered
// back from their code. exists tells a missing or blank cell, which ends the macro, from an empty
// label, which is merely passed over.
std::string MacroEngine::CellMacroText(CellRef cell, bool& exists) {
  CellStore& store = s_.commands.store;
  exists = false;
  if (!cell.IsValid()) return {};
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return {};
  const CellKind kind = store.KindOfRecord(record);
  if (kind == CellKind::kBlank) return {};
  exists = true;
  if (kind == CellKind::kLabel) {
    std::string_view text = store.LabelText(record);
    return std::string(text.empty() ? text : text.substr(1));
  }
  static const InternationalSettings kDefaults;
  const InternationalSettings* intl = s_.display.settings().international;
  FormulaEngine& engine = s_.commands.engine;
  return CellEditText(
      store, cell,
      [&engine, &store](CellRef c) {
        const BlockHandle r = store.FindCell(c);
        if (r == 0 || !IsFormulaKind(store.KindOfRecord(r))) return std::string();
        return engine.Render(FormulaCode::FromBytes(store.FormulaCodeOf(r)));
      },
      intl != nullptr ? *intl : kDefaults);
}

void MacroEngine::Expand(std::string_view text, MacroExpansion& out) {
  MacroExpanderContext context;
  context.argument_char = s_.commands.engine.settings().chars.argument_separator();
  context.is_range_name = [this](std::string_view name) {
    return s_.commands.names != nullptr && s_.commands.names->Find(name) != 0;
  };
  context.number = [this](std::string_view t) { return Number(t); };
  ExpandMacroText(text, context, out);
}

// Makes a cell the current one and points location_ at the cell below, or at none in the last row,
// which ends the macro there. Returns and loops pass step as false, so that resuming a cell does
// not prompt again. On false the macro has already stopped.
bool MacroEngine::LoadCell(CellRef cell, bool step) {
  bool exists = false;
  const std::string text = CellMacroText(cell, exists);
  if (!exists) {
    Stop();
    return false;
  }
  executing_ = RangeRef::Of(cell);
  if (step && step_mode_ && !StepPrompt(cell, text)) return false;
  Expand(text, expansion_);
  pos_ = 0;
  location_ = cell.row + 1 < kRowCount
                  ? RangeRef::Of(CellRef{cell.column, static_cast<int16_t>(cell.row + 1)})
                  : RangeRef::None();
  return true;
}

bool MacroEngine::LoadNextCell() {
  if (!location_.IsSet() || !location_.First().IsValid()) {
    Stop();
    return false;
  }
  return LoadCell(location_.First(), true);
}

KeyCode MacroEngine::ReadUserKey() {
  KeyboardScope keyboard(*this);
  return s_.keys.ReadKeyCode();
}

// Shows the cell about to run, then waits for the delay or, without one, for a key. Escape stops
// the macro in either case.
bool MacroEngine::StepPrompt(CellRef cell, std::string_view text) {
  const DisplaySettings& d = s_.display.settings();
  std::string line = " " + CellAddressText(cell, false, false, s_.commands.window.PageLength()) +
                     ": " + std::string(text);
  line.resize(static_cast<size_t>(std::max(d.screen_cols, 1)), ' ');
  s_.screen.WriteAt(line, 0, d.panel_row);
  s_.display.ShowModeIndicator(kStepIndicator);
  if (delay_ms_ > 0) {
    // The clock runs at about 18.2 ticks a second: 1000 ms gives 18 ticks, 500 ms gives 9.
    const auto ticks = static_cast<uint32_t>(delay_ms_ * 18.2065 / 1000.0);
    s_.keys.WaitTicks(ticks);
    if (!s_.machine.TakeWaitingEsc()) return true;
  } else if (ReadUserKey() != key::kEsc) {
    s_.display.ShowModeIndicator(kMacroIndicator);
    return running_;
  }
  Stop();
  return false;
}

bool MacroEngine::CheckBreak() {
  JobServices& jobs = s_.commands.jobs;
  if (interrupt_.Take()) {
    // SIGINT breaks whatever the break setting says.
  } else if (jobs.break_enabled()) {
    if (!jobs.BreakRequested()) return false;
  } else {
    // Breaking is off: only a second ESC soon after the first breaks.
    if (!s_.machine.TakeWaitingEsc()) return false;
    const uint32_t now = s_.machine.clock().Ticks();
    // With a first ESC at tick 100, a second at 109 breaks. One at 110 does not, but counts as a
    // new first.
    const bool hard = esc_seen_ && now - last_esc_tick_ <= kHardBreakTicks;
    esc_seen_ = true;
    last_esc_tick_ = now;
    if (!hard) return false;
  }
  Error(std::string(kBreakMessage) + ExecutingAddress());
  return true;
}

std::optional<KeyCode> MacroEngine::NextKey() {
  if (!running_) return kDiscard;
  // A loop, since a cell may expand to no keys at all; the macro then moves on to the next one.
  while (pos_ >= expansion_.keys.size()) {
    if (!LoadNextCell()) return kDiscard;
  }
  // Breaks are polled between keys: not before the first one.
  if (first_key_) {
    first_key_ = false;
  } else if (CheckBreak() || !running_) {
    return kDiscard;
  }
  // pos_ is left just past the key, and RunCommand relies on that to find the command at pos_ - 1.
  const KeyCode key = expansion_.keys[pos_++];
  if (key == kPauseKey) {
    paused_ = true;
    s_.display.ShowModeIndicator(kInputIndicator);
    return kDiscard;
  }
  if (key == kUserOnceKey) {
    user_once_ = true;
    return kDiscard;
  }
  return key;
}

void MacroEngine::UserKey(KeyCode key) {
  // Keys typed while the macro is suspended answer a command's own prompt, so they must not end a
  // pause.
  if (!running_ || suspended_) return;
  if (user_once_) {
    user_once_ = false;
    return;
  }
  if (paused_ && (key == key::kEnter || key == key::kEsc)) {
    paused_ = false;
    s_.display.ShowModeIndicator(kMacroIndicator);
  }
}

// --- Stack --------------------------------------------------------------------------

bool MacroEngine::Push(uint32_t pos) {
  // A level stores executing_, the cell holding the command, and not location_, which already
  // names the next cell.
  if (static_cast<int>(stack_.size()) >= kMaxLevels) {
    Error(kStackOverflowMessage);
    return false;
  }
  stack_.push_back(Level{executing_, pos});
  return true;
}

void MacroEngine::DropLevels(size_t depth) {
  if (stack_.size() > depth) stack_.resize(depth);
  // A loop whose level is gone is closed with it.
  std::erase_if(loops_, [this](const Loop& loop) { return loop.level > stack_.size(); });
}

// Resumes the innermost level. Its cell is read and expanded again, so edits made by the called
// routine take effect.
bool MacroEngine::Pop() {
  if (stack_.empty()) {
    Error(kStackUnderflowMessage);
    return false;
  }
  const Level level = stack_.back();
  DropLevels(stack_.size() - 1);
  if (!level.cell.IsSet() || !LoadCell(level.cell.First(), false)) {
    Stop();
    return false;
  }
  // The cell may have changed since: never resume past its end.
  pos_ = std::min<uint32_t>(level.pos, static_cast<uint32_t>(expansion_.keys.size()));
  return true;
}

void MacroEngine::JumpTo(RangeRef range) {
  location_ = RangeRef::Of(range.Normalized().First());
  // Moving to the end drops the rest of this cell's keys and makes NextKey load the new location.
  pos_ = static_cast<uint32_t>(expansion_.keys.size());
}

// --- Arguments -----------------------------------------------------------------------

std::vector<std::string> MacroEngine::TakeArgs(const MacroExpansion::Command& command) {
  // After the command key and its code, each argument ends with an Enter key. For A1 and 5 the
  // keys from at + 2 are A, 1, Enter, 5, Enter, so end is at + 7. Characters past 240 are dropped.
  // The arguments are copies, since the command may reload expansion_.
  std::vector<std::string> args;
  std::string arg;
  for (uint32_t i = command.at + 2; i < command.end; ++i) {
    const uint8_t c = expansion_.keys[i];
    if (c == key::kEnter) {
      args.push_back(std::move(arg));
      arg.clear();
    } else if (arg.size() < 240) {
      arg.push_back(static_cast<char>(c));
    }
  }
  pos_ = command.end;
  return args;
}

// Errors, strings and infinite results count as 0. The shared error state is cleared so that a
// failed evaluation does not linger.
double MacroEngine::Number(std::string_view text) {
  ErrorState& errors = s_.commands.store.errors();
  const EvalValue v = s_.commands.engine.EvaluateText(text);
  errors.Clear();
  if (v.error || v.is_string() || !std::isfinite(v.number)) return 0;
  return v.number;
}

int MacroEngine::Integer(std::string_view text) {
  const double v = Number(text);
  // Magnitudes from 32767 up give 1, not the nearest limit: both 40000 and -40000 become 1.
  if (std::fabs(v) >= 32767) return 1;
  return static_cast<int>(std::round(v));
}

// Evaluates only text that starts with a quote or like a value; other text, and text that fails to
// evaluate, is returned as written.
std::string MacroEngine::EvaluatedText(std::string_view text) {
  if (text.empty()) return {};
  const char decimal = s_.commands.engine.settings().chars.decimal_char();
  const auto first = static_cast<uint8_t>(text[0]);
  if (first != '"' && !IsValueStartChar(first, decimal)) return std::string(text);
  ErrorState& errors = s_.commands.store.errors();
  const EvalValue v = s_.commands.engine.EvaluateText(text);
  errors.Clear();
  if (v.error) return std::string(text);
  if (v.is_string()) return v.text;
  return GeneralText(v.number, decimal);
}

// Resolves a location argument. Text that starts with a quote or like a value must evaluate to a
// string, which is then parsed. Blank text means CURSOR. NUL succeeds with an unset range, so
// callers that need a cell must test IsSet too.
std::optional<RangeRef> MacroEngine::Location(std::string_view text) {
  std::string t(text);
  const char decimal = s_.commands.engine.settings().chars.decimal_char();
  if (!t.empty() && (t[0] == '"' || IsValueStartChar(static_cast<uint8_t>(t[0]), decimal))) {
    ErrorState& errors = s_.commands.store.errors();
    const EvalValue v = s_.commands.engine.EvaluateText(t);
    errors.Clear();
    if (v.error || !v.is_string()) return std::nullopt;
    t = v.text;
  }
  t = DosUpper(t);
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) t = "CURSOR";
  if (t == "NUL") return RangeRef::None();
  return ParseRangeAnswer(t, Cursor(), s_.commands.window.PageLength(), s_.commands.hooks);
}

// --- Commands ------------------------------------------------------------------------

void MacroEngine::RunCommand() {
  if (!running_) return;
  if (pos_ == 0 || pos_ > expansion_.keys.size()) {
    SyntaxError();
    return;
  }
  const uint32_t at = pos_ - 1;
  const MacroExpansion::Command* command = expansion_.CommandAt(at);
  if (command == nullptr || command->end > expansion_.keys.size()) {
    // A KeyCode 20 typed into the text, not one the expander made.
    SyntaxError();
    return;
  }
  const MacroExpansion::Command span = *command;
  const uint8_t code = expansion_.keys[at + 1];
  const MacroName* entry = FindMacroCommand(code);
  // Execute indexes its arguments without testing their number, so this check against the name
  // table has to come first.
  if (entry == nullptr || span.args < entry->min_args || span.args > entry->max_args) {
    pos_ = span.end;
    SyntaxError();
    return;
  }
  std::vector<std::string> args = TakeArgs(span);
  Execute(code, args, at);
}

}  // namespace planix
