// The error box of Prompts.
#include "store/error_state.h"
#include "ui/key_input.h"
#include "ui/prompt.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

namespace {

// Stops the busy indicator on every way out, a SessionEnd included.
class ScopedBusyIndicator {
 public:
  ScopedBusyIndicator(TextScreen& screen, std::string_view text, int col, int row)
      : screen_(screen) {
    screen_.StartBusyIndicator(text, col, row);
  }
  ~ScopedBusyIndicator() { screen_.StopBusyIndicator(); }
  ScopedBusyIndicator(const ScopedBusyIndicator&) = delete;
  ScopedBusyIndicator& operator=(const ScopedBusyIndicator&) = delete;

 private:
  TextScreen& screen_;
};

}  // namespace

void Prompts::ShowError(std::string_view message) {
  keys_.ErrorBeep();
  if (hooks_.stop_macro) hooks_.stop_macro();
  DisplaySettings& settings = display_.settings();
  // The user must see the box even when a macro had switched screen
  // updates off.
  const bool updating = settings.screen_updating;
  settings.screen_updating = true;
  ShowMessageBox(0x12, message.substr(0, ErrorState::kMaxMessage));
  ShowMessageBox(1, "^" + std::string(kPressEscText));
  {
    // The box stands over the mode indicator's frame on the status line.
    ScopedBusyIndicator indicator(screen_, kErrorIndicator, settings.indicator_col - 1,
                                  settings.indicator_row);
    while (true) {
      const KeyCode key = keys_.ReadKeyCode();
      if (key == key::kEsc) break;
      // A held left button reads as key 6 until it is let go.
      if (key == key::kGoto) keys_.WaitButtonsReleased();
    }
    // The right click that closed the box must not reach the next reader.
    keys_.WaitButtonsReleased();
  }
  ++errors_shown_;
  box_open_ = false;
  if (hooks_.redraw_screen) {
    hooks_.redraw_screen();
  } else {
    display_.RedrawScreen();
  }
  display_.ClearControlPanel();
  settings.screen_updating = updating;
}

}  // namespace planix
