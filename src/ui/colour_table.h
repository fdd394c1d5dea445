// The named screen colours. Each word's low byte is a text attribute
// (foreground bits 0-3, background bits 4-6, bit 7 bright background).
#pragma once

#include "commands/colour_words.h"

#include <array>
#include <cstdint>

namespace planix {

enum class Colour : uint8_t {
  kValue,
  kLabel,
  kMenuBk,
  kMenuFr,
  kCursor,
  kPointer,
  kBorder,
  kBottom,
  kFnLine,
  kNeg,
  kUnPro,
  kBackGnd,
  kScroll,
  kInActive,
  kStep,      // step indicator and audit highlight
  kSixteenth, // no reader, carried
  kHotkey,    // low four bits: hotkey letter foreground in menus
};

class ColourTable {
 public:
  uint8_t Attr(Colour c) const { return static_cast<uint8_t>(live_[static_cast<int>(c)] & 0xFF); }
  uint16_t Word(int index) const { return live_[index]; }
  void SetWord(int index, uint16_t word) { live_[index] = word; }
  const ColourWords& Live() const { return live_; }

  // Colour defaults into the live table; adapters 1 and 4 keep blinking on,
  // so bit 7 is cleared in every word for them.
  void LoadColourDefaults(int adapter);
  void LoadMonoColours() { live_ = kMonoDefaults; }
  // After the configuration is read: "RESET" then returns to these.
  void KeepColoursAsDefaults() { defaults_ = live_; }

 private:
  ColourWords live_ = kColourDefaults;
  ColourWords defaults_ = kColourDefaults;
};

}  // namespace planix
