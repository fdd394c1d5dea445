/*
 * Asks the questions of the prompt line and of the framed box, and turns the answers into text or
 * numbers. The calls are layered: AskInteger asks through AskNumber, AskNumber through AskText,
 * and both AskText and AskTextInBox end in EditAnswer. EditAnswer lets MacroAnswer read the keys
 * when a running macro may answer, and otherwise runs the edit line. It records in command_done_
 * whether the question ended without ESC; after ESC the caller's text or number is as it was.
 */
#include "ui/prompt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formula/formula_engine.h"
#include "store/error_state.h"
#include "store/number_text.h"
#include "ui/cell_entry.h"
#include "ui/colour_table.h"
#include "ui/edit_line.h"
#include "ui/key_input.h"
#include "ui/point_mode.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

// Puts a colour word back on every way out, a SessionEnd included.
class ScopedColourWord {
 public:
  ScopedColourWord(ColourTable& colours, Colour colour, uint16_t word)
      : colours_(colours), index_(static_cast<int>(colour)), saved_(colours.Word(index_)) {
    colours_.SetWord(index_, word);
  }
  ~ScopedColourWord() { colours_.SetWord(index_, saved_); }
  ScopedColourWord(const ScopedColourWord&) = delete;
  ScopedColourWord& operator=(const ScopedColourWord&) = delete;

 private:
  // saved_ is initialised by reading through colours_ and index_, so these members must stay
  // declared in this order.
  ColourTable& colours_;
  int index_;
  uint16_t saved_;
};

class ScopedRect {
 public:
  ScopedRect(TextScreen& screen, int left, int top, int width, int height) : screen_(screen) {
    screen_.SaveRect(left, top, width, height);
  }
  ~ScopedRect() { screen_.RestoreRect(); }
  ScopedRect(const ScopedRect&) = delete;
  ScopedRect& operator=(const ScopedRect&) = delete;

 private:
  TextScreen& screen_;
};

}  // namespace

std::string AddExtension(std::string_view name, std::string_view extension) {
  std::string out(name);
  if (!out.empty() && out.find('.') == std::string::npos) {
    out.push_back('.');
    out += extension;
  }
  return out;
}

Prompts::Prompts(KeyInput& keys, TextScreen& screen, WorksheetDisplay& display, EditLine& edit_line,
                 RangePointer& pointer, FormulaEngine& engine)
    : keys_(keys),
      screen_(screen),
      display_(display),
      edit_line_(edit_line),
      pointer_(pointer),
      engine_(engine) {}

// The row setting may lie outside the screen: with 25 rows, 30 becomes 24. The inner max is there
// because std::clamp needs its bounds in order.
int Prompts::PromptLine() const {
  return std::clamp(settings_.prompt_row, 0, std::max(display_.settings().screen_rows - 1, 0));
}

bool Prompts::CanDrawPanel() const {
  const DisplaySettings& s = display_.settings();
  return s.screen_updating && s.panel_updating;
}

bool Prompts::MacroRunning() const {
  const KeyInputHooks& hooks = keys_.hooks();
  return hooks.macro_running && hooks.macro_running();
}

// Reads the keys without drawing anything. The text starts empty, so Enter alone gives an empty
// answer, not the offered one. Characters past max_length are dropped, but reading goes on to
// Enter or ESC so that the rest of the macro's answer does not spill into the next question. After
// ESC `answer` is untouched.
KeyCode Prompts::MacroAnswer(std::string& answer, int max_length) {
  std::string typed;
  while (true) {
    const KeyCode key = keys_.ReadKeyCode();
    if (key == key::kEnter) break;
    if (key == key::kEsc) return key::kEsc;
    if (key >= 32 && static_cast<int>(typed.size()) < max_length) {
      typed.push_back(static_cast<char>(key));
    }
  }
  answer = std::move(typed);
  return key::kEnter;
}

KeyCode Prompts::EditAnswer(std::string_view prompt, int column, int row, std::string& answer,
                            const TextPromptOptions& options) {
  ScopedMaxEntryLength length(edit_line_, options.max_length);
  // Copied before the cut to max_length below, so ESC gives back the whole offered answer even
  // when it was too long to edit.
  const std::string before = answer;
  if (options.macro_answer && MacroRunning()) {
    const KeyCode end = MacroAnswer(answer, edit_line_.max_length());
    command_done_ = end != key::kEsc;
    if (!command_done_) answer = before;
    return end;
  }
  if (static_cast<int>(answer.size()) > edit_line_.max_length()) {
    answer.resize(static_cast<size_t>(edit_line_.max_length()));
  }
  const int cols = display_.settings().screen_cols;
  // The edit line keeps at least a few columns for the answer.
  const int room = std::max(cols - 1 - column - 8, 0);
  // On 80 columns with the prompt at column 0, room is 71: a longer prompt is cut there, and the
  // answer still has columns 71 to 78.
  const std::string shown(prompt.substr(0, std::min(prompt.size(), static_cast<size_t>(room))));
  const int edit_column = column + static_cast<int>(shown.size());
  if (CanDrawPanel()) {
    screen_.WriteAttr(Pad(shown + answer, std::max(cols - 1 - column, 1)), column, row,
                      screen_.colours().Attr(Colour::kValue));
    screen_.GotoXY(edit_column + 1, row + 1);
    screen_.ShowCursor();
  }
  edit_line_.set_edit_mode(true);
  edit_line_.set_cursor(0);
  // The first key decides the fate of the offered answer and is then passed on to Run. With "12"
  // offered, typing 5 clears the text and Run receives the 5 as its first key.
  const KeyCode first = options.first_key != key::kNone ? options.first_key : keys_.ReadKeyCode();
  if (!KeepsOfferedAnswer(first, keys_.LeftButton())) answer.clear();
  const std::string indicator = display_.mode_indicator();
  const KeyCode end = edit_line_.Run(answer, edit_column, row, first);
  edit_line_.set_edit_mode(false);
  if (display_.mode_indicator() != indicator) display_.ShowModeIndicator(indicator);
  // A click that accepted the answer must not reach the next question.
  if (keys_.LeftButton()) keys_.WaitButtonsReleased();
  command_done_ = end != key::kEsc;
  if (!command_done_) answer = before;
  return end;
}

KeyCode Prompts::AskText(std::string_view prompt, std::string& answer,
                         const TextPromptOptions& options) {
  return EditAnswer(prompt, 0, PromptLine(), answer, options);
}

KeyCode Prompts::AskTextInBox(std::string_view prompt, std::string& answer,
                              const TextPromptOptions& options) {
  const int cols = display_.settings().screen_cols;
  const int top =
      std::clamp(settings_.menu_row, 0, std::max(display_.settings().screen_rows - 3, 0));
  ColourTable& colours = screen_.colours();
  ScopedRect rect(screen_, 0, top, cols, 3);
  if (CanDrawPanel()) {
    const uint8_t saved = screen_.text_attr();
    screen_.SetColour(Colour::kMenuBk);
    screen_.DrawBox(0, top, cols - 1, top + 2);
    screen_.SetTextAttr(saved);
    const std::string title = " " + std::string(prompt) + " ";
    screen_.WriteAttr(title.substr(0, static_cast<size_t>(std::max(cols - 4, 0))), 2, top,
                      colours.Attr(Colour::kMenuFr));
  }
  // EditAnswer writes the answer in kValue, so that colour borrows the menu background's word
  // while the box is up. Being declared after `rect`, it is put back before the saved rows are
  // restored.
  ScopedColourWord value(colours, Colour::kValue, colours.Word(static_cast<int>(Colour::kMenuBk)));
  return EditAnswer("", 1, top + 1, answer, options);
}

bool Prompts::AskNumber(std::string_view prompt, double& value, KeyCode first_key) {
  const char decimal = engine_.settings().chars.decimal_char();
  std::string answer = ReadBackText(value, decimal);
  std::erase(answer, ' ');
  TextPromptOptions options;
  options.first_key = first_key;
  if (AskText(prompt, answer, options) == key::kEsc) return false;
  ErrorState& errors = engine_.store().errors();
  // Noted before evaluating, so that the error of a bad answer can be cleared without wiping one
  // that was already pending.
  const bool clean = !errors.error() && !errors.out_of_memory() && errors.message().empty();
  const EvalValue result = engine_.EvaluateText(answer);
  if (!result.error && !result.is_string() && std::isfinite(result.number)) {
    value = result.number;
  } else if (clean) {
    // An answer that is no number changes nothing, and leaves no message
    // for the next store to report.
    errors.Clear();
  }
  command_done_ = true;
  return true;
}

bool Prompts::AskInteger(int low, int high, std::string_view prompt, int& value) {
  if (low > high) std::swap(low, high);
  const std::string full =
      std::string(prompt) + "[" + std::to_string(low) + ".." + std::to_string(high) + "] ? ";
  // An answer that gives no number leaves the old value here, which is then clamped too: with
  // 1..240, a value of 300 comes back as 240, and an answer of 2.5 as 3.
  double number = value;
  if (!AskNumber(full, number, key::kNone)) return false;
  // Clamped before rounding, so a huge answer never reaches an integer
  // conversion.
  number = std::clamp(number, static_cast<double>(low), static_cast<double>(high));
  value = static_cast<int>(std::round(number));
  return true;
}

}  // namespace planix
