// The screen side of the window commands: what they draw on and read keys
// from, and the display settings that live for the run (the display choice,
// the colour menu's last word, the user mode's BX value). The commands'
// context carries a pointer to it (CommandContext::window_services); only
// the routines of this folder use it.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/window_layout.h"

namespace planix {

class KeyInput;
class TextScreen;
class WorksheetDisplay;
struct DisplaySettings;

// The screen geometry the window layout works on.
WindowScreen WindowScreenOf(const DisplaySettings& settings);

inline constexpr std::string_view kViewsAdjustedText =
    " Views outside valid display range....Adjusting View";

class WindowServices {
 public:
  WindowServices(TextScreen& text_screen, WorksheetDisplay& worksheet_display, KeyInput& key_input)
      : screen(text_screen), display(worksheet_display), keys(key_input) {}

  TextScreen& screen;
  WorksheetDisplay& display;
  KeyInput& keys;

  // GraphicsAdapter and EgaPresent, as start-up found them.
  int graphics_adapter = 8;
  bool ega_present = true;
  // DisplayChoice 1..4 and ColourItemChoice 1..15.
  int display_choice = 1;
  int colour_item_choice = 1;
  uint16_t user_video_bx = 0;

  WindowScreen Geometry() const;
  // After the window set changed: everything redrawn, the pointer of the
  // current pane kept in view.
  void WindowsChanged();
  // The current window redrawn (the panes changed, the frame did not).
  void PanesChanged();
};

// Windows read from a file checked against the screen: any that does not fit
// is reset to the full frame, with a beep and kViewsAdjustedText on the
// prompt line for two seconds. Then the screen is redrawn.
void CheckWindowsFit(TextScreen& screen, WorksheetDisplay& display);

}  // namespace planix

namespace planix {

class ColumnWidths;

// The interactive size (size_mode) or move of the current window: an
// outline follows the cursor keys (or, by mouse, the pointer while the left
// button is held); Enter and ESC both keep its last position, which is then
// applied and the screen redrawn.
void SizeOrMoveWindow(WindowServices& services, const ColumnWidths& widths, bool size_mode,
                      bool by_keyboard);

}  // namespace planix
