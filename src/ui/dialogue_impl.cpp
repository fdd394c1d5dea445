/*
 * Passes the commands' questions on to the prompts and the menu runner, and gives commands a sheet
 * window through which they move the pointer, limit it and change formats and widths on the
 * display. The fields last_was_choice_ and choice_done_ record how a question ended, and
 * CommandDone uses them to decide whose outcome counts. The binding code at the end ties menu
 * numbers to command routines and turns what a routine returns into a menu result.
 */
#include "ui/dialogue_impl.h"

#include <algorithm>
#include <vector>

#include "commands/command_bindings.h"
#include "commands/goto_command.h"
#include "store/cell_ref.h"
#include "store/cell_store.h"
#include "store/column_widths.h"
#include "ui/colour_table.h"
#include "ui/key_input.h"
#include "ui/menu_runner.h"
#include "ui/prompt.h"
#include "ui/text_screen.h"
#include "ui/window_services.h"
#include "ui/worksheet_display.h"
#include "ui/worksheet_display_layout.h"

namespace planix {

// keys_ and display_ are not given here, so the methods that read a key test them first.
DialogueImpl::DialogueImpl(Prompts& prompts, MenuRunner& menus)
    : prompts_(prompts), menus_(menus) {}

uint8_t DialogueImpl::AskText(std::string_view prompt, std::string& answer,
                              const TextPromptOptions& options) {
  // Clearing the flag makes CommandDone ask the prompts how this question ended, not an earlier
  // choice.
  last_was_choice_ = false;
  return prompts_.AskText(prompt, answer, options);
}

uint8_t DialogueImpl::ChooseFile(std::string_view prompt, std::string& answer,
                                 std::string_view mask) {
  last_was_choice_ = false;
  // Without a browser the file name is asked for as plain text, and the outcome is then the
  // prompts' own.
  if (!browser_) return prompts_.AskText(prompt, answer, {});
  const uint8_t end = browser_->Browse(prompt, answer, mask);
  // CommandDone reads the browser's outcome as it reads a choice's.
  choice_done_ = end != key::kEsc;
  last_was_choice_ = true;
  return end;
}

uint8_t DialogueImpl::AskTextInBox(std::string_view prompt, std::string& answer,
                                   const TextPromptOptions& options) {
  last_was_choice_ = false;
  return prompts_.AskTextInBox(prompt, answer, options);
}

bool DialogueImpl::AskNumber(std::string_view prompt, double& value) {
  last_was_choice_ = false;
  return prompts_.AskNumber(prompt, value);
}

bool DialogueImpl::AskInteger(int low, int high, std::string_view prompt, int& value) {
  last_was_choice_ = false;
  return prompts_.AskInteger(low, high, prompt, value);
}

bool DialogueImpl::AskRange(std::string_view title, RangeRef& range) {
  last_was_choice_ = false;
  return prompts_.AskRange(title, range);
}

bool DialogueImpl::AskRangeWithDefault(std::string_view prompt, RangeRef& range, int column) {
  last_was_choice_ = false;
  return prompts_.AskRangeWithDefault(prompt, range, column);
}

bool DialogueImpl::PointRange(std::string_view prompt, bool anchored, RangeRef& range) {
  last_was_choice_ = false;
  return prompts_.PointRange(prompt, anchored, range);
}

const std::string& DialogueImpl::RangeText() const {
  return prompts_.range_text();
}

int DialogueImpl::ChooseOption(std::string_view option_text,
                               std::span<const std::string> descriptions, int choice) {
  // The views point into the caller's strings, which must stay unchanged while the menu runs.
  std::vector<std::string_view> views(descriptions.begin(), descriptions.end());
  const int chosen = menus_.ChooseOption(option_text, views, choice);
  // The box gives count + 1 after ESC; a count is not known here, so the
  // answer is checked against the words the text holds.
  const OptionBox box = ParseOptionText(option_text, views);
  last_was_choice_ = true;
  // With sixteen words in the text, an answer of 17 means ESC and counts as not done.
  choice_done_ = chosen >= 1 && chosen <= box.Count();
  return chosen;
}

std::string DialogueImpl::MessageEntry(int index) {
  return message_entry_ ? message_entry_(index) : std::string();
}

int DialogueImpl::PickFromList(std::span<const std::string> items, int stride,
                               std::string_view title) {
  const int chosen = menus_.PickFromList(items, stride, static_cast<int>(items.size()), title);
  last_was_choice_ = true;
  // An answer below 1 means that nothing was picked.
  choice_done_ = chosen >= 1;
  return chosen;
}

void DialogueImpl::ShowError(std::string_view message) {
  prompts_.ShowError(message);
}

void DialogueImpl::ShowMessageBox(int line, std::string_view text) {
  prompts_.ShowMessageBox(line, text);
}

int DialogueImpl::EditFieldsBox(std::string_view title, std::span<BoxField> fields, int width,
                                int choice, FieldBoxForm* form) {
  last_was_choice_ = false;
  return prompts_.EditFieldsBox(title, fields, width, choice, form);
}

// Leaves the outcome flags alone, so reading a key does not change what CommandDone reports about
// the last question. With no keyboard or display attached it answers ESC, which the caller sees as
// a cancel.
uint8_t DialogueImpl::ReadModeKey(std::string_view indicator) {
  if (keys_ == nullptr || display_ == nullptr) return dialogue_key::kEsc;
  display_->DrawPointer();
  // The indicator is written only when it differs, so a loop that calls this for each key does not
  // keep redrawing it.
  if (display_->mode_indicator() != indicator) display_->ShowModeIndicator(indicator);
  return keys_->ReadKeyCode();
}

void DialogueImpl::EnterCellAtPointer(uint8_t first_key) {
  last_was_choice_ = false;
  if (cell_entry_) cell_entry_(first_key);
}

bool DialogueImpl::AdjustColumnWidth(int column, int start_width, int max_width,
                                     const std::function<void(int width)>& apply) {
  last_was_choice_ = false;
  return prompts_.AdjustColumnWidth(column, start_width, max_width, apply);
}

uint8_t DialogueImpl::ShowLinesReadKey(std::span<const std::string> lines) {
  if (keys_ == nullptr || display_ == nullptr) return Dialogue::ShowLinesReadKey(lines);
  last_was_choice_ = true;
  const DisplaySettings& s = display_->settings();
  TextScreen& screen = *screen_;
  // The panel's lines and, for a third, the first window row (redrawn after).
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) <= s.panel_lines; ++i) {
    // Padding to the full screen width wipes what stood on the row before.
    screen.WriteAttr(Pad(lines[i], s.screen_cols), 0, s.panel_row + static_cast<int>(i),
                     screen.colours().Attr(Colour::kValue));
  }
  const uint8_t key = keys_->ReadKeyCode();
  choice_done_ = key != key::kEsc;
  // Brings back whatever the lines covered, the borrowed window row included.
  display_->RedrawScreen();
  return key;
}

bool DialogueImpl::CommandDone() const {
  return last_was_choice_ ? choice_done_ : prompts_.command_done();
}

// --- DisplaySheetWindow ---------------------------------------------------------

bool DialogueImpl::ChooseColour(uint8_t& colour, int mode, std::string_view name) {
  // With no chooser attached, the base class's answer stands.
  if (!colour_chooser_) return Dialogue::ChooseColour(colour, mode, name);
  return colour_chooser_(colour, mode, name);
}

DisplaySheetWindow::DisplaySheetWindow(TextScreen& screen, WorksheetDisplay& display,
                                       CellStore& store)
    : screen_(screen), display_(display), store_(store) {}

CellRef DisplaySheetWindow::CurrentCell() const {
  return display_.CurrentCell();
}

void DisplaySheetWindow::GoTo(CellRef cell) {
  if (!cell.IsValid()) return;
  display_.SetPointer(cell.column, cell.row);
  display_.DrawPointer();
}

void DisplaySheetWindow::SetPointerBounds(RangeRef bounds) {
  // A reference to the display's own bounds, so assigning to it takes effect on the pointer's next
  // move.
  PointerBounds& limits = display_.pointer_bounds();
  if (!bounds.IsSet() || !bounds.IsValid()) {
    // An unset or invalid range lifts the limits by going back to the default bounds.
    limits = PointerBounds{};
    return;
  }
  // The corners may come in any order; SetPanePointer needs first to be no greater than last.
  const RangeRef r = bounds.Normalized();
  limits = PointerBounds{r.first_column, r.first_row, r.last_column, r.last_row};
}

uint8_t DisplaySheetWindow::GlobalFormat() const {
  return static_cast<uint8_t>(display_.pane().default_format & 0xFF);
}

void DisplaySheetWindow::SetGlobalFormat(uint8_t format) {
  WindowRecord& window = display_.windows().current();
  // Every pane of the current window gets the format, so they agree whichever one is active; other
  // windows keep theirs.
  for (PaneState& pane : window.panes) pane.default_format = format;
}

int DisplaySheetWindow::GlobalWidth() const {
  return display_.pane().default_width;
}

void DisplaySheetWindow::SetGlobalWidth(int width) {
  WindowRecord& window = display_.windows().current();
  for (PaneState& pane : window.panes) pane.default_width = static_cast<int16_t>(width);
  // The width is kept both in the panes and in the store's column widths. Both must be set before
  // the columns are fitted again below.
  store_.column_widths().SetGlobalWidth(width);
  ColumnWidthsChanged();
}

int DisplaySheetWindow::WindowWidth() const {
  return display_.WindowWidth();
}

int DisplaySheetWindow::PageLength() const {
  return display_.settings().page_length;
}

void DisplaySheetWindow::ColumnWidthsChanged() {
  // Setting the pointer again re-fits the columns; a pointer column that
  // now runs past the window's right edge scrolls the window right until it
  // fits (or is the first scrolling column).
  const CellRef cell = display_.CurrentCell();
  display_.SetPointer(cell.column, cell.row);
  PaneState& pane = display_.pane();
  ColumnLayout layout;
  layout.Refresh(store_.column_widths(), pane.default_width);
  const int room = ScrollingWidth(pane, layout);
  // A pointer inside the title columns is always in place, so scrolling could not help it.
  if (cell.column >= pane.ScrollingColumnStart()) {
    // Column + 1 takes the pointer's own column into the span. With room for 30 and columns 10
    // wide, first column 0 and pointer 3 span 40, so the first column moves to 1, where the span
    // is 30 and fits.
    while (pane.first_visible_column < cell.column &&
           layout.Span(pane.first_visible_column, cell.column + 1) > room) {
      ++pane.first_visible_column;
    }
  }
  display_.RedrawWindow();
}

void DisplaySheetWindow::RedrawWindow() {
  display_.RedrawWindow();
}

void DisplaySheetWindow::RedrawScreen() {
  display_.RedrawScreen();
}

void DisplaySheetWindow::ShowProgress(CellRef cell) {
  const DisplaySettings& settings = display_.settings();
  // Progress is shown only while the screen is being updated and the border is on; an invalid cell
  // is skipped.
  if (!settings.screen_updating || !settings.border_on || !cell.IsValid()) return;
  // The fixed width of nine lets a short address wipe a longer one written before it. EndProgress
  // redraws the status line over it.
  screen_.WriteAttr(Pad(CellAddressText(cell, false, false, settings.page_length), 9), 0,
                    settings.indicator_row, screen_.colours().Attr(Colour::kBottom));
}

void DisplaySheetWindow::EndProgress() {
  display_.DrawStatusLine();
}

void DisplaySheetWindow::PicturesChanged() {
  if (pictures_changed_) pictures_changed_();
}

void DisplaySheetWindow::ResetWindows() {
  display_.ResetLayout();
  // The new layout brings its own default width, which is copied to the store so that the two
  // agree.
  store_.column_widths().SetGlobalWidth(display_.pane().default_width);
}

void DisplaySheetWindow::WindowsReloaded() {
  // The windows are the file's (or, after a failed retrieve, the user's):
  // laying them out afresh would throw them away; only those that do not
  // fit this screen are reset.
  CheckWindowsFit(screen_, display_);
}

void DisplaySheetWindow::ClearControlPanel() { display_.ClearControlPanel(); }

void DisplaySheetWindow::TakeScreen() { screen_.TakeForView(); }

void DisplaySheetWindow::GiveBackScreen() {
  screen_.ReleaseFromView();
  // If the screen is still owned after this release, a view is still showing and the sheet must
  // not be drawn over it.
  if (!screen_.owned_by_view()) display_.RedrawScreen();
}

// --- Binding ----------------------------------------------------------------------

void BindCommands(MenuRunner& menus, CommandContext& context,
                  std::span<const CommandBinding> bindings) {
  // The bound lambdas outlive this call and hold these two pointers, so the menu runner and the
  // context must live as long as the bindings are used. The routine is copied, so the list of
  // bindings need not.
  MenuRunner* runner = &menus;
  CommandContext* shared = &context;
  for (const CommandBinding& binding : bindings) {
    const CommandRoutine routine = binding.routine;
    menus.Bind(binding.number, [runner, shared, routine]() {
      switch (routine(*shared)) {
        case MenuAfter::kStay:
          runner->SetMenuResult(0);
          break;
        case MenuAfter::kParent:
          runner->SetMenuResult(-1);
          break;
        // Leaves the menu result as it was, where the other two answers set it to 0 or -1.
        case MenuAfter::kClose:
          break;
      }
    });
  }
}

void RunGotoKey(CommandContext& context, WorksheetDisplay& display) {
  // Run directly and not through a menu binding, so the control panel is cleared here afterwards.
  GotoCommand(context);
  display.ClearControlPanel();
}

}  // namespace planix
