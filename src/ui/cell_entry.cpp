/*
 * Runs the typing of one cell entry, from the first key to the stored cell and the redrawn sheet.
 * EnterCell loops over the edit line: a move key after an operator hands over to the range
 * pointer, whose reference is added to the text, and other ending keys go on to StoreEntry. Text
 * that does not parse returns to the line, Esc drops it, and anything else goes through Commit.
 * The pointer must be back on the entry's cell before Commit, since the ending key moves it from
 * there. previous_entry_cell_ carries over between entries to steer AutoAdvance.
 */
#include "ui/cell_entry.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "formula/formula_engine.h"
#include "platform/keyboard.h"
#include "store/cell_store.h"
#include "store/error_state.h"
#include "store/memory_manager.h"
#include "store/control_panel_text.h"
#include "ui/cursor_movement.h"
#include "ui/edit_line.h"
#include "ui/key_input.h"
#include "ui/point_mode.h"
#include "commands/store_entry.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

int Sign(int v) {
  return (v > 0) - (v < 0);
}

// Sets the edit line's length limit for one entry, and puts back the one
// before on every way out.
class LengthLimit {
 public:
  LengthLimit(EditLine& line, std::function<int(std::string_view)> limit)
      : line_(line), saved_(std::move(line.hooks().length_limit)) {
    line_.hooks().length_limit = std::move(limit);
  }
  ~LengthLimit() { line_.hooks().length_limit = std::move(saved_); }
  LengthLimit(const LengthLimit&) = delete;
  LengthLimit& operator=(const LengthLimit&) = delete;

 private:
  EditLine& line_;
  std::function<int(std::string_view)> saved_;
};

}  // namespace

// After these characters a value still wants an operand, so a move key points at a cell instead of
// ending the entry: after 5+ Right starts pointing, after 5+2 it ends the entry.
bool IsPointAfterChar(uint8_t c, char argument_char) {
  if (c == static_cast<uint8_t>(argument_char)) return true;
  switch (c) {
    case '#':
    case '[':
    case ']':
    case '\\':
    case '=':
    case '<':
    case '>':
    case '?':
    case '|':
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
    case '_':
    case '&':
    case '(':
    case 0x1E:
    case 0x1F:
      return true;
    default:
      return false;
  }
}

bool IsEntryMoveKey(KeyCode key) {
  switch (key) {
    case key::kBackTab:
    case key::kRight:
    case key::kHome:
    case key::kTab:
    case key::kLeft:
    case key::kPgUp:
    case key::kEnd:
    case key::kDown:
    case key::kPgDn:
    case key::kUp:
    case key::kCtrlPgUp:
    case key::kCtrlPgDn:
      return true;
    default:
      return false;
  }
}

// kGoto counts only with the left button down, when it stands for a mouse press.
bool KeepsOfferedAnswer(KeyCode key, bool left_button) {
  if (IsEntryMoveKey(key)) return true;
  switch (key) {
    case key::kEnter:
    case key::kEdit:
    case key::kIns:
      return true;
    case key::kGoto:
      return left_button;
    default:
      return false;
  }
}

CellEntry::CellEntry(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display,
                     FormulaEngine& engine, EditLine& edit_line, RangePointer& pointer,
                     EntryStore& entry_store)
    : keys_(keys),
      screen_(screen),
      display_(display),
      engine_(engine),
      store_(engine.store()),
      edit_line_(edit_line),
      pointer_(pointer),
      entry_store_(entry_store) {}

int CellEntry::PromptRow() const {
  return prompt_row_ ? *prompt_row_ : display_.settings().panel_row;
}

std::string CellEntry::EditTextOf(CellRef cell) {
  const InternationalSettings defaults;
  const InternationalSettings& intl =
      display_.settings().international ? *display_.settings().international : defaults;
  auto formula_text = [this](CellRef at) {
    const BlockHandle record = store_.FindCell(at);
    if (record == 0) return std::string();
    return engine_.Render(FormulaCode::FromBytes(store_.FormulaCodeOf(record)), false);
  };
  return CellEditText(store_, cell, formula_text, intl);
}

void CellEntry::EnterCell(KeyCode first_key) {
  const std::string before = display_.mode_indicator();
  const CellRef cell = display_.CurrentCell();
  const CharClasses& chars = engine_.settings().chars;
  buffer_.clear();
  edit_line_.set_edit_mode(false);
  edit_line_.set_cursor(0);
  edit_line_.set_page_length(display_.settings().page_length);

  std::string indicator;
  if (IsValueStartChar(first_key, chars.decimal_char())) {
    indicator = kValueIndicator;
  } else {
    const char label[] = {' ', static_cast<char>(store_.default_label_prefix()), 'L', 'A', 'B', 'E',
                          'L'};
    indicator.assign(label, sizeof label);
  }
  KeyCode key = first_key;
  // An existing cell's text is loaded for editing, and kEnd replaces the Edit key as the first
  // key. On a cell without a record the line starts empty and gets the Edit key itself.
  if (first_key == key::kEdit && store_.FindCell(cell) != 0) {
    key = key::kEnd;
    edit_line_.set_edit_mode(true);
    buffer_ = EditTextOf(cell);
    if (buffer_.size() > static_cast<size_t>(kMaxEntryLength)) buffer_.resize(kMaxEntryLength);
  }

  // What is typed is what is stored: a label the store prefixes beeps at
  // the character it would have cut.
  LengthLimit limit(edit_line_, [this, cell](std::string_view text) {
    return entry_store_.GetsLabelPrefix(text, cell) ? kMaxEntryLength - 1 : kMaxEntryLength;
  });
  const int prompt_row = PromptRow();
  const int edit_row = prompt_row + 1;
  bool stored = false;
  while (true) {
    display_.ClearPanelLine(prompt_row);
    display_.ClearPanelLine(edit_row);
    display_.ShowModeIndicator(indicator);
    // key goes in as the first key to handle and comes back as the one that ended the line.
    key = edit_line_.Run(buffer_, 1, edit_row, key);

    if (!buffer_.empty() &&
        IsValueStartChar(static_cast<uint8_t>(buffer_.front()), chars.decimal_char()) &&
        IsPointAfterChar(static_cast<uint8_t>(buffer_.back()), chars.argument_separator()) &&
        IsEntryMoveKey(key)) {
      const CellRef before_point = display_.CurrentCell();
      PointOptions options;
      options.prompt = buffer_;
      options.column = 1;
      options.row = edit_row;
      options.first_key = key;
      options.from_entry = true;
      options.indicator = kPointIndicator;
      const KeyCode end = pointer_.PointRange(options);
      if (end != key::kEsc) {
        const std::string& reference = pointer_.range_text();
        // The inner min keeps the unsigned subtraction from wrapping when the text is over the
        // limit. With a limit of 240 and 236 characters typed, room is 4.
        const size_t room = static_cast<size_t>(edit_line_.max_length()) -
                            std::min<size_t>(buffer_.size(), edit_line_.max_length());
        // Half a reference would be a different one: all of it or nothing.
        if (reference.size() > room) {
          keys_.ErrorBeep();
        } else {
          buffer_ += reference;
        }
      }
      // Pointing may have moved the cell pointer; it goes back so that the next pointing and
      // Commit start from the entry's cell.
      if (!(display_.CurrentCell() == before_point)) {
        display_.SetPointer(before_point.column, before_point.row);
      }
      if (end != key::kEnter) {
        display_.DrawCellPointer();
        edit_line_.set_cursor(static_cast<int>(buffer_.size()));
        // Esc drops only the reference, and editing goes on with no key pending; another key is
        // passed to the edit line as its first key.
        key = end == key::kEsc ? key::kNone : end;
        continue;
      }
      key = key::kEnter;
    }

    if (key == key::kEsc) break;

    display_.ShowWait();
    const EntryOutcome outcome = entry_store_.StoreEntry(buffer_, cell);
    if (outcome == EntryOutcome::kParseError) {
      keys_.ErrorBeep();
      key = key::kEnd;
      continue;
    }
    Commit(cell, key);
    // A failed store still redraws and ends the entry as stored; only a parse error leads back to
    // the line.
    if (outcome == EntryOutcome::kFailed) ClearShortageOnceMemoryIsBack();
    stored = true;
    break;
  }

  if (stored && key == key::kEnter) {
    // AutoAdvance reads the previous cell, so it has to run before this entry takes its place. An
    // end other than Enter breaks the run.
    AutoAdvance(cell);
    previous_entry_cell_ = cell;
  } else {
    previous_entry_cell_.reset();
  }
  if (!stored) {
    display_.ClearControlPanel();
    display_.DrawCellPointer();
  }
  display_.ShowModeIndicator(before);
}

// The gauge reads 0 while the shortage flag is set; a given-up entry has
// returned what it took, and once memory is no longer short the flag goes.
void CellEntry::ClearShortageOnceMemoryIsBack() {
  CellStore& store = engine_.store();
  if (!store.errors().out_of_memory() || store.memory().MemoryShort()) return;
  store.errors().Clear();
  display_.ShowMemoryGauge();
}

void CellEntry::Commit(CellRef cell, KeyCode key) {
  // The panel first: the display forgets what it drew over the panel rows
  // (the column letters under the edit line) and draws them again.
  display_.ClearControlPanel();
  // Redrawing one cell is not enough here: a new cell can cut a label spilling over it, dependents
  // may show new values, and a split window may show the cell twice.
  const bool whole_window = entry_store_.last_was_new_cell() ||
                            entry_store_.last_had_dependents() ||
                            display_.windows().current().is_split();
  if (whole_window) {
    display_.RedrawWindow();
  } else {
    display_.RedrawCell(cell);
  }
  // MoveCursor is tried only for a movement key; for other keys, or when it returns false, the
  // pointer is still to be drawn.
  if (!IsMovementKey(key) || !display_.MoveCursor(key)) display_.DrawCellPointer();
}

// With Scroll Lock on, two entries in one row or column set the direction: after B2 then B5, dr is
// 1 and the pointer is sent to B6, one cell on whatever the gap was.
void CellEntry::AutoAdvance(CellRef cell) {
  const bool scroll_lock = (screen_.machine().keyboard().ShiftFlags() & shift::kScrollLock) != 0;
  if (!scroll_lock || !previous_entry_cell_) return;
  const CellRef previous = *previous_entry_cell_;
  const int dc = Sign(cell.column - previous.column);
  const int dr = Sign(cell.row - previous.row);
  if ((dc != 0) == (dr != 0)) return;  // the same cell, or both coordinates differ
  display_.SetPointer(cell.column + dc, cell.row + dr);
}

}  // namespace planix
