// The edit line of the control panel: cell entry, every text prompt and the
// text editor type through it.
//
// Run(buffer, column, row, key) edits `buffer` on screen row `row` from
// screen column `column` (both 0-based), starting with `key` (0: none), one
// key per pass, and returns the key that ended editing. Keys (KeyCodes):
//
//   key                      edit mode             typing mode
//   2 BackTab / Ctrl+Left    cursor 8 left         same
//   9 Tab / Ctrl+Right       cursor 8 right        same
//   3 F9                     the text is evaluated as a formula and replaced
//                            by its value (a string as it is, a number in
//                            General form without blanks); a text that does
//                            not evaluate stays and beeps
//   4 Right, 11 Left         cursor 1 right/left   end editing
//   7 Home                   cursor to the start   end editing
//   15 End                   cursor to the end     same
//   5 F2                     toggles edit mode     same
//   6 left button            ends as 13 (F5 without a button does nothing)
//   8 Backspace              deletes before the    deletes before the cursor;
//                            cursor; at the start  at the start ends as 27
//                            ends a fixed field
//   19 Del                   deletes at the cursor same
//   18 Ins                   cursor shape from the BIOS insert bit: normal
//                            when inserting, a block (lines 1..12) when
//                            overwriting
//   21 F7                    the text editor's justify toggle (hook)
//   23 F3                    the next key goes in as a character, unchanged
//   24 F4                    steps the "$" signs of the address at or
//                            before the cursor: A1 -> $A$1 -> A$1 -> $A1 -> A1
//   28 F1                    pick list by the character before the cursor:
//                            "{" macro keywords, "@" functions, "\" printer
//                            setups, otherwise range names
//   13, 14, 16, 17, 25       end editing
//   27 ESC                   with text: clears it; empty or fixed: ends
//   32..255                  inserted at the cursor (insert mode, or at the
//                            end), else overwrites; beyond MaxEntryLength a
//                            beep and the key is dropped; a fixed field that
//                            reaches its length ends with 16 (Down)
// Other control keys do nothing.
//
// The visible window is ScreenCols - 1 - column characters; when the cursor
// lies beyond it the text scrolls left to keep it in view. The mode indicator
// reads "EditMODE" in edit mode and goes back to what it showed before when
// edit mode is switched off. In graphics screen choices, which have no
// hardware cursor, the cursor blinks while no key waits (code 1 when
// inserting, DBh when overwriting).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/key_codes.h"

namespace planix {

class KeyInput;
class OpcodeTable;
class TextScreen;
class WorksheetDisplay;

inline constexpr int kMaxEntryLength = 240;
inline constexpr std::string_view kEditModeIndicator = "EditMODE";
// Block cursor of overwrite mode: scan lines 1 to 12.
inline constexpr uint16_t kOverwriteCursorShape = 0x010C;

// One entry of an F1 pick list: what the list shows, what goes into the text.
struct PickItem {
  std::string shown;
  std::string inserted;
};

// The @function pick list: every named function from opcode 31 (@NA) on,
// as "SUM(R..)", "MOD(N,N)", "PI"; inserting gives the name up to and
// including "(" ("SUM(", "PI").
std::vector<PickItem> FunctionPickItems(const OpcodeTable& table, char argument_char);

// F4 outside POINT mode: the address that ends at, or contains, the cursor
// gets its next "$" form (A1 -> $A$1 -> A$1 -> $A1 -> A1); the cursor goes
// to the end of the address. False, with nothing changed, when there is no
// address there.
bool CycleReferenceAt(std::string& text, int& cursor, int page_length);

struct EditLineHooks {
  // F9: the text as a formula -> the text of its value; nullopt when it does
  // not compile or evaluates to ERR.
  std::function<std::optional<std::string>(std::string_view text)> evaluate;
  // F1: the lists. Unset or empty: a beep.
  std::function<std::vector<PickItem>()> function_items;
  std::function<std::vector<PickItem>()> macro_keywords;
  std::function<std::vector<PickItem>()> printer_setups;
  std::function<std::vector<PickItem>()> range_names;
  // The pick list of the menus: entries and title -> 0-based choice, -1 for
  // ESC. Unset: F1 beeps.
  std::function<int(const std::vector<std::string>& entries, std::string_view title)> pick;
  // F7: the text editor's justify/ragged setting.
  std::function<void()> toggle_justify;
  // The most characters the text may hold as it stands, when that is less
  // than the maximum length (a label the store puts a prefix in front of
  // has room for one fewer). Unset: the maximum length.
  std::function<int(std::string_view text)> length_limit;
};

class EditLine {
 public:
  EditLine(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display);
  EditLine(const EditLine&) = delete;
  EditLine& operator=(const EditLine&) = delete;

  EditLineHooks& hooks() { return hooks_; }

  KeyCode Run(std::string& buffer, int column, int row, KeyCode key);

  // EditCursor: characters before the cursor.
  int cursor() const { return cursor_; }
  void set_cursor(int cursor) { cursor_ = cursor; }
  // EditModeOn.
  bool edit_mode() const { return edit_mode_; }
  void set_edit_mode(bool on) { edit_mode_ = on; }
  // MaxEntryLength: 240 between prompts; prompts narrow it through
  // ScopedMaxEntryLength.
  int max_length() const { return max_length_; }
  void set_max_length(int length);
  // FixedField.
  bool fixed_field() const { return fixed_field_; }
  void set_fixed_field(bool on) { fixed_field_ = on; }
  // The page length that F4 writes addresses with.
  void set_page_length(int page_length) { page_length_ = page_length; }

  // InsertMode: the BIOS insert bit, which the keyboard flips when Ins is
  // struck.
  bool InsertMode() const;

 private:
  // One key; the ending key when it ends editing.
  std::optional<KeyCode> Handle(std::string& buffer, KeyCode key);
  void Insert(std::string& buffer, char c);
  void Evaluate(std::string& buffer);
  void PickList(std::string& buffer);
  void Draw(const std::string& buffer);
  void ShowIndicator();
  KeyCode ReadKey(const std::string& buffer);
  void Blink(const std::string& buffer);

  KeyInput& keys_;
  TextScreen& screen_;
  WorksheetDisplay& display_;
  EditLineHooks hooks_;
  int cursor_ = 0;
  bool edit_mode_ = false;
  int max_length_ = kMaxEntryLength;
  bool fixed_field_ = false;
  int page_length_ = 8192;
  // Where the current Run draws, and what the indicator showed before it.
  int column_ = 1;
  int row_ = 1;
  int offset_ = 0;
  std::string base_indicator_;
};

// Narrows MaxEntryLength for one prompt and puts the old length back on every
// way out, a SessionEnd included.
class ScopedMaxEntryLength {
 public:
  ScopedMaxEntryLength(EditLine& line, int length) : line_(line), saved_(line.max_length()) {
    line_.set_max_length(length);
  }
  ~ScopedMaxEntryLength() { line_.set_max_length(saved_); }
  ScopedMaxEntryLength(const ScopedMaxEntryLength&) = delete;
  ScopedMaxEntryLength& operator=(const ScopedMaxEntryLength&) = delete;

 private:
  EditLine& line_;
  int saved_;
};

// A fixed-width field (data forms) for one edit; cleared again on every way
// out.
class ScopedFixedField {
 public:
  ScopedFixedField(EditLine& line, int length) : length_(line, length), line_(line) {
    line_.set_fixed_field(true);
  }
  ~ScopedFixedField() { line_.set_fixed_field(false); }
  ScopedFixedField(const ScopedFixedField&) = delete;
  ScopedFixedField& operator=(const ScopedFixedField&) = delete;

 private:
  ScopedMaxEntryLength length_;
  EditLine& line_;
};

}  // namespace planix
