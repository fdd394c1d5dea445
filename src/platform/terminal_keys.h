// Turns the bytes a terminal sends into BIOS key words and mouse states.
//
// Understood: plain bytes (UTF-8 mapped to code page 437; 0x7F is Backspace),
// ESC + letter or digit as Alt (a lone ESC is ESC once the caller reports a
// timeout), the CSI and SS3 sequences of xterm, VT220, rxvt and the Linux
// console for the function keys, arrows and editing keys with their
// modifiers, and SGR (1006) and X10 mouse reports. Anything else is dropped.
//
// ESC [ and ESC O begin sequences, so Alt+[ does not exist here and
// Alt+Shift+O is known only when the delay passes after ESC O.
//
// Host keys for the lock keys, which a terminal cannot report: F12 toggles
// Scroll Lock, Shift+F12 Num Lock, Ctrl+F12 Caps Lock.
//
// The decoder keeps no clock: the caller calls Timeout() when no byte came
// for the escape delay, which makes it testable without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planix {

struct TerminalInput {
  enum class Kind : uint8_t {
    kKey,         // key_word: scan code << 8 | ASCII
    kMouse,       // col, row: 0-based text cell; buttons: Mouse::kLeft | kRight | kMiddle held now
    kLockToggle,  // lock_bit: the shift-flags bit to flip
  };
  Kind kind = Kind::kKey;
  uint16_t key_word = 0;
  int col = 0;
  int row = 0;
  uint8_t buttons = 0;
  uint8_t lock_bit = 0;

  static TerminalInput Key(uint16_t word) { return {Kind::kKey, word, 0, 0, 0, 0}; }
  static TerminalInput MouseAt(int col, int row, uint8_t buttons) {
    return {Kind::kMouse, 0, col, row, buttons, 0};
  }
  static TerminalInput Lock(uint8_t bit) { return {Kind::kLockToggle, 0, 0, 0, 0, bit}; }
  bool operator==(const TerminalInput&) const = default;
};

class TerminalKeyDecoder {
 public:
  // Mouse positions are clamped to 0..cols-1 and 0..rows-1.
  void SetScreenSize(int cols, int rows);

  void Feed(uint8_t byte, std::vector<TerminalInput>& out);
  void Feed(std::string_view bytes, std::vector<TerminalInput>& out) {
    for (char c : bytes) Feed(static_cast<uint8_t>(c), out);
  }
  // No byte arrived within the escape delay: a pending ESC is the Esc key, a
  // partial sequence is dropped.
  void Timeout(std::vector<TerminalInput>& out);
  // Bytes are held that a timeout would resolve.
  bool Pending() const { return state_ != State::kGround || utf8_need_ > 0; }

 private:
  enum class State : uint8_t { kGround, kEscape, kCsi, kCsiBracket, kSs3, kX10Mouse };

  void Ground(uint8_t byte, std::vector<TerminalInput>& out);
  void FinishCsi(uint8_t final_byte, std::vector<TerminalInput>& out);
  void FinishSs3(uint8_t final_byte, std::vector<TerminalInput>& out);
  void MouseReport(int code, int x, int y, bool release, std::vector<TerminalInput>& out);
  void Reset();

  State state_ = State::kGround;
  std::string params_;  // CSI parameter and intermediate bytes
  uint8_t x10_[3] = {};
  int x10_count_ = 0;
  char32_t utf8_cp_ = 0;
  int utf8_need_ = 0;
  char32_t utf8_min_ = 0;
  uint8_t buttons_ = 0;
  int cols_ = 80;
  int rows_ = 25;
};

}  // namespace planix
