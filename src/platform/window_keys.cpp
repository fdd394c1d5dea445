/*
 * Maps an SDL key press to terminal bytes or to a lock flag, trying the cases in a fixed order:
 * keypad, named keys, function keys, Alt, then Ctrl. The first match wins, and a key that matches
 * none returns an empty WindowKey, which leaves its character to the text event.
 */
#include "platform/window_keys.h"

#include <SDL2/SDL_keyboard.h>

#include "platform/keyboard.h"

namespace planix {
namespace {

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4.
int XtermModifier(uint16_t mods) {
  // Shift+Ctrl gives 1 + 1 + 4 = 6; no modifier gives 1, which CsiKey leaves out of the sequence.
  return 1 + ((mods & KMOD_SHIFT) ? 1 : 0) + ((mods & KMOD_ALT) ? 2 : 0) +
         ((mods & KMOD_CTRL) ? 4 : 0);
}

// CSI with the modifier parameter when there is one: "ESC [ 1 ; 5 A", or
// "ESC [ 15 ; 2 ~" for the tilde form.
std::string CsiKey(int number, char final_byte, uint16_t mods) {
  const int m = XtermModifier(mods);
  std::string s = "\x1b[";
  // The number is used in the tilde form only; arrows, Home and End are told apart by their final
  // letter.
  if (final_byte == '~') {
    s += std::to_string(number);
    if (m > 1) s += ";" + std::to_string(m);
  } else if (m > 1) {
    s += "1;" + std::to_string(m);
  }
  s.push_back(final_byte);
  return s;
}

// The editing keys of the keypad when Num Lock is off (with it on they type
// digits as text).
int32_t KeypadEditKey(int32_t keycode) {
  switch (keycode) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return keycode;
  }
}

}  // namespace

WindowKey TranslateWindowKey(int32_t keycode, uint16_t mods) {
  WindowKey key;
  // With Num Lock on, the keypad digits keep their own codes, match nothing below and arrive as
  // text.
  if ((mods & KMOD_NUM) == 0) keycode = KeypadEditKey(keycode);
  switch (keycode) {
    case SDLK_CAPSLOCK: key.lock_bit = shift::kCapsLock; return key;
    case SDLK_NUMLOCKCLEAR: key.lock_bit = shift::kNumLock; return key;
    case SDLK_SCROLLLOCK: key.lock_bit = shift::kScrollLock; return key;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key.bytes = "\r"; key.eats_text = true; return key;
    case SDLK_ESCAPE: key.bytes = "\x1b"; return key;
    case SDLK_BACKSPACE: key.bytes = "\x7f"; return key;
    case SDLK_TAB: key.bytes = (mods & KMOD_SHIFT) ? "\x1b[Z" : "\t"; key.eats_text = true; return key;
    case SDLK_UP: key.bytes = CsiKey(1, 'A', mods); return key;
    case SDLK_DOWN: key.bytes = CsiKey(1, 'B', mods); return key;
    case SDLK_RIGHT: key.bytes = CsiKey(1, 'C', mods); return key;
    case SDLK_LEFT: key.bytes = CsiKey(1, 'D', mods); return key;
    case SDLK_HOME: key.bytes = CsiKey(1, 'H', mods); return key;
    case SDLK_END: key.bytes = CsiKey(1, 'F', mods); return key;
    case SDLK_INSERT: key.bytes = CsiKey(2, '~', mods); return key;
    case SDLK_DELETE: key.bytes = CsiKey(3, '~', mods); return key;
    case SDLK_PAGEUP: key.bytes = CsiKey(5, '~', mods); return key;
    case SDLK_PAGEDOWN: key.bytes = CsiKey(6, '~', mods); return key;
    default: break;
  }
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
    // The numbers skip 16 and 22, so they need a table: F6 is 17, and Shift+F6 sends "ESC [ 17 ; 2
    // ~".
    static constexpr int kTilde[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    key.bytes = CsiKey(kTilde[keycode - SDLK_F1], '~', mods);
    return key;
  }
  const bool letter = keycode >= SDLK_a && keycode <= SDLK_z;
  const bool digit = keycode >= SDLK_0 && keycode <= SDLK_9;
  // Tested before Ctrl, so Ctrl+Alt+letter is sent as Alt. The keycode ignores Shift, so
  // Alt+Shift+A also sends ESC and a lower-case "a".
  if ((mods & KMOD_ALT) && (letter || digit)) {
    key.bytes = {'\x1b', static_cast<char>(keycode)};
    key.eats_text = true;
    return key;
  }
  if (mods & KMOD_CTRL) {
    char control = 0;
    // Letters map to 1..26: Ctrl+C is 'c' - 'a' + 1 = 3.
    if (letter) control = static_cast<char>(keycode - SDLK_a + 1);
    if (keycode == SDLK_BACKSLASH) control = 0x1C;
    if (keycode == SDLK_RIGHTBRACKET) control = 0x1D;
    if (keycode == SDLK_6) control = 0x1E;
    if (keycode == SDLK_MINUS) control = 0x1F;
    // Zero means the key has no control code, as with Ctrl+5; its text is then not suppressed.
    if (control != 0) {
      key.bytes = {control};
      key.eats_text = true;
    }
  }
  return key;
}

}  // namespace planix
