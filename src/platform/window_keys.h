// Turns a key pressed in the window into what a terminal would have sent for
// it, so TerminalKeyDecoder makes the same BIOS key words in both front ends
// (Ctrl and Alt combinations, Shift+Tab, the function keys with their
// modifiers, F12 and its Shift and Ctrl forms as the lock-key host keys).
//
// Printable keys without Ctrl or Alt give nothing here: they arrive as the
// window system's text, already shifted and laid out, and are fed to the
// decoder as UTF-8. The real lock keys of the keyboard toggle the machine's
// lock flags directly.
#pragma once

#include <cstdint>
#include <string>

namespace planix {

struct WindowKey {
  std::string bytes;     // for TerminalKeyDecoder; a lone ESC is resolved by Timeout()
  uint8_t lock_bit = 0;  // a shift-flags bit to flip instead (Caps, Num, Scroll Lock)
  bool eats_text = false;  // the text the window system may send for this key is not typed
};

// `keycode` and `mods` are SDL's SDL_Keycode and SDL_Keymod values.
WindowKey TranslateWindowKey(int32_t keycode, uint16_t mods);

}  // namespace planix
