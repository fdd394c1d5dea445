// The dialogue services every command uses: questions typed on the prompt
// line, ranges pointed with the cell pointer or typed, the message box, the
// error box, a box of labelled fields and the interactive column width. All
// typing goes through the edit line; all pointing through the RangePointer
// of cell entry's POINT mode.
//
// AskText(prompt, answer): prompt and answer on the prompt line, the edit
//   line in edit mode with the cursor after the prompt. The first key (read
//   unless one is given) keeps the answer when it is a movement key, Enter
//   or a mouse click, and erases it otherwise, so typing replaces it; End
//   first keeps it with the cursor after it. ESC gives back the answer as it
//   was and the key 27.
// AskTextInBox: the same in a frame across the screen over rows MenuRow to
//   MenuRow + 2 (saved and restored), " " + prompt + " " in its top line.
// AskNumber: the value's read-back text is the answer, which is evaluated as
//   a formula; a text that gives no number leaves the value alone.
// AskInteger(low, high): prompt + "[low..high] ? "; the answer is clamped to
//   low..high first, then rounded (halves away from zero).
// AskRange(title): title + " range is : ", pointing anchored at the pointer.
// AskRangeWithDefault(prompt, range, column): prompt + ": " from `column`,
//   anchored on `range` when it is valid, else free at the pointer.
// PointRange(prompt, anchored): the pointing loop with the prompt as given.
//   Every range comes back with its corners ordered; the pointer is back
//   where it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands/dialogue.h"
#include "store/cell_ref.h"
#include "ui/key_codes.h"

namespace planix {

class EditLine;
class FormulaEngine;
class KeyInput;
class RangePointer;
class TextScreen;
class WorksheetDisplay;

inline constexpr std::string_view kRangePromptSuffix = " range is : ";
inline constexpr std::string_view kPressEscText = "Press [ESC] to Continue";
inline constexpr std::string_view kErrorIndicator = " *ERROR* ";
inline constexpr std::string_view kColumnWidthPrompt = "Enter Width of Column : ";

struct PromptSettings {
  // PromptRow: the control-panel row questions are asked on (the macro
  // DEFAULT "A" option moves it).
  int prompt_row = 1;
  // MenuRow: the top row of AskTextInBox's frame.
  int menu_row = 1;
  // The interactive column width shows the width as a number too.
  bool show_width_number = true;
};

struct PromptHooks {
  // The error box stops a running macro (the macro engine attaches here).
  std::function<void()> stop_macro;
  // After the error box: the whole screen. Empty: the display's redraw.
  std::function<void()> redraw_screen;
};

// MessageBoxGeometry of a new box: the text width, its left column and the
// frame rows, on a screen `screen_cols` wide. The frame runs from column
// left - 1 to left + width, from row 5 to row 5 + lines + 1; the box is
// centred and never starts left of column 0 or passes the right edge.
struct MessageBoxGeometry {
  int left = 0;
  int width = 0;
  int top = 5;
  int bottom = 0;
};
MessageBoxGeometry MessageBoxPlace(int text_length, int lines, int screen_cols);

// AddExtension: "." + extension after a name that is not empty and holds no
// ".".
std::string AddExtension(std::string_view name, std::string_view extension);

class Prompts {
 public:
  Prompts(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display, EditLine& edit_line,
          RangePointer& pointer, FormulaEngine& engine);
  Prompts(const Prompts&) = delete;
  Prompts& operator=(const Prompts&) = delete;

  PromptSettings& settings() { return settings_; }
  PromptHooks& hooks() { return hooks_; }

  KeyCode AskText(std::string_view prompt, std::string& answer,
                  const TextPromptOptions& options = {});
  KeyCode AskTextInBox(std::string_view prompt, std::string& answer,
                       const TextPromptOptions& options = {});
  bool AskNumber(std::string_view prompt, double& value, KeyCode first_key = key::kNone);
  bool AskInteger(int low, int high, std::string_view prompt, int& value);

  bool AskRange(std::string_view title, RangeRef& range);
  bool AskRangeWithDefault(std::string_view prompt, RangeRef& range, int column);
  bool PointRange(std::string_view prompt, bool anchored, RangeRef& range);
  // RangeText of the last pointing.
  const std::string& range_text() const { return range_text_; }

  // The error box: the error beep, a running macro stopped, the message and
  // "Press [ESC] to Continue" in a message box, " *ERROR* " blinking in the
  // indicator box until ESC or a right click (other keys and clicks are
  // ignored); then the whole screen is redrawn and the control panel
  // cleared.
  void ShowError(std::string_view message);
  // How many error boxes were shown (the "an error was shown" mark).
  int errors_shown() const { return errors_shown_; }

  // ShowMessageBox(line, text): bit 4 of `line` opens a new box of
  // (line & 15) text lines with `text` centred on its first; otherwise the
  // text goes on line `line` (0-based) of the open box, centred when it
  // starts with "^".
  void ShowMessageBox(int line, std::string_view text);

  // EditFieldsBox: the fields in a framed box centred on the screen from
  // row 3, each "name: value" (a name holding "." takes two rows). Up and
  // Down move; a field's hotkey (its name's first letter) selects it, and
  // chooses a field without a value slot at once; Enter chooses the current
  // field; the edit keys (printable keys, F2, Backspace, Del) edit its value
  // in place, cut to `width`. Returns the field chosen (1-based), 0 after
  // ESC; `choice` is the field current at the start. With `form` the box
  // is a record form (commands/dialogue.h): its layout, top line and
  // indicator, and the ending key given back in it.
  int EditFieldsBox(std::string_view title, std::span<BoxField> fields, int width, int choice,
                    FieldBoxForm* form = nullptr);

  // The interactive column width (see commands/dialogue.h).
  bool AdjustColumnWidth(int column, int start_width, int max_width,
                         const std::function<void(int width)>& apply);

  // CommandDone: the last dialogue did not end with ESC.
  bool command_done() const { return command_done_; }

 private:
  int PromptLine() const;
  bool CanDrawPanel() const;
  bool MacroRunning() const;
  KeyCode MacroAnswer(std::string& answer, int max_length);
  KeyCode EditAnswer(std::string_view prompt, int column, int row, std::string& answer,
                     const TextPromptOptions& options);
  bool Point(std::string prompt, int column, bool anchored, std::optional<RangeRef> start,
             RangeRef& range);
  void DrawWidthBar(int column, int width, int max_width);
  int HeadingColumn(int column, int& width) const;

  KeyInput& keys_;
  TextScreen& screen_;
  WorksheetDisplay& display_;
  EditLine& edit_line_;
  RangePointer& pointer_;
  FormulaEngine& engine_;
  PromptSettings settings_;
  PromptHooks hooks_;
  bool command_done_ = true;
  std::string range_text_;
  int errors_shown_ = 0;
  // The open message box.
  MessageBoxGeometry box_;
  bool box_open_ = false;
};

}  // namespace planix
