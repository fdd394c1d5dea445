// The BIOS keyboard: a queue of key words (scan code << 8 | ASCII) and the
// shift-flags byte of the BIOS data area (0040:0017).
#pragma once

#include <cstdint>
#include <deque>

namespace planix {

namespace shift {
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;
}  // namespace shift

// Scan codes of the keys the program names.
namespace scan {
inline constexpr uint8_t kEsc = 1, kBackspace = 14, kTab = 15, kEnter = 28;
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63;
inline constexpr uint8_t kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr uint8_t kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kF11 = 133, kF12 = 134;
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPgDn = 118, kCtrlPgUp = 132;
}  // namespace scan

class Keyboard {
 public:
  // Queues one key word. An Ins key (scan 82, ASCII 0) flips the insert bit
  // of the shift flags, as the BIOS does when the key is struck.
  void Push(uint16_t word);
  void PushExtended(uint8_t scan_code) { Push(static_cast<uint16_t>(scan_code << 8)); }
  void PushChar(uint8_t ascii, uint8_t scan_code = 0) {
    Push(static_cast<uint16_t>(scan_code << 8 | ascii));
  }
  bool HasKey() const { return !queue_.empty(); }
  uint16_t Pop();  // 0 when empty
  uint16_t Peek() const { return queue_.empty() ? 0 : queue_.front(); }
  void Clear() { queue_.clear(); }

  uint8_t ShiftFlags() const { return shift_flags_; }
  void SetShiftFlags(uint8_t flags) { shift_flags_ = flags; }
  void ToggleShiftBit(uint8_t bit) { shift_flags_ ^= bit; }

 private:
  std::deque<uint16_t> queue_;
  uint8_t shift_flags_ = 0;
};

// Key word of an Alt+letter (A..Z) or Alt+digit ('0'..'9') as the BIOS gives it.
uint16_t AltKeyWord(char letter_or_digit);

}  // namespace planix
