// The headless key script: text in which each character is typed as itself
// (UTF-8 mapped back to code page 437), "{Name}" or "{Name N}" is a named key,
// and "{{" types "{". See the harness description in the README.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

struct ScriptItem {
  enum class Kind {
    kKey,        // word: BIOS key word
    kLockToggle, // word: shift bit to flip (Scroll, Num, Caps Lock)
    kPress,      // left button down at col,row
    kRightPress, // right button down at col,row
    kRelease,    // all buttons up
    kMove,       // pointer to col,row, buttons unchanged
    kWait,       // count ticks
    kInterrupt,  // the next poll for a waiting key sees ESC
    kSnap,       // append the screen to the --screen file
  };
  Kind kind = Kind::kKey;
  uint16_t word = 0;
  int col = 0;
  int row = 0;
  int count = 0;
};

struct KeyScript {
  std::vector<ScriptItem> items;
  std::string error;  // empty when the text parsed
};

KeyScript ParseKeyScript(std::string_view text);

}  // namespace planix
