// The macro commands: each runs with its arguments already read as one unit
// (their count checked against the name table), the key position after them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "commands/command_context.h"
#include "commands/config_block.h"
#include "commands/dialogue.h"
#include "commands/job_services.h"
#include "commands/sheet_window.h"
#include "commands/store_entry.h"
#include "formula/formula_engine.h"
#include "macro/macro_engine.h"
#include "macro/macro_names.h"
#include "platform/machine.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "ui/key_input.h"
#include "ui/menu_choose.h"
#include "ui/menu_runner.h"
#include "ui/menu_settings.h"
#include "ui/prompt.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr int kMenuItemsMax = 15;
constexpr size_t kDescriptionMax = 78;
constexpr size_t kPickTextMax = 20;

// Text of a cell as menus and pick lists use it. The first character of a label or string value is
// its prefix and is dropped. Numbers and other formulas give an empty string, which ends a menu
// and is skipped by a pick list.
std::string MenuCellText(CellStore& store, CellRef cell) {
  const BlockHandle record = store.FindCell(cell);
  if (record == 0) return {};
  const CellKind kind = store.KindOfRecord(record);
  if (kind == CellKind::kLabel) {
    const std::string_view t = store.LabelText(record);
    return std::string(t.empty() ? t : t.substr(1));
  }
  if (kind == CellKind::kStringFormula) {
    const std::string t = store.TextOf(record);
    return t.empty() ? t : t.substr(1);
  }
  return {};
}

bool IsBlankOrMissing(CellStore& store, CellRef cell) {
  const BlockHandle record = store.FindCell(cell);
  return record == 0 || store.KindOfRecord(record) == CellKind::kBlank;
}

}  // namespace

ConfigBlock* MacroEngine::config() {
  return s_.commands.config;
}

void MacroEngine::LayoutChanged() {
  if (s_.commands.hooks.layout_changed) s_.commands.hooks.layout_changed();
}

// The prefix makes the text a label even when it looks like a number. It counts toward the
// 240-character limit, so 239 characters of text are kept.
void MacroEngine::EnterLabel(CellRef cell, std::string_view text) {
  std::string label(1, static_cast<char>(s_.commands.store.default_label_prefix()));
  label.append(text.substr(0, 240 - 1));
  (void)s_.commands.entry.StoreEntry(label, cell);
}

void MacroEngine::EnterAsTyped(CellRef cell, std::string_view text) {
  (void)s_.commands.entry.StoreEntry(text.substr(0, 240), cell);
}

void MacroEngine::Status(std::string_view text) {
  s_.display.ShowPanelText(text);
}

// Runs one command. RunCommand has checked the argument count, so the arguments indexed here rely
// on the name table's minimum. pos_ already stands past the arguments, while at is the command's
// own key. JumpTo only sets location_ and pos_; the next NextKey loads the cell.
void MacroEngine::Execute(uint8_t code, std::vector<std::string>& a, uint32_t at) {
  using C = MacroCode;
  DisplaySettings& d = s_.display.settings();
  // For commands that need a real range: a failed parse and an unset range such as NUL both stop
  // the macro with a syntax error, so callers only test the result.
  const auto location = [this](std::string_view text) -> std::optional<RangeRef> {
    std::optional<RangeRef> range = Location(text);
    if (!range || !range->IsSet()) {
      SyntaxError();
      return std::nullopt;
    }
    return range->Normalized();
  };
  switch (static_cast<C>(code)) {
    case C::kBeep:
      s_.commands.jobs.Beep();
      return;
    case C::kTone:
      s_.machine.Tone(std::clamp(Integer(a[0]), 0, 32766), std::clamp(Integer(a[1]), 0, 32766));
      return;
    case C::kCall:
      // The location is resolved before the push, so a bad one leaves no level behind. Pop resumes
      // at pos_, the key after this command.
      if (auto r = location(a[0]); r && Push(pos_)) JumpTo(*r);
      return;
    case C::kJump:
      if (auto r = location(a[0])) JumpTo(*r);
      return;
    case C::kReturn:
      (void)Pop();
      return;
    case C::kExit:
      // Forgets the innermost level without resuming there; keys go on from the current place. If
      // the level belongs to a loop, DropLevels closes that loop too.
      if (!stack_.empty()) DropLevels(stack_.size() - 1);
      return;
    case C::kRestart:
      // Keeps only the outermost level. With three levels, two are dropped, and the next return
      // resumes where the outermost one was pushed.
      if (stack_.size() > 1) DropLevels(1);
      return;
    case C::kQuit:
      Stop();
      return;
    case C::kIf:
      // False skips the rest of this cell, so the macro goes on at location_, normally the cell
      // below. Number turns errors and strings into 0, hence into false.
      if (Number(a[0]) <= 0) pos_ = static_cast<uint32_t>(expansion_.keys.size());
      return;
    case C::kWhile: {
      // Only exactly 1 keeps the loop going, unlike the kIf test, which accepts any positive
      // number.
      if (Number(a[0]) != 1) return;
      // The subroutine returns to this command, which tests again.
      if (auto r = location(a[1]); r && Push(at)) JumpTo(*r);
      return;
    }
    case C::kFor:
      For(a);
      return;
    case C::kNext:
      Next();
      return;
    case C::kLet:
      Let(a[0], a[1]);
      return;
    case C::kGet:
      Get(a[0]);
      return;
    case C::kGetLabel:
      GetLine(a[0], a[1], true);
      return;
    case C::kGetNumber:
      GetLine(a[0], a[1], false);
      return;
    case C::kInRange:
      InRange(a[0], a[1]);
      return;
    case C::kPick:
      Pick(a[0], a[1]);
      return;
    case C::kMenuCall:
      MenuFromCells(a[0], true);
      return;
    case C::kMenuJump:
      MenuFromCells(a[0], false);
      return;
    case C::kNewMenu:
      return;
    case C::kMenuWidth: {
      const int width = Integer(a[0]);
      if (config() != nullptr && width >= 1 && width < 30) {
        config()->SetMenuWidth(width);
        LayoutChanged();
      }
      return;
    }
    case C::kMenuXY:
      if (config() != nullptr) {
        // The inner max keeps the upper bound from falling below the lower one, for which
        // std::clamp is undefined.
        config()->SetMenuCol(std::clamp(Integer(a[0]), 0, std::max(0, d.screen_cols - 3)));
        config()->SetMenuRow(std::clamp(Integer(a[1]), 0, std::max(0, d.screen_rows - 3)));
        LayoutChanged();
      }
      return;
    case C::kIndicatorXY:
      // On 80 columns the largest value is 71: the box then covers columns 70 to 79, the last ten.
      if (config() != nullptr) {
        // The box starts one column before IndicatorCol and is 10 wide.
        config()->SetIndicatorCol(std::clamp(Integer(a[0]), 1, std::max(1, d.screen_cols - 9)));
        config()->SetIndicatorRow(std::clamp(Integer(a[1]), 0, std::max(0, d.screen_rows - 1)));
        LayoutChanged();
      }
      return;
    case C::kDefault:
      Default(a[0]);
      return;
    case C::kOption:
      Option(a[0]);
      return;
    case C::kDelay:
      delay_ms_ = std::clamp(Integer(a[0]), 0, 32766);
      return;
    case C::kRecalc: {
      const std::optional<RangeRef> r = location(a.empty() ? std::string_view() : a[0]);
      if (r) s_.commands.engine.RecalcRange(*r);
      if (r) s_.display.RedrawWindow();
      return;
    }
    case C::kUpdate: {
      // Both flags are forced on for one redraw and then put back, so a macro that keeps updating
      // off can still show its progress.
      const bool screen = d.screen_updating, panel = d.panel_updating;
      d.screen_updating = d.panel_updating = true;
      s_.display.RedrawScreen();
      d.screen_updating = screen;
      d.panel_updating = panel;
      return;
    }
    case C::kClearScreen:
      s_.screen.ClearScreen();
      write_col_ = write_row_ = 1;
      return;
    case C::kGotoXY: {
      const int cols = std::max(1, d.screen_cols);
      // Columns wrap: on 80 columns, 85 becomes 5 and -1 becomes 79, the added cols making a
      // negative remainder positive. Rows do not wrap; one off the screen leaves the old row in
      // place.
      write_col_ = ((Integer(a[0]) % cols) + cols) % cols;
      const int row = Integer(a[1]);
      if (row >= 0 && row < d.screen_rows) write_row_ = row;
      return;
    }
    case C::kWrite:
      Write(a, false);
      return;
    case C::kWriteLine:
      Write(a, true);
      return;
    case C::kOpen:
      Open(Integer(a[0]), Integer(a[1]), a[2]);
      return;
    case C::kAppend:
      Open(Integer(a[0]), MacroTextFiles::kAppend, a[1]);
      return;
    case C::kClose:
      files_.Close(Integer(a[0]));
      return;
    case C::kRead:
      Read(Integer(a[0]), a[1]);
      return;
    case C::kBorderOff:
    case C::kBorderOn:
      d.border_on = static_cast<C>(code) == C::kBorderOn;
      s_.display.ResetLayout();
      s_.display.RedrawScreen();
      return;
    case C::kPanelOff:
      d.panel_updating = false;
      return;
    case C::kPanelOn:
      d.panel_updating = true;
      return;
    case C::kScreenOff:
      d.screen_updating = false;
      return;
    case C::kScreenOn:
      d.screen_updating = true;
      return;
    case C::kBreakOff:
      s_.commands.jobs.SetBreakEnabled(false);
      return;
    case C::kBreakOn:
      s_.commands.jobs.SetBreakEnabled(true);
      return;
    case C::kInsertToggle:
      s_.keys.ToggleInsert();
      return;
    case C::kInsertOn:
      if (!s_.keys.insert_mode()) s_.keys.ToggleInsert();
      return;
    case C::kInsertOff:
      if (s_.keys.insert_mode()) s_.keys.ToggleInsert();
      return;
    case C::kIoInit:
      IoInit(a[0]);
      return;
    case C::kIoLabel:
      IoExchange(a[0], a[1], true);
      return;
    case C::kIoValue:
      IoExchange(a[0], a[1], false);
      return;
    case C::kSyntaxError:
      break;
  }
  SyntaxError();
}

// Stores a finite number as a number and enters a string result as its text. A value that fails to
// evaluate is entered as written, so it need not be a valid formula.
void MacroEngine::Let(std::string_view loc, std::string_view value) {
  const std::optional<RangeRef> r = Location(loc);
  if (!r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  const CellRef cell = r->Normalized().First();
  ErrorState& errors = s_.commands.store.errors();
  const EvalValue v = s_.commands.engine.EvaluateText(value);
  // Cleared before storing, so that a message found after StoreNumber fails comes from the store
  // and not from the evaluation.
  errors.Clear();
  if (!v.error && !v.is_string() && std::isfinite(v.number)) {
    if (!s_.commands.entry.StoreNumber(v.number, cell)) {
      Error(errors.message().empty() ? std::string_view(kProtectedCellMessage) : errors.message());
    }
    return;
  }
  EnterAsTyped(cell, v.is_string() && !v.error ? std::string_view(v.text) : value);
}

// Opens a loop: stores the start in the counter cell and pushes the key after this command as the
// place where each pass begins. Nothing is tested here, so the body runs at least once. From 1 to
// 3 by 1, it runs with 1, 2 and 3.
void MacroEngine::For(const std::vector<std::string>& a) {
  if (static_cast<int>(loops_.size()) >= kMaxLoops) {
    Error(kForLoopsMessage);
    return;
  }
  const std::optional<RangeRef> r = Location(a[0]);
  if (!r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  const CellRef counter = r->Normalized().First();
  const int start = Integer(a[1]);
  Loop loop;
  loop.counter = RangeRef::Of(counter);
  loop.end = Integer(a[2]);
  loop.step = Integer(a[3]);
  // Stored before the push, so a refused counter cell leaves neither a level nor a loop.
  if (!s_.commands.entry.StoreNumber(start, counter)) {
    Error(kProtectedCellMessage);
    return;
  }
  if (!Push(pos_)) return;
  // The depth after the push, so 1 means the bottom level. DropLevels closes the loop once the
  // stack is shorter than this.
  loop.level = stack_.size();
  loops_.push_back(loop);
}

// Ends one pass of the innermost loop. The counter is read back from its cell, so a macro that
// writes there changes the loop. The test precedes the step: with end 3 and step 1, a 2 becomes 3
// and runs again, and a 3 ends the loop.
void MacroEngine::Next() {
  if (loops_.empty()) {
    Error(kNextWithoutForMessage);
    return;
  }
  Loop& loop = loops_.back();
  const CellRef counter = loop.counter.IsSet() ? loop.counter.First() : CellRef{};
  // A counter range that is no longer set takes the end value, which passes the test below for any
  // step and so ends the loop.
  const double value = loop.counter.IsSet() ? s_.commands.store.ValueAt(counter) : loop.end;
  // A step of 0 never reaches an end above the start: such a loop runs its
  // body once.
  const bool done = loop.step > 0 ? value >= loop.end : (loop.step == 0 || value <= loop.end);
  // Copied because pop_back below destroys the loop that the reference names.
  const size_t level = loop.level;
  if (done || level == 0 || level > stack_.size()) {
    loops_.pop_back();
    DropLevels(level > 0 ? level - 1 : 0);
    return;
  }
  if (!s_.commands.entry.StoreNumber(value + loop.step, counter)) {
    Error(kProtectedCellMessage);
    return;
  }
  // Back to the key after the FOR, its level kept.
  DropLevels(level);
  // The level goes back unchanged after the reload, so the next pass finds it at the same depth.
  // The cell is expanded afresh and may have become shorter, hence the limit on pos_.
  const Level top = stack_.back();
  stack_.pop_back();
  if (!top.cell.IsSet() || !LoadCell(top.cell.First(), false)) {
    Stop();
    return;
  }
  pos_ = std::min<uint32_t>(top.pos, static_cast<uint32_t>(expansion_.keys.size()));
  stack_.push_back(top);
}

void MacroEngine::Get(std::string_view loc) {
  const std::optional<RangeRef> r = Location(loc);
  if (!r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  const std::string before = s_.display.mode_indicator();
  s_.display.ShowModeIndicator(kInkeyIndicator);
  const KeyCode key = ReadUserKey();
  // The macro may have been stopped during the wait. Stop has then set its own indicator, which
  // the old one must not overwrite.
  if (!running_) return;
  s_.display.ShowModeIndicator(before);
  EnterLabel(r->Normalized().First(), std::string(1, static_cast<char>(key)));
}

// Asks for a line and stores it as a label or as typed. Escape leaves the cell alone; an empty
// answer becomes an empty label, but when a number was asked for it changes nothing.
void MacroEngine::GetLine(std::string_view prompt, std::string_view loc, bool as_label) {
  const std::optional<RangeRef> r = Location(loc);
  if (!r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  const std::string shown = EvaluatedText(prompt);
  std::string answer;
  uint8_t end = 0;
  {
    // Lets the prompt read the keyboard instead of the macro's keys; the braces end that as soon
    // as the prompt is answered.
    KeyboardScope keyboard(*this);
    end = s_.commands.dialogue.AskText(shown, answer);
  }
  if (!running_) return;
  s_.display.ClearControlPanel();
  if (end == dialogue_key::kEsc) return;
  const CellRef cell = r->Normalized().First();
  if (as_label) {
    EnterLabel(cell, answer);
  } else if (!answer.empty()) {
    EnterAsTyped(cell, answer);
  }
}

// Stores a range the user points out as label text, its corners joined by two dots. Normalizing
// puts the corners in order whichever way the user pointed.
void MacroEngine::InRange(std::string_view prompt, std::string_view loc) {
  const std::optional<RangeRef> r = Location(loc);
  if (!r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  const std::string shown = EvaluatedText(prompt);
  RangeRef pointed = RangeRef::Of(Cursor());
  bool ok = false;
  {
    KeyboardScope keyboard(*this);
    ok = s_.commands.dialogue.PointRange(shown, false, pointed);
  }
  if (!running_) return;
  s_.display.ClearControlPanel();
  if (!ok) return;
  const int page = s_.commands.window.PageLength();
  const RangeRef p = pointed.Normalized();
  EnterLabel(r->Normalized().First(), CellAddressText(p.First(), false, false, page) + ".." +
                                          CellAddressText(p.Last(), false, false, page));
}

// Offers the texts in the first column of the list range, ignoring further columns, and stores the
// chosen one as shown, cut to 20 characters. Cells without text are left out.
void MacroEngine::Pick(std::string_view list, std::string_view result) {
  const std::optional<RangeRef> l = Location(list);
  const std::optional<RangeRef> r = Location(result);
  if (!l || !l->IsSet() || !r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  CellStore& store = s_.commands.store;
  const RangeRef range = l->Normalized();
  std::vector<std::string> items;
  for (int row = range.first_row; row <= range.last_row; ++row) {
    std::string text = MenuCellText(store, CellRef{range.first_column, static_cast<int16_t>(row)});
    if (text.empty()) continue;
    text.resize(std::min(text.size(), kPickTextMax));
    items.push_back(std::move(text));
  }
  // The dialogue's 1-based answer counts in this sorted order, so items must not change between
  // the question and the lookup.
  std::sort(items.begin(), items.end());
  int chosen = -1;
  {
    KeyboardScope keyboard(*this);
    chosen = s_.commands.dialogue.PickFromList(items, static_cast<int>(kPickTextMax), kPickTitle);
  }
  if (!running_) return;
  s_.display.ClearControlPanel();
  if (chosen < 1 || chosen > static_cast<int>(items.size())) return;
  const std::string& text = items[static_cast<size_t>(chosen - 1)];
  const CellRef cell = r->Normalized().First();
  const char decimal = s_.commands.engine.settings().chars.decimal_char();
  // Text that would be read as a value gets a label prefix, so it stays text. Indexing text[0]
  // relies on empty entries having been skipped above.
  if (IsValueStartChar(static_cast<uint8_t>(text[0]), decimal)) {
    EnterLabel(cell, text);
  } else {
    EnterAsTyped(cell, text);
  }
}

// Builds a menu from three rows: the words on top, their descriptions below, and in the third the
// start of each item's macro. The words end at the first cell without text, after 15 items or at
// the sheet's edge.
void MacroEngine::MenuFromCells(std::string_view loc, bool call) {
  const std::optional<RangeRef> r = Location(loc);
  if (!r || !r->IsSet()) {
    SyntaxError();
    return;
  }
  CellStore& store = s_.commands.store;
  const CellRef top = r->Normalized().First();
  OptionBox box;
  for (int i = 0; i < kMenuItemsMax && top.column + i < kColumnCount; ++i) {
    const CellRef cell{static_cast<int16_t>(top.column + i), top.row};
    if (IsBlankOrMissing(store, cell)) break;
    OptionWord word;
    word.text = MenuCellText(store, cell);
    if (word.text.empty()) break;
    if (word.text.size() > 30) word.text.resize(30);
    if (top.row + 1 < kRowCount) {
      word.description =
          MenuCellText(store, CellRef{cell.column, static_cast<int16_t>(top.row + 1)});
      if (word.description.size() > kDescriptionMax) word.description.resize(kDescriptionMax);
    }
    box.words.push_back(std::move(word));
  }
  const int n = box.Count();
  if (n == 0 || top.row + 2 >= kRowCount) {
    SyntaxError();
    return;
  }
  box.column_height = n;
  // Pushed before the menu appears, so a full stack shows its error and no menu.
  if (call && !Push(pos_)) return;
  int chosen = 0;
  {
    KeyboardScope keyboard(*this);
    chosen = s_.menus.ChooseOption(std::move(box), 1);
  }
  if (!running_) return;
  s_.display.ClearControlPanel();
  // ESC counts as the item after the last one.
  const int column = top.column + std::clamp(chosen, 1, n + 1) - 1;
  // With three words from B5 on, item 2 continues at C7 and Escape at E7. When the last word sits
  // in the sheet's last column, the item after it has no cell, hence this test.
  if (column >= kColumnCount) {
    SyntaxError();
    return;
  }
  JumpTo(RangeRef::Of(CellRef{static_cast<int16_t>(column), static_cast<int16_t>(top.row + 2)}));
}

// Takes a letter and a number, such as F25. Letters that break out of the switch go on to
// LayoutChanged; A and B return early, as they write settings outside the config block.
void MacroEngine::Default(std::string_view text) {
  ConfigBlock* block = config();
  if (text.empty() || block == nullptr) return;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const int n = Integer(text.substr(1));
  DisplaySettings& d = s_.display.settings();
  const int rows = std::max(1, d.screen_rows);
  const bool split = s_.display.windows().current().is_split();
  switch (letter) {
    case 'A':
      // The number is a 1-based row, and the description goes two rows below the prompt: 1 gives
      // rows 0 and 2.
      s_.prompts.settings().prompt_row = std::clamp(n - 1, 0, rows - 1);
      s_.menu_settings.description_row = std::clamp(n + 1, 0, rows - 1);
      return;
    case 'B':
      s_.keys.SetBlankMinutes(std::abs(n));
      return;
    case 'E':
      block->SetPanelRow(std::clamp(n, 0, rows - 2));
      break;
    case 'T':
      block->SetFnLineRow(std::clamp(n, 0, rows - 1));
      break;
    case 'F':
      if (split || n >= 40) return;
      block->SetScreenRows(
          std::clamp(n, ConfigBlock::kMinScreenRows,
                     std::min<int>(ConfigBlock::kMaxScreenRows, s_.screen.max_row() + 1)));
      break;
    case 'H':
      if (split) return;
      block->SetPanelLines(std::clamp(n, 1, rows - 4));
      break;
    case 'W':
      if (split) return;
      block->SetScreenCols(
          std::clamp(n, ConfigBlock::kMinScreenCols,
                     std::min<int>(ConfigBlock::kMaxScreenCols, s_.screen.columns())));
      break;
    default:
      return;
  }
  LayoutChanged();
  // These letters change the size the windows must fit. Each was refused above while the window is
  // split, so no split is lost by the reset.
  if (letter == 'F' || letter == 'H' || letter == 'W') s_.commands.window.ResetWindows();
}

// The first letter picks the option and the rest is its value. Only the cases that write to the
// config block need one; C, R and Y work without it.
void MacroEngine::Option(std::string_view text) {
  ConfigBlock* block = config();
  if (text.empty()) return;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const std::string_view rest = text.substr(1);
  const auto ch = [rest] { return rest.empty() ? uint8_t{' '} : static_cast<uint8_t>(rest[0]); };
  DisplaySettings& d = s_.display.settings();
  switch (letter) {
    case 'M':
      if (block != nullptr && !rest.empty()) block->SetCurrencySymbol(rest.substr(0, 1));
      break;
    case 'D':
      if (block != nullptr) block->SetDotLineChar(ch());
      break;
    case 'V':
      if (block != nullptr) block->SetSeparatorChar(ch());
      break;
    case 'C':
      d.centre_letters = true;
      break;
    case 'R':
      d.centre_letters = false;
      break;
    case 'Y': {
      std::string line(rest);
      line.resize(static_cast<size_t>(std::max(1, d.screen_cols)), ' ');
      d.function_key_line = line;
      break;
    }
    default:
      return;
  }
  LayoutChanged();
}

}  // namespace planix
