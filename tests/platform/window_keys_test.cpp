/*
 * Checks that SDL key codes with modifiers reach the machine as the same key words the terminal
 * front end gives. TranslateWindowKey answers with terminal bytes, a lock bit and a flag that says
 * whether the text belonging to the key must be dropped. The tests pass the bytes through
 * TerminalKeyDecoder, so both front ends are held to one set of key words.
 */
#include "platform/window_keys.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/terminal_keys.h"

namespace planix {
namespace {

// What the machine receives for a window key, through the same decoder the
// terminal uses; 0 when the key comes as text instead.
uint16_t WordFor(int32_t keycode, uint16_t mods) {
  WindowKey key = TranslateWindowKey(keycode, mods);
  std::vector<TerminalInput> out;
  TerminalKeyDecoder decoder;
  decoder.Feed(key.bytes, out);
  // A lone ESC stays pending in the decoder, so the Escape key needs the timeout to give its word.
  if (decoder.Pending()) decoder.Timeout(out);
  if (out.empty()) return 0;
  // EXPECT is needed here because ASSERT returns without a value, which a function returning
  // uint16_t does not allow.
  EXPECT_EQ(out.size(), 1u) << keycode;
  EXPECT_EQ(out[0].kind, TerminalInput::Kind::kKey) << keycode;
  return out[0].key_word;
}

TEST(WindowKeys, GiveTheTerminalsKeyWords) {
  struct Case {
    int32_t keycode;
    uint16_t mods;
    uint16_t word;
  };
  // Alt+F12 is the one F12 combination listed here, as 140 << 8 or 0x8C00; plain, Shift and Ctrl
  // F12 flip locks and are checked in the next test.
  const Case cases[] = {
      {SDLK_ESCAPE, 0, 0x011B},
      {SDLK_RETURN, 0, 0x1C0D},
      {SDLK_KP_ENTER, 0, 0x1C0D},
      {SDLK_BACKSPACE, 0, 0x0E08},
      {SDLK_TAB, 0, 0x0F09},
      {SDLK_TAB, KMOD_LSHIFT, 0x0F00},
      {SDLK_UP, 0, scan::kUp << 8},
      {SDLK_LEFT, KMOD_LCTRL, scan::kCtrlLeft << 8},
      {SDLK_END, KMOD_RCTRL, scan::kCtrlEnd << 8},
      {SDLK_PAGEUP, KMOD_LCTRL, scan::kCtrlPgUp << 8},
      {SDLK_INSERT, 0, scan::kIns << 8},
      {SDLK_DELETE, 0, scan::kDel << 8},
      {SDLK_F1, 0, scan::kF1 << 8},
      {SDLK_F10, 0, scan::kF10 << 8},
      {SDLK_F1, KMOD_LSHIFT, 84 << 8},
      {SDLK_F3, KMOD_LCTRL, 96 << 8},
      {SDLK_F10, KMOD_LALT, 113 << 8},
      {SDLK_F11, 0, scan::kF11 << 8},
      {SDLK_F12, KMOD_LALT, 140 << 8},
      {SDLK_x, KMOD_LALT, AltKeyWord('X')},
      {SDLK_7, KMOD_RALT, AltKeyWord('7')},
      {SDLK_c, KMOD_LCTRL, 0x2E03},
      {SDLK_z, KMOD_LCTRL, 0x2C1A},
      {SDLK_BACKSLASH, KMOD_LCTRL, 0x2B1C},
      // The keypad edits without Num Lock and types digits (as text) with it.
      {SDLK_KP_8, 0, scan::kUp << 8},
      {SDLK_KP_0, 0, scan::kIns << 8},
      {SDLK_KP_8, KMOD_NUM, 0},
      {SDLK_a, 0, 0},
      {SDLK_a, KMOD_LSHIFT, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordFor(c.keycode, c.mods), c.word) << "keycode " << c.keycode << " mods " << c.mods;
  }
}

TEST(WindowKeys, LockKeysFlipTheirFlags) {
  struct Case {
    int32_t keycode;
    uint16_t mods;
    uint8_t bit;
  };
  // Real lock keys are reported in lock_bit, while the F12 substitutes below come as bytes that
  // the decoder turns into a lock event.
  const Case real[] = {{SDLK_CAPSLOCK, 0, shift::kCapsLock},
                       {SDLK_NUMLOCKCLEAR, KMOD_NUM, shift::kNumLock},
                       {SDLK_SCROLLLOCK, 0, shift::kScrollLock}};
  for (const Case& c : real) EXPECT_EQ(TranslateWindowKey(c.keycode, c.mods).lock_bit, c.bit);
  // The host keys of the terminal front end work here too.
  const Case host[] = {{SDLK_F12, 0, shift::kScrollLock},
                       {SDLK_F12, KMOD_LSHIFT, shift::kNumLock},
                       {SDLK_F12, KMOD_LCTRL, shift::kCapsLock}};
  for (const Case& c : host) {
    std::vector<TerminalInput> out;
    TerminalKeyDecoder decoder;
    decoder.Feed(TranslateWindowKey(c.keycode, c.mods).bytes, out);
    // ASSERT stops the test here, so that out[0] is not read from an empty vector.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], TerminalInput::Lock(c.bit));
  }
}

// A key the program takes whole must not type its text a second time.
TEST(WindowKeys, CombinationsEatTheirText) {
  EXPECT_TRUE(TranslateWindowKey(SDLK_x, KMOD_LALT).eats_text);
  EXPECT_TRUE(TranslateWindowKey(SDLK_c, KMOD_LCTRL).eats_text);
  EXPECT_TRUE(TranslateWindowKey(SDLK_RETURN, 0).eats_text);
  // A plain letter reaches the program as text alone, so eating the text would lose the key.
  EXPECT_FALSE(TranslateWindowKey(SDLK_a, 0).eats_text);
  EXPECT_FALSE(TranslateWindowKey(SDLK_UP, 0).eats_text);
}

}  // namespace
}  // namespace planix
