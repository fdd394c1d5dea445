// Cell entry from READY mode: a printable key or F2 starts it; the text is
// built on the edit line, may take cell references by pointing, and is
// stored into the pointer's cell.
//
// EnterCell(first_key):
//   1. A first key among the ValueStartChars makes a value entry (" +VALUE"),
//      any other a label entry (" " + default prefix + "LABEL").
//   2. F2 on an existing cell starts in edit mode with the cell's edit text
//      and the cursor at its end.
//   3. Each pass clears the prompt line and edits on the row below it, from
//      column 1. Then, by the key that ended editing:
//      - POINT: the text starts with a ValueStartChar, ends with a
//        PointAfterChar, and the key is a MoveKey: the pointer moves by the
//        key and pointing runs (" POINT"); unless it ended with ESC its
//        reference is appended. The pointer goes back to the entry cell.
//        Enter commits; any other end goes on editing with the key it handed
//        back (an operator, say) typed at the end of the text.
//      - ESC: nothing is stored.
//      - anything else commits: "# WAIT #", StoreEntry. A formula that does
//        not compile beeps and goes back to editing with the cursor at the
//        end. Otherwise the cell is redrawn (the window when the cell is new,
//        has dependents or the window is split) and the pointer moves by the
//        ending key.
//   4. With Scroll Lock on, an entry ended with Enter whose previous entry
//      cell differs from this one in exactly one coordinate moves the pointer
//      one more cell in that direction. The previous entry cell is this cell
//      after Enter, none after any other ending.
//   5. The control panel is cleared (its second line shares the row of the
//      first window's column letters, which come back).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/cell_ref.h"
#include "ui/key_codes.h"

namespace planix {

class CellStore;
class EditLine;
class EntryStore;
class FormulaEngine;
class KeyInput;
class RangePointer;
class TextScreen;
class WorksheetDisplay;

inline constexpr std::string_view kValueIndicator = " +VALUE";

// PointAfterChars: the argument separator and # [ ] \ = < > ? | + - * / ^ _
// & (, with the two internal operator codes 1Eh and 1Fh.
bool IsPointAfterChar(uint8_t c, char argument_char);
// MoveKeys: 2, 4, 7, 9, 11, 14, 15, 16, 17, 25, 30, 31.
bool IsEntryMoveKey(KeyCode key);
// Keys that leave an offered answer in place when they come first: the
// movement keys, Enter and a click accept or move within it, F2 and Ins only
// change how it is edited. Any other first key replaces the answer.
bool KeepsOfferedAnswer(KeyCode key, bool left_button);

class CellEntry {
 public:
  CellEntry(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display, FormulaEngine& engine,
            EditLine& edit_line, RangePointer& pointer, EntryStore& entry_store);
  CellEntry(const CellEntry&) = delete;
  CellEntry& operator=(const CellEntry&) = delete;

  void EnterCell(KeyCode first_key);

  // The control-panel row of prompts; the edit line is on the row below.
  // Unset: the display's panel row.
  void set_prompt_row(std::optional<int> row) { prompt_row_ = row; }
  int PromptRow() const;

  // PreviousEntryCell.
  std::optional<CellRef> previous_entry_cell() const { return previous_entry_cell_; }
  void clear_previous_entry_cell() { previous_entry_cell_.reset(); }
  // The text the last entry edited (EntryBuffer).
  const std::string& entry_buffer() const { return buffer_; }

  // The cell's text as F2 starts from: a number in General form, a label
  // with its prefix, a formula as text (names not shown).
  std::string EditTextOf(CellRef cell);

 private:
  void ClearShortageOnceMemoryIsBack();
  void Commit(CellRef cell, KeyCode key);
  void AutoAdvance(CellRef cell);

  KeyInput& keys_;
  TextScreen& screen_;
  WorksheetDisplay& display_;
  FormulaEngine& engine_;
  CellStore& store_;
  EditLine& edit_line_;
  RangePointer& pointer_;
  EntryStore& entry_store_;
  std::optional<int> prompt_row_;
  std::optional<CellRef> previous_entry_cell_;
  std::string buffer_;
};

}  // namespace planix
