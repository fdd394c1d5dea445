/*
 * Turns the display settings into the geometry used by the window layout code, and redraws after
 * windows or panes change. The redraw methods set the pointer to its own position afterwards, so
 * that a pane whose size changed scrolls it back into view.
 */
#include "ui/window_services.h"

#include "platform/machine.h"
#include "ui/colour_table.h"
#include "ui/key_input.h"
#include "ui/text_screen.h"
#include "ui/worksheet_display.h"

namespace planix {

WindowScreen WindowScreenOf(const DisplaySettings& settings) {
  return WindowScreen{settings.screen_rows, settings.screen_cols, settings.panel_lines};
}

WindowScreen WindowServices::Geometry() const { return WindowScreenOf(display.settings()); }

void WindowServices::WindowsChanged() {
  display.InvalidateWindow();
  display.RedrawScreen();
  const PaneState& pane = display.pane();
  display.SetPointer(pane.pointer_column, pane.pointer_row);
  display.DrawPointer();
}

void WindowServices::PanesChanged() {
  display.InvalidateWindow();
  display.RedrawWindow();
  const PaneState& pane = display.pane();
  display.SetPointer(pane.pointer_column, pane.pointer_row);
  display.DrawPointer();
}

void CheckWindowsFit(TextScreen& screen, WorksheetDisplay& display) {
  const DisplaySettings& settings = display.settings();
  const bool adjusted = WinLayoutCheckFit(display.windows(), WindowScreenOf(settings));
  // The redraw runs even when nothing was adjusted. It comes before the message because
  // RedrawScreen clears the panel lines and would wipe text written there earlier.
  display.InvalidateWindow();
  display.RedrawScreen();
  if (!adjusted) return;
  screen.machine().Beep();
  const int row = settings.panel_row + 1;
  screen.WriteAttr(Pad(kViewsAdjustedText, settings.screen_cols), 0, row,
                   screen.colours().Attr(Colour::kMenuFr));
  // About two seconds of timer ticks (18.2 a second).
  screen.machine().WaitTicks(36);
  display.ClearPanelLine(row);
  display.DrawPointer();
}

}  // namespace planix
