/*
 * Edits one line of text on the control panel, key by key, until a key ends the entry. Each pass
 * of Run hands the key to Handle, which changes the buffer and the cursor, then draws the result
 * and reads the next key. Cursor, edit mode and length limit are members, so they carry over from
 * one Run to the next unless the caller sets them. Formula evaluation and the pick lists come from
 * hooks that may be unset. The two free functions build the function list and step the "$" signs
 * of an address, and need no edit line.
 */
#include "ui/edit_line.h"

#include <algorithm>

#include "formula/opcode_table.h"
#include "platform/keyboard.h"
#include "store/cell_ref.h"
#include "ui/colour_table.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

constexpr int kTabStep = 8;
constexpr uint8_t kInsertBlinkChar = 0x01;
constexpr uint8_t kOverwriteBlinkChar = 0xDB;

// A dot is not an address character, so in "A1..B2" the scan stops there and only the end at the
// cursor is changed.
bool IsAddressChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
         c == ':';
}

char EditLineUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// Unnamed opcodes are skipped, and so are those whose class is neither a fixed nor a variable
// function.
std::vector<PickItem> FunctionPickItems(const OpcodeTable& table, char argument_char) {
  std::vector<PickItem> items;
  const int last = table.highest_in_use();
  for (int op = 31; op <= last; ++op) {
    const OpcodeEntry& entry = table.entry(static_cast<uint8_t>(op));
    if (entry.name.empty()) continue;
    int count = 0;
    if (IsFixedFunctionClass(entry.op_class)) {
      count = FixedArgumentCount(entry.op_class);
    } else if (entry.op_class == OpClass::kFunctionVar) {
      // At least one argument is shown, so a variable function always gets its parenthesis.
      count = entry.function != nullptr ? std::max<int>(entry.function->min_args, 1) : 1;
    } else {
      continue;
    }
    PickItem item;
    item.shown = std::string(entry.name);
    item.inserted = item.shown;
    if (count > 0) {
      item.shown.push_back('(');
      item.inserted.push_back('(');
      // At most four arguments are shown, however many the function takes.
      for (int i = 0; i < count && i < 4; ++i) {
        const char kind = entry.function != nullptr ? entry.function->KindOf(i) : 'n';
        const bool range = kind == 'r' || kind == 'l';
        item.shown += range ? "R.. " : std::string(1, 'N') + argument_char;
      }
      // Each argument ends in a separator, and the last one becomes the closing parenthesis: with
      // ',' as argument_char, "MOD(N,N," turns into "MOD(N,N)".
      item.shown.back() = ')';
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Widens from the cursor in both directions over address characters, then parses that whole token.
// With "+A1*2" and the cursor at 3, start is 1 and end is 3; "A1" becomes "$A$1" and the cursor
// moves to 5.
bool CycleReferenceAt(std::string& text, int& cursor, int page_length) {
  const int size = static_cast<int>(text.size());
  int at = std::clamp(cursor, 0, size);
  int start = at;
  while (start > 0 && IsAddressChar(text[static_cast<size_t>(start - 1)])) --start;
  int end = at;
  while (end < size && IsAddressChar(text[static_cast<size_t>(end)])) ++end;
  if (start == end) return false;
  std::string token = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  for (char& c : token) c = EditLineUpper(c);
  const ParsedAddress parsed = ParseCellAddress(token, page_length);
  if (parsed.status != AddressStatus::kOk) return false;
  // Relative -> both absolute -> row only -> column only -> relative.
  bool column_absolute = false;
  bool row_absolute = false;
  // The column-only form matches no branch, so both flags stay false and the address becomes
  // relative again.
  if (!parsed.column_absolute && !parsed.row_absolute) {
    column_absolute = row_absolute = true;
  } else if (parsed.column_absolute && parsed.row_absolute) {
    row_absolute = true;
  } else if (parsed.row_absolute) {
    column_absolute = true;
  }
  const std::string replacement =
      CellAddressText(parsed.cell, column_absolute, row_absolute, page_length);
  text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), replacement);
  cursor = start + static_cast<int>(replacement.size());
  return true;
}

EditLine::EditLine(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display)
    : keys_(keys), screen_(screen), display_(display) {}

void EditLine::set_max_length(int length) {
  max_length_ = std::clamp(length, 1, kMaxEntryLength);
}

bool EditLine::InsertMode() const {
  return (screen_.machine().keyboard().ShiftFlags() & shift::kInsert) != 0;
}

// A first key of kNone changes nothing and only gets the line drawn. Drawing comes before the
// return, so the last change is on screen when the caller gets the ending key.
KeyCode EditLine::Run(std::string& buffer, int column, int row, KeyCode key) {
  column_ = column;
  row_ = row;
  const std::string& shown = display_.mode_indicator();
  // When the edit indicator is already showing, the earlier base text is kept; saving "EditMODE"
  // as the base would leave it standing after edit mode is switched off.
  if (shown != kEditModeIndicator) base_indicator_ = shown;
  while (true) {
    // This cuts to the overall maximum, not to max_length_: a longer text handed to a narrowed
    // prompt is kept, but Insert will not let it grow.
    if (static_cast<int>(buffer.size()) > kMaxEntryLength) buffer.resize(kMaxEntryLength);
    const std::optional<KeyCode> end = Handle(buffer, key);
    cursor_ = std::clamp(cursor_, 0, static_cast<int>(buffer.size()));
    Draw(buffer);
    if (end) return *end;
    key = ReadKey(buffer);
  }
}

// Returns nullopt to go on editing. The ending key can differ from the one struck, as when a full
// fixed field answers kDown.
std::optional<KeyCode> EditLine::Handle(std::string& buffer, KeyCode key) {
  const int length = static_cast<int>(buffer.size());
  cursor_ = std::clamp(cursor_, 0, length);
  switch (key) {
    case key::kNone:
      return std::nullopt;
    case key::kBackTab:
      cursor_ = std::max(cursor_ - kTabStep, 0);
      return std::nullopt;
    case key::kTab:
      cursor_ = std::min(cursor_ + kTabStep, length);
      return std::nullopt;
    case key::kCalc:
      Evaluate(buffer);
      return std::nullopt;
    case key::kRight:
      if (!edit_mode_) return key;
      cursor_ = std::min(cursor_ + 1, length);
      return std::nullopt;
    case key::kLeft:
      if (!edit_mode_) return key;
      cursor_ = std::max(cursor_ - 1, 0);
      return std::nullopt;
    case key::kHome:
      if (!edit_mode_) return key;
      cursor_ = 0;
      return std::nullopt;
    case key::kEnd:
      cursor_ = length;
      return std::nullopt;
    case key::kEdit:
      edit_mode_ = !edit_mode_;
      return std::nullopt;
    case key::kGoto:
      // 6 is also F5; only the left button ends the line.
      if (keys_.LeftButton()) return key::kEnter;
      return std::nullopt;
    case key::kBackspace:
      // Typing mode is tested first, so there even a fixed field ends with kEsc rather than
      // kBackspace.
      if (cursor_ == 0) {
        if (!edit_mode_) return key::kEsc;
        if (fixed_field_) return key::kBackspace;
        return std::nullopt;
      }
      buffer.erase(static_cast<size_t>(cursor_ - 1), 1);
      --cursor_;
      return std::nullopt;
    case key::kDel:
      if (cursor_ < length) buffer.erase(static_cast<size_t>(cursor_), 1);
      return std::nullopt;
    case key::kIns:
      // The keyboard has flipped the insert bit already; Draw sets the shape.
      return std::nullopt;
    case key::kView:
      if (hooks_.toggle_justify) hooks_.toggle_justify();
      return std::nullopt;
    case key::kMacro: {
      // The key is read here and bypasses the switch, so a code below 32 can enter the text too.
      const KeyCode literal = ReadKey(buffer);
      if (literal != key::kNone) Insert(buffer, static_cast<char>(literal));
      if (fixed_field_ && static_cast<int>(buffer.size()) >= max_length_) return key::kDown;
      return std::nullopt;
    }
    case key::kAbs:
      CycleReferenceAt(buffer, cursor_, page_length_);
      return std::nullopt;
    case key::kHelp:
      PickList(buffer);
      return std::nullopt;
    case key::kEnter:
    case key::kPgUp:
    case key::kDown:
    case key::kPgDn:
    case key::kUp:
      return key;
    case key::kEsc:
      // Leaving a line that holds text takes two presses: the first empties it, the second ends
      // the entry.
      if (!buffer.empty() && !fixed_field_) {
        buffer.clear();
        cursor_ = 0;
        return std::nullopt;
      }
      return key::kEsc;
    default:
      break;
  }
  if (key < 32) return std::nullopt;
  Insert(buffer, static_cast<char>(key));
  // With a limit of 3, typing the third character after "AB" ends the field at once.
  if (fixed_field_ && static_cast<int>(buffer.size()) >= max_length_) return key::kDown;
  return std::nullopt;
}

// Overwriting leaves the length as it is, so only the inserting branch checks the limit. At the
// end of the text there is nothing to overwrite, and the character is appended in either mode.
void EditLine::Insert(std::string& buffer, char c) {
  const int length = static_cast<int>(buffer.size());
  if (InsertMode() || cursor_ >= length) {
    const int limit =
        hooks_.length_limit ? std::min(max_length_, hooks_.length_limit(buffer)) : max_length_;
    // The cursor stays put when a character is refused.
    if (length >= limit) {
      keys_.ErrorBeep();
      return;
    }
    buffer.insert(static_cast<size_t>(cursor_), 1, c);
  } else {
    buffer[static_cast<size_t>(cursor_)] = c;
  }
  ++cursor_;
}

// The buffer is replaced only once a value has come back, so a failed evaluation leaves text and
// cursor alone.
void EditLine::Evaluate(std::string& buffer) {
  std::optional<std::string> value;
  if (hooks_.evaluate) value = hooks_.evaluate(buffer);
  if (!value) {
    keys_.ErrorBeep();
    return;
  }
  buffer = std::move(*value);
  if (static_cast<int>(buffer.size()) > max_length_)
    buffer.resize(static_cast<size_t>(max_length_));
  cursor_ = static_cast<int>(buffer.size());
}

// The character that selects the list stays in the text and the choice goes in after it: "@"
// followed by "SUM(" gives "@SUM(".
void EditLine::PickList(std::string& buffer) {
  const char at = cursor_ > 0 ? buffer[static_cast<size_t>(cursor_ - 1)] : '\0';
  std::vector<PickItem> items;
  std::string_view title;
  if (at == '{') {
    if (hooks_.macro_keywords) items = hooks_.macro_keywords();
    title = " SELECT Macro";
  } else if (at == '@') {
    if (hooks_.function_items) items = hooks_.function_items();
    title = " SELECT Function";
  } else if (at == '\\') {
    if (hooks_.printer_setups) items = hooks_.printer_setups();
    title = " SELECT Setup";
  } else {
    if (hooks_.range_names) items = hooks_.range_names();
    title = " SELECT Range";
  }
  if (items.empty() || !hooks_.pick) {
    keys_.ErrorBeep();
    return;
  }
  std::vector<std::string> entries;
  entries.reserve(items.size());
  for (const PickItem& item : items) entries.push_back(item.shown);
  const int choice = hooks_.pick(entries, title);
  if (choice < 0 || choice >= static_cast<int>(items.size())) return;
  // The choice is inserted even in overwrite mode. What fits is kept: with a limit of 5, "1+@" and
  // "SUM(" end as "1+@SU" and a beep.
  for (char c : items[static_cast<size_t>(choice)].inserted) {
    if (static_cast<int>(buffer.size()) >= max_length_) {
      keys_.ErrorBeep();
      break;
    }
    buffer.insert(static_cast<size_t>(cursor_), 1, c);
    ++cursor_;
  }
}

void EditLine::ShowIndicator() {
  const std::string_view wanted =
      edit_mode_ ? kEditModeIndicator : std::string_view(base_indicator_);
  // Written only on a change, since every Draw comes through here.
  if (display_.mode_indicator() != wanted) display_.ShowModeIndicator(wanted);
}

void EditLine::Draw(const std::string& buffer) {
  const DisplaySettings& settings = display_.settings();
  ShowIndicator();
  if (!settings.screen_updating || !settings.panel_updating) return;
  const int width = std::max(settings.screen_cols - 1 - column_, 1);
  // Keeps the cursor in the last cell of the window once the text is wider. With 80 columns and
  // column_ 1 the width is 78; a cursor at 80 gives offset 3 and lands on screen column 78.
  offset_ = cursor_ >= width ? cursor_ - width + 1 : 0;
  const std::string_view visible =
      std::string_view(buffer).substr(std::min(static_cast<size_t>(offset_), buffer.size()));
  // Padding blanks out what a longer text left behind.
  screen_.WriteAttr(Pad(visible, width), column_, row_, screen_.colours().Attr(Colour::kValue));
  // GotoXY counts from 1 while column_ and row_ count from 0, hence the added ones.
  screen_.GotoXY(column_ + cursor_ - offset_ + 1, row_ + 1);
  if (InsertMode()) {
    screen_.ShowCursor();
  } else {
    screen_.machine().video().SetCursorShape(kOverwriteCursorShape);
  }
}

// Uses the offset_ that Draw left, so the line must be drawn first. In each cycle of 8 ticks the
// character returns at phase 0 and the mark appears at phase 5; `shown` prevents repeated writes
// within a phase.
void EditLine::Blink(const std::string& buffer) {
  Machine& machine = screen_.machine();
  const int x = column_ + cursor_ - offset_;
  const char under =
      cursor_ < static_cast<int>(buffer.size()) ? buffer[static_cast<size_t>(cursor_)] : ' ';
  const uint8_t attr = screen_.colours().Attr(Colour::kValue);
  int shown = -1;  // 0: the character, 1: the cursor character
  while (!keys_.InputWaiting()) {
    const uint32_t phase = machine.clock().Ticks() % 8;
    if (phase == 0 && shown != 0) {
      screen_.WriteAttr(std::string_view(&under, 1), x, row_, attr);
      shown = 0;
    } else if (phase == 5 && shown != 1) {
      const char mark = static_cast<char>(InsertMode() ? kInsertBlinkChar : kOverwriteBlinkChar);
      screen_.WriteAttr(std::string_view(&mark, 1), x, row_, attr);
      shown = 1;
    }
    machine.IdleWait();
  }
  // A key can arrive while the mark covers the character, which is then put back.
  if (shown == 1) screen_.WriteAttr(std::string_view(&under, 1), x, row_, attr);
}

KeyCode EditLine::ReadKey(const std::string& buffer) {
  if (screen_.Graphics() && display_.settings().panel_updating) Blink(buffer);
  return keys_.ReadKeyCode();
}

}  // namespace planix
