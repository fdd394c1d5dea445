/*
 * Builds the texts of the two bottom lines as plain strings; nothing is written to a screen here
 * and no state is kept between calls. The status line comes as a base text from StatusLineText,
 * and the other pieces (gauge, lock keys, End, mode box) are separate strings for its fixed
 * columns. The function-key line takes two steps: LayoutFunctionKeys splits the words and gives
 * each a start column, then FunctionKeyLineText paints that list into a blank line.
 */
#include "ui/status_line.h"

#include <algorithm>

#include "platform/keyboard.h"

namespace planix {

namespace {

constexpr size_t kMaxLabel = 14;
constexpr char kBoxSide = static_cast<char>(0xB3);

// Decimal digits right-aligned in at least `width` characters.
std::string NumberField(uint64_t value, int width) {
  std::string digits;
  // The loop runs at least once, so 0 gives "0" and not an empty field.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value != 0);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

}  // namespace

std::string StatusLineText(bool manual_recalc, bool recalc_fixed, bool unlocked, int width) {
  std::string line = "     Free:     (    )  ";
  std::string mode = manual_recalc || recalc_fixed ? "Man  " : "Auto ";
  // Index 3 is the first blank after "Man", which recalc_fixed has already chosen, so the text
  // becomes "ManR ".
  if (recalc_fixed) mode[3] = 'R';
  if (unlocked) mode = "UNLK ";
  line += mode;
  line.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return line;
}

std::string MemoryGaugeText(uint64_t free_bytes, uint64_t total_bytes, bool memory_short) {
  if (memory_short) free_bytes = 0;
  // A total of 0 would divide by zero below. Half the divisor is added before dividing: 2 free of
  // 3 gives (400 + 3) / 6 = 67.
  if (total_bytes == 0) total_bytes = 1;
  // Rounded to the nearest whole percent and kilobyte.
  uint64_t percent = (free_bytes * 200 + total_bytes) / (total_bytes * 2);
  uint64_t kilobytes = (free_bytes + 512) / 1024;
  percent = std::min<uint64_t>(percent, 999);
  kilobytes = std::min<uint64_t>(kilobytes, 9999);
  return NumberField(percent, 3) + "% [" + NumberField(kilobytes, 3) + "k] ";
}

std::string LockKeysText(uint8_t shift_flags, bool insert_mode) {
  std::string text;
  text += insert_mode ? " .  " : "Ovr ";
  text += (shift_flags & shift::kNumLock) ? "Num " : " .  ";
  text += (shift_flags & shift::kCapsLock) ? "Cap " : " .  ";
  text += (shift_flags & shift::kScrollLock) ? "Scr " : " .  ";
  return text;
}

std::string_view EndIndicatorText(bool end_mode) {
  return end_mode ? "End" : " . ";
}

std::string ModeIndicatorBox(std::string_view text) {
  std::string box(1, kBoxSide);
  std::string padded(text.substr(0, 8));
  padded.resize(8, ' ');
  box += padded;
  box.push_back(kBoxSide);
  return box;
}

std::vector<FunctionKeyLabel> LayoutFunctionKeys(std::string_view line, int width) {
  std::vector<FunctionKeyLabel> labels;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    // The cut part of a long word is dropped, since the scan goes on from the word's end. Trailing
    // blanks leave j equal to i and add no label.
    if (j > i) labels.push_back({0, std::string(line.substr(i, std::min(j - i, kMaxLabel)))});
    i = j;
  }
  if (labels.size() < 2) {
    // One label (or none) keeps the line as written.
    if (labels.size() == 1) labels[0].start = static_cast<int>(line.find_first_not_of(' '));
    return labels;
  }
  int total = 0;
  for (const FunctionKeyLabel& label : labels) total += static_cast<int>(label.text.size());
  const int free_space = std::max(width - total, 0);
  const int n = static_cast<int>(labels.size());
  int used = 0;
  for (int k = 0; k < n; ++k) {
    // Label k has 2k + 1 half shares of space before it. Two labels of 5 characters on 80 columns
    // leave 70 free: the starts are 70 * 1 / 4 = 17 and 5 + 70 * 3 / 4 = 57.
    labels[static_cast<size_t>(k)].start = used + free_space * (2 * k + 1) / (2 * n);
    used += static_cast<int>(labels[static_cast<size_t>(k)].text.size());
  }
  return labels;
}

std::string FunctionKeyLineText(const std::vector<FunctionKeyLabel>& labels, int width) {
  std::string line(static_cast<size_t>(std::max(width, 0)), ' ');
  for (const FunctionKeyLabel& label : labels) {
    for (size_t i = 0; i < label.text.size(); ++i) {
      const size_t at = static_cast<size_t>(label.start) + i;
      if (at < line.size()) line[at] = label.text[i];
    }
  }
  return line;
}

}  // namespace planix
