/*
 * Holds key words in the order they arrive and builds the words for Alt combinations from a
 * letter's place in the keyboard rows.
 */
#include "platform/keyboard.h"

#include <cctype>

namespace planix {

void Keyboard::Push(uint16_t word) {
  // The bit flips when the key is queued, so the flags can change before the program pops that
  // Ins.
  if (word == static_cast<uint16_t>(scan::kIns << 8)) shift_flags_ ^= shift::kInsert;
  queue_.push_back(word);
}

uint16_t Keyboard::Pop() {
  if (queue_.empty()) return 0;
  uint16_t word = queue_.front();
  queue_.pop_front();
  return word;
}

uint16_t AltKeyWord(char letter_or_digit) {
  // Scan codes of the letter rows (Q..P 16-25, A..L 30-38, Z..M 44-50) and of
  // Alt+1..Alt+0 (120-129).
  static constexpr char kRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter_or_digit)));
  if (c >= '1' && c <= '9') return static_cast<uint16_t>((120 + (c - '1')) << 8);
  if (c == '0') return static_cast<uint16_t>(129 << 8);
  for (int i = 0; i < static_cast<int>(sizeof(kRows)) - 1; ++i) {
    // The index plus 16 is the scan code, and the NULs pad the gaps between rows: A is at index
    // 14, giving 30 and 0x1E00.
    if (kRows[i] == c && c != 0) return static_cast<uint16_t>((16 + i) << 8);
  }
  return 0;
}

}  // namespace planix
