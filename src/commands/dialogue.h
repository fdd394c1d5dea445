// The questions a command asks, as the screen layer answers them. Commands
// sit below the screen layer, so they ask through this interface and the
// screen layer implements it (ui/dialogue_impl.h); tests give scripted
// answers.
//
// Every question leaves CommandDone() false when the user pressed ESC and
// true when it ended normally; ESC leaves the caller's value as it was.
// Key values are the program's key codes (13 Enter, 27 ESC, 15 End, 7 Home).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/cell_ref.h"

namespace planix {

namespace dialogue_key {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kRight = 4;
inline constexpr uint8_t kEdit = 5;  // F2
inline constexpr uint8_t kHome = 7;
inline constexpr uint8_t kLeft = 11;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kPgUp = 14;
inline constexpr uint8_t kEnd = 15;
inline constexpr uint8_t kDown = 16;
inline constexpr uint8_t kPgDn = 17;
inline constexpr uint8_t kUp = 25;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kCtrlPgUp = 30;
inline constexpr uint8_t kCtrlPgDn = 31;
}  // namespace dialogue_key

struct TextPromptOptions {
  // MaxEntryLength for this question (240 again afterwards).
  int max_length = 240;
  // A key acted on before the first key is read. End keeps the answer with
  // the cursor after it, Home keeps it with the cursor at its start; a
  // printable key replaces the answer with itself.
  uint8_t first_key = dialogue_key::kNone;
  // While a macro runs, the answer is the macro's keys up to Enter, taken
  // as they come (no editing); ESC among them cancels.
  bool macro_answer = false;
};

// One labelled field of a field box. A field without a value slot is a
// choice that ends the box when its hotkey is pressed.
struct BoxField {
  std::string name;
  bool has_value = true;
  std::string value;
};

// A field box run as a record form. In: the form's layout and texts. Out:
// the key that ended the box. In a form, Enter and Down go to the next
// field, Up to the previous one, Home and End to the first and last; every
// other key of the edit set edits the current field (no hotkeys). The box
// ends with ESC; with PgUp, PgDn, Ctrl-PgUp and Ctrl-PgDn; with Down (or
// Enter) on the last field and Up on the first, so the caller can go on in
// the next or previous record.
struct FieldBoxForm {
  // Screen row of the top frame line (the title's) and rows from one field
  // to the next; the first field is one step below the top line, the bottom
  // line one step below the last field.
  int top_row = 3;
  int row_step = 1;
  // Characters between the frame's sides; 0: as the plain box.
  int box_width = 0;
  // Each field's edit width (the plain box's width for fields beyond).
  std::vector<int> widths;
  // Panel line 0 and the mode indicator while the form is shown.
  std::string top_line;
  std::string indicator;
  uint8_t end_key = dialogue_key::kNone;
};

class Dialogue {
 public:
  virtual ~Dialogue() = default;

  // Prompt and answer on the prompt line; returns the key that ended the
  // edit (27 after ESC, with `answer` put back as it was).
  virtual uint8_t AskText(std::string_view prompt, std::string& answer,
                          const TextPromptOptions& options = {}) = 0;
  // The same in a framed box below the menu row, the prompt in its top line.
  virtual uint8_t AskTextInBox(std::string_view prompt, std::string& answer,
                               const TextPromptOptions& options = {}) = 0;
  // The value's General text as the answer; the answer is evaluated as a
  // formula. One that does not evaluate to a number leaves `value` as it
  // was (CommandDone is still true). False after ESC.
  virtual bool AskNumber(std::string_view prompt, double& value) = 0;
  // prompt + "[" low ".." high "] ? "; the answer is clamped to low..high,
  // then rounded to a whole number.
  virtual bool AskInteger(int low, int high, std::string_view prompt, int& value) = 0;
  // title + " range is : ", pointing anchored at the cell pointer. The
  // range comes back with its corners ordered.
  virtual bool AskRange(std::string_view title, RangeRef& range) = 0;
  // prompt + ": " from screen column `column`; pointing starts anchored on
  // `range` when it is a valid range, else unanchored at the pointer. The
  // result is stored back into `range` only on success.
  virtual bool AskRangeWithDefault(std::string_view prompt, RangeRef& range, int column) = 0;
  // The pointing loop itself, the prompt written as given.
  virtual bool PointRange(std::string_view prompt, bool anchored, RangeRef& range) = 0;
  // The text of the last range pointed or typed ("B2..D3", "$A$1", a name).
  virtual const std::string& RangeText() const = 0;

  // A multiple-choice question: the words of `option_text` ("/" before a
  // word starts a second column), one description per word. Returns the
  // chosen word 1..count, or count + 1 after ESC.
  virtual int ChooseOption(std::string_view option_text, std::span<const std::string> descriptions,
                           int choice) = 0;
  // Entry `index` of the message table (the descriptions of the questions'
  // words); empty outside it.
  virtual std::string MessageEntry(int index) = 0;
  // A scrolling list; the chosen item 1..size, or -1 after ESC.
  virtual int PickFromList(std::span<const std::string> items, int stride,
                           std::string_view title) = 0;

  // The error box: beep, stop a running macro, wait for ESC.
  virtual void ShowError(std::string_view message) = 0;
  // A line of the message box; `line` with bit 4 set opens a new box with
  // (line & 15) text lines, otherwise `text` goes on line `line` of the open
  // box ("^" at its start centres it).
  virtual void ShowMessageBox(int line, std::string_view text) = 0;
  // A box of labelled fields edited in place; returns the field chosen
  // (1-based), 0 after ESC. With `form`: run as a record form (above), the
  // field current at the end returned.
  virtual int EditFieldsBox(std::string_view title, std::span<BoxField> fields, int width,
                            int choice, FieldBoxForm* form = nullptr) = 0;

  // A mode of a command's own over the sheet (data input): shows
  // `indicator` as the mode indicator, draws the cell pointer and reads one
  // key. Without a keyboard: ESC.
  virtual uint8_t ReadModeKey(std::string_view indicator) {
    (void)indicator;
    return dialogue_key::kEsc;
  }
  // A cell entry at the cell pointer, begun with `first_key` (F2 edits,
  // a printable key starts a new entry) as in READY mode. Without a screen:
  // nothing.
  virtual void EnterCellAtPointer(uint8_t first_key) { (void)first_key; }

  // The interactive column width: "Enter Width of Column : " while Right
  // and Left (or a drag of the column's edge on the heading line) change
  // the width, which is handed to `apply` after each change; Enter accepts,
  // ESC applies `start_width` again and returns false. A number typed
  // instead is evaluated and accepted. The width stays within 0..max_width.
  virtual bool AdjustColumnWidth(int column, int start_width, int max_width,
                                 const std::function<void(int width)>& apply) = 0;

  // Asks for a file name with `prompt`: the file browser over the names that
  // match `mask` ("*.WKS"), or a typed name. `answer` comes in as the offered
  // name and goes out as the chosen one. Returns the key that ended the
  // question (27 after ESC, with `answer` as it was).
  virtual uint8_t ChooseFile(std::string_view prompt, std::string& answer,
                             std::string_view mask) = 0;
  virtual bool CommandDone() const = 0;

  // Shows `lines` on the control panel's lines and reads one key, which it
  // returns (27 for ESC). Without a screen of its own: one text question
  // over the first line, ended by Enter or ESC.
  virtual uint8_t ShowLinesReadKey(std::span<const std::string> lines) {
    std::string answer;
    return AskText(lines.empty() ? std::string_view() : std::string_view(lines.front()), answer);
  }

  // Edits one attribute byte, foreground in the low four bits, background in
  // the high four: mode 2 for screen colours, mode 1 for graph colours;
  // `name` is the item's. False after ESC, with `colour` as it was. The
  // screen layer shows its swatch chooser; without one the byte is asked
  // for as a number.
  virtual bool ChooseColour(uint8_t& colour, int mode, std::string_view name) {
    (void)mode;
    int value = colour;
    if (!AskInteger(0, 255, std::string(" Select ").append(name).append(" Color "), value)) {
      return false;
    }
    colour = static_cast<uint8_t>(value);
    return true;
  }

  // The descriptions of `count` consecutive message-table entries.
  std::vector<std::string> MessageEntries(int first, int count) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) out.push_back(MessageEntry(first + i));
    return out;
  }
};

}  // namespace planix
