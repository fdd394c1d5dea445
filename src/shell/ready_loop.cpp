// READY mode: the loop that shows the sheet, reads one key at a time and
// dispatches it to the menus, cell entry, the function-key services and the
// pointer movement of the display.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "shell/application.h"
#include "shell/application_state.h"
#include "graph/graph_view.h"
#include "commands/config_block.h"
#include "ui/colour_table.h"

namespace planix {

namespace {

constexpr std::string_view kReadyText = " READY!";
constexpr std::string_view kMacroRunning = " MACRO ! ";
constexpr std::string_view kComposing = "COMPOSE?";

}  // namespace

// Gives false while there is no macro engine, so callers may ask at any time without a null test
// of their own.
bool Application::MacroRunning() { return state_->macro && state_->macro->running(); }

void Application::ShowModeIndicator(std::string_view text) {
  state_->display->ShowModeIndicator(text, screen_.colours().Attr(Colour::kMenuBk));
}

void Application::RedrawScreen() { state_->display->RedrawScreen(); }

// Loads the automatic worksheet once, then handles one key per pass. The quit flag is tested only
// at the top of a pass, so the command that sets it still finishes its own clean-up.
void Application::RunReadyLoop() {
  // Insert mode on, with the BIOS insert bit.
  if (keys_.insert_mode()) keys_.ToggleInsert();
  // The mode is switched off first if it was on, so this call is an off-to-on change in both cases
  // and ends with insert mode on.
  keys_.ToggleInsert();
  AutoLoad();
  state_->memory->AfterCommand();
  RedrawScreen();
  bool refresh_indicator = true;
  WorksheetDisplay& display = *state_->display;
  display.DrawCellPointer();
  while (!quit_requested_) {
    display.DrawCellPointer();
    if (refresh_indicator) {
      // A running macro overrides the compose text, and a macro paused for input overrides the
      // plain macro text.
      std::string_view indicator = keys_.composing() ? kComposing : kReadyText;
      if (MacroRunning()) {
        indicator = state_->macro->input_paused() ? kInputIndicator : kMacroRunning;
      }
      ShowModeIndicator(indicator);
    }
    // Dispatch clears this for a pointer movement, which spares the next pass the redraw of the
    // indicator. Setting it again before each key limits the effect to that one pass.
    refresh_indicator = true;
    KeyCode key = 0;
    // A key left by an earlier command goes ahead of the keyboard. It is cleared before Dispatch
    // runs, so a new pending key set during the dispatch survives for the next pass.
    if (state_->pending_key) {
      key = *state_->pending_key;
      state_->pending_key.reset();
    } else {
      key = keys_.ReadKeyCode();
    }
    Dispatch(key, refresh_indicator);
  }
}

// Tries the menu keys first, then the service keys, then cell entry, and leaves the remaining
// codes to pointer movement. Because the configured menu key is compared first, it opens the menu
// even if it is a printable character and cannot begin an entry.
void Application::Dispatch(KeyCode key, bool& refresh_indicator) {
  WorksheetDisplay& display = *state_->display;
  if (key == '/' || key == config().MenuKey()) {
    OpenMainMenu();
    return;
  }
  switch (key) {
    case key::kEsc:
      // Esc alone has no effect in READY mode; with the other mouse button down it opens the menu.
      if (keys_.OtherButton()) OpenMainMenu();
      return;
    case key::kCalc:
      state_->memory->BeforeCommand();
      state_->pictures->MarkStale();  // the redraw below lists and draws them afresh
      Recalculate();
      state_->memory->AfterCommand();
      display.RedrawWindow();
      return;
    case key::kWindow: {
      // The other pane of a split window; otherwise the next window.
      if (display.SwitchPane()) {
        display.RedrawWindow();
        return;
      }
      WindowSet& windows = display.windows();
      if (windows.count() > 1) {
        // Windows are numbered from 1. With three of them, 1 gives 1 % 3 + 1 = 2, and 3 gives 3 %
        // 3 + 1 = 1.
        windows.MakeCurrent(windows.current_number() % windows.count() + 1);
        state_->window_services->WindowsChanged();
      }
      return;
    }
    case key::kView: {
      // The next window becomes current, cyclically.
      WindowSet& windows = display.windows();
      if (windows.count() > 1) {
        windows.MakeCurrent(windows.current_number() % windows.count() + 1);
      }
      state_->window_services->WindowsChanged();
      return;
    }
    case key::kMacro:
      state_->memory->BeforeCommand();
      state_->macro->RunMacroKey();
      display.ClearControlPanel();
      state_->memory->AfterCommand();
      return;
    case key::kGoto:
      // One key code serves two purposes: with the left button down it is handled as a mouse
      // click, otherwise as the Goto key.
      if (keys_.LeftButton()) {
        MouseClick(refresh_indicator);
      } else {
        RunGotoKey(*state_->commands, display);
      }
      return;
    case key::kHelp:
      StartHelpViewer();
      return;
    case key::kGraph:
      ViewCurrentGraph(*state_->commands);
      return;
    case key::kEnter:
      // A macro's Enter shows what the macro has done so far.
      if (MacroRunning()) display.RedrawWindow();
      return;
    // Listed here so that neither code reaches the cell entry or pointer movement below.
    case key::kNone:
    case key::kBackspace:
      return;
    default:
      break;
  }
  // A code from 32 up starts an entry and is passed on as its first key. Codes below 32 not
  // handled above are pointer keys.
  if (key == key::kEdit || key >= 32) {
    state_->memory->BeforeCommand();
    EnterCell(key);
    state_->memory->AfterCommand();
    return;
  }
  refresh_indicator = false;
  display.MovePointer(key);
}

// Tests the screen regions in turn, and the first that matches uses up the click. Moving the cell
// pointer comes last, for a click that no other region claimed.
void Application::MouseClick(bool& refresh_indicator) {
  WorksheetDisplay& display = *state_->display;
  int col = keys_.MouseCol();
  int row = keys_.MouseRow();
  // The function-key line: the key of the label under the pointer.
  if (row == config().FnLineRow()) {
    // The button must be up before a label's key is dispatched: Goto with the left button still
    // down would lead straight back into MouseClick.
    keys_.WaitButtonsReleased();
    // Each label ("F9:Calc") names its key by its number.
    for (const FunctionKeyLabel& label : display.function_key_labels()) {
      if (col < label.start || col >= label.start + static_cast<int>(label.text.size())) continue;
      // Indexed by function-key number; a 0 marks a number without a key here, such as 8.
      static constexpr KeyCode kKeys[] = {0,           key::kHelp, key::kEdit,   key::kMacro,
                                          key::kAbs,   key::kGoto, key::kWindow, key::kView,
                                          0,           key::kCalc, key::kGraph};
      const std::string& t = label.text;
      size_t f = t.find('F');
      // atoi stops at the colon, so "F9:Calc" gives 9. A label without an F gives 0 and dispatches
      // nothing.
      int number = f == std::string::npos ? 0 : std::atoi(t.c_str() + f + 1);
      if (number > 0 && number <= 10 && kKeys[number] != 0) {
        Dispatch(kKeys[number], refresh_indicator);
      }
      return;
    }
    return;
  }
  // A click in another window makes it current.
  WindowSet& windows = display.windows();
  const int hit = WinLayoutHitTest(windows, col, row);
  if (hit > 0 && hit != windows.current_number()) {
    windows.MakeCurrent(hit);
    state_->window_services->WindowsChanged();
    keys_.WaitButtonsReleased();
    return;
  }
  // The bottom-right frame corner sizes the window, the right end of its
  // letter row moves it, while the button is held.
  {
    const WindowRecord& w = windows.current();
    const bool size_corner = col == w.right && row == w.bottom;
    const bool move_corner = col == w.right && row == w.top - 1;
    if (size_corner || move_corner) {
      SizeOrMoveWindow(*state_->window_services, state_->cells->column_widths(), size_corner,
                       false);
      return;
    }
  }
  // The scroll bars: dragging moves the pointer proportionally over the used
  // area while the button is held.
  const WindowRecord& window = display.windows().current();
  const int top = window.top, bottom = window.bottom, left = window.left, right = window.right;
  const bool vertical = col == right && row >= top + 1 && row <= bottom - 2;
  const bool horizontal = row == bottom && col >= left + 15 && col <= right - 3;
  if (vertical || horizontal) {
    CellRef extent = state_->cells->used_extent();
    while (true) {
      // The pointer is moved before the button is tested, so a short click that is already over
      // still moves it once.
      int c = keys_.MouseCol(), r = keys_.MouseRow();
      if (vertical) {
        // With top 2 and bottom 20 the track runs from row 3 to row 15. For a used extent of 100,
        // row 9 gives 6 * 100 / 12 = 50, and rows 16 to 18 are held at 15, giving 100. The inner
        // max keeps the clamp bounds in order in a very low window, where the target is 0.
        int first = top + 1, last = top + (bottom - top - 3) - 2;
        int used = std::max<int>(1, extent.row);
        int t = std::clamp(r, first, std::max(first, last)) - first;
        int target = last > first ? t * used / (last - first) : 0;
        display.SetPointer(display.pane().pointer_column, target);
      } else {
        // With left 0 and right 79 the track is columns 15 to 74. For an extent of 20, column 45
        // gives 30 * 20 / 59 = 10.
        int first = left + 15, last = left + 14 + (right - left - 17) - 2;
        int used = std::max<int>(1, extent.column);
        int t = std::clamp(c, first, std::max(first, last)) - first;
        int target = last > first ? t * used / (last - first) : 0;
        display.SetPointer(target, display.pane().pointer_row);
      }
      display.DrawCellPointer();
      if (!keys_.LeftButton()) break;
      machine_.IdleWait(20);
    }
    return;
  }
  // The column-letter row of the window starts the column-width drag.
  const PaneState& pane = display.pane();
  if (row == pane.ColumnLetterRow() && col < pane.GridTextColumn() + pane.grid_width) {
    int column = display.ColumnAtScreen(col);
    // A negative result means no column lies there; the click then falls through to the pointer
    // movement below.
    if (column >= 0) {
      ColumnWidthDrag(column);
      return;
    }
  }
  // Otherwise the pointer follows the mouse while the button is held.
  display.MovePointerToScreen(col, row);
  display.DrawCellPointer();
  // A click that ends during this wait places the pointer once; only a button still held enters
  // the following loop.
  keys_.WaitWhileLeftDown(5);
  while (keys_.LeftButton()) {
    display.MovePointerToScreen(keys_.MouseCol(), keys_.MouseRow());
    display.DrawCellPointer();
    machine_.IdleWait(20);
  }
}

// Widths are applied to the sheet during the drag, so releasing the button has nothing left to
// store.
void Application::ColumnWidthDrag(int column) {
  WorksheetDisplay& display = *state_->display;
  CellStore& cells = *state_->cells;
  Mouse& mouse = machine_.mouse();
  mouse.Hide();
  std::string prompt = " Adjusting Column " + ColumnLetters(column) + ": Width [     ]: " +
                       "Release button to confirm size . . .";
  int panel = config().PanelRow();
  screen_.WriteAt(Pad(prompt, config().ScreenCols()), 0, panel);
  // Screen column just after the bracket. It depends on the length of the column letters: 28 for
  // column A, 29 for AA. The field stays blank until the width first changes.
  int field = static_cast<int>(prompt.find('[')) + 1;
  int start_col = keys_.MouseCol();
  int start_width = display.ColumnWidth(column);
  int window_width = display.WindowWidth();
  while (keys_.LeftButton()) {
    // Measured from the start of the drag, not from the last step, so overshooting a limit and
    // coming back does not shift the result. From width 9 at screen column 20, the mouse at 26
    // gives 15, and at 5 it gives -6, held at 0.
    int width = std::clamp(start_width + keys_.MouseCol() - start_col, 0, window_width);
    if (width != display.ColumnWidth(column)) {
      cells.column_widths().SetWidth(column, static_cast<uint8_t>(width));
      display.RedrawWindow();
      screen_.WriteAt(Pad(prompt, config().ScreenCols()), 0, panel);
      screen_.WriteAt(std::to_string(width) + "  ", field, panel);
    }
    machine_.IdleWait(20);
  }
  display.ClearControlPanel();
  display.RedrawWindow();
  mouse.Show();
}

void Application::EnterCell(KeyCode first_key) { state_->entry->cell_entry().EnterCell(first_key); }

void Application::Recalculate() { state_->engine->Recalculate(); }

void Application::OpenMainMenu() {
  State& s = *state_;
  s.memory->BeforeCommand();
  // The menu can be opened with a mouse button, which must be up before the menu starts reading
  // input.
  keys_.WaitButtonsReleased();
  s.menus->SetMenuTitle(" -Main-");
  s.menus->SetMenuDepth(1);
  s.menus->RunMainMenu();
  s.menus->SetMenuDepth(1);
  WorksheetDisplay& display = *s.display;
  display.ClearControlPanel();
  keys_.SetBlankingSuppressed(false);
  display.ShowMemoryGauge();
  s.memory->AfterCommand();
  // Only passes the request on; RunReadyLoop leaves at its next test.
  if (s.command_state.quit_requested) quit_requested_ = true;
}

}  // namespace planix
