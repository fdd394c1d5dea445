/*
 * Turns the texts and numbers of the print settings into what a job needs: control bytes, laid-out
 * header and footer lines, and a page count. The functions keep no state and can be called in any
 * order. Setup strings are decoded through a strict three-character number reader. Page lines are
 * first filled in, then split at the bars, then built from helpers that cut or pad each part to a
 * fixed width.
 */
#include "print/print_text.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace planix {

namespace {

constexpr char kEsc = 27;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The three characters read as a decimal integer the way a number prompt
// would: leading blanks, an optional sign, digits, nothing after.
bool ThreeCharacterNumber(std::string_view three, int& value) {
  size_t i = 0;
  while (i < three.size() && three[i] == ' ') ++i;
  bool negative = false;
  if (i < three.size() && (three[i] == '+' || three[i] == '-')) {
    negative = three[i] == '-';
    ++i;
  }
  // Blanks alone or a lone sign are not a number. The caller's value is written only on success.
  if (i == three.size()) return false;
  int v = 0;
  for (; i < three.size(); ++i) {
    if (!IsDigit(three[i])) return false;
    v = v * 10 + (three[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// A negative width counts as 0 here and in the three helpers below, which rely on the cut text
// never being longer than the width when they subtract.
std::string Fit(std::string_view text, int width) {
  return std::string(text.substr(0, static_cast<size_t>(std::max(width, 0))));
}

std::string LeftIn(std::string_view text, int width) {
  std::string out = Fit(text, width);
  out.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return out;
}

std::string RightIn(std::string_view text, int width) {
  std::string cut = Fit(text, width);
  return std::string(static_cast<size_t>(std::max(width, 0)) - cut.size(), ' ') + cut;
}

std::string CentreIn(std::string_view text, int width) {
  std::string cut = Fit(text, width);
  const size_t room = static_cast<size_t>(std::max(width, 0)) - cut.size();
  // With 3 characters in a width of 10, 7 blanks remain: 3 go left and 4 right.
  const size_t left = room / 2;
  return std::string(left, ' ') + cut + std::string(room - left, ' ');
}

}  // namespace

std::string DecodeSetupString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // A backslash with fewer than three characters after it is no escape and is copied as it
    // stands.
    if (text[i] == '\\' && i + 4 <= text.size()) {
      int value = 0;
      if (ThreeCharacterNumber(text.substr(i + 1, 3), value)) {
        // The second modulo brings negative numbers into 0 to 255: -10 becomes 246, while 300
        // becomes 44.
        out.push_back(static_cast<char>(static_cast<uint8_t>(((value % 256) + 256) % 256)));
      }
      // All four characters are skipped even when they formed no number, so a bad escape leaves no
      // trace in the output.
      i += 4;
      continue;
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

std::string PitchCode(int printer_class, int pitch) {
  if (pitch < 1 || pitch > 3) return {};
  const size_t p = static_cast<size_t>(pitch - 1);
  if (printer_class == printer_class::kOkidata) {
    const char codes[3] = {30, 28, 29};
    return std::string(1, codes[p]);
  }
  if (printer_class == printer_class::kHp) {
    const std::string_view codes[3] = {"&k12H", "&k10H", "&k7.2H"};
    return std::string(1, kEsc) + std::string(codes[p]);
  }
  // Every class not handled above gets these codes, an unknown one included.
  const std::string codes[3] = {std::string{kEsc, 'P'}, std::string{kEsc, 'M'}, std::string(1, 15)};
  return codes[p];
}

std::string LayOutPageLine(std::string_view text, int width, std::string_view date, int page) {
  std::string filled;
  const std::string page_text = std::to_string(page);
  for (char c : text) {
    const std::string_view with = c == '@' ? date : std::string_view(page_text);
    // A replacement that would pass 240 characters is not made, and the sign itself is kept
    // instead.
    if ((c == '@' || c == '#') && filled.size() + with.size() <= kPrintTextMax) {
      filled += with;
    } else {
      filled.push_back(c);
    }
  }
  if (filled.size() > kPrintTextMax) filled.resize(kPrintTextMax);
  width = std::max(width, 0);
  // The segments are views into the filled text, which must not change from here on. A bar that
  // came in with the date splits the line too.
  std::vector<std::string_view> segments;
  std::string_view rest = filled;
  for (;;) {
    const size_t bar = rest.find('|');
    // After three segments the rest is taken whole as the fourth, so the list never grows beyond
    // four.
    if (bar == std::string_view::npos || segments.size() == 3) {
      segments.push_back(rest);
      break;
    }
    segments.push_back(rest.substr(0, bar));
    rest.remove_prefix(bar + 1);
  }
  if (segments.size() >= 4) return filled;
  if (segments.size() == 1) return CentreIn(filled, width);
  if (segments.size() == 2) {
    const int left = width / 2;
    return LeftIn(segments[0], left) + RightIn(segments[1], width - left);
  }
  // For width 80 and outer segments of 5 and 8 characters, the side shrinks from 26 to 8 and the
  // centre gets 64.
  int side = width / 3;
  const int longer = static_cast<int>(std::max(segments[0].size(), segments[2].size()));
  if (longer < side) side = longer;
  if (side < 2) side = 2;
  return LeftIn(segments[0], side) + CentreIn(segments[1], width - 2 * side) +
         RightIn(segments[2], side);
}

int PageEstimate(const PrintSettings& settings) {
  if (!settings.range.IsSet()) return 0;
  const RangeRef range = settings.range.Normalized();
  const int k = std::abs(settings.top() + settings.bottom() + 3 + 2);
  const int length = settings.page_length();
  // Also keeps the division below from meeting a zero or negative body length.
  if (k >= length) return 0;
  // With the default margins, k is 9 and 57 lines remain of 66. A range of 57 rows gives 56 / 57 +
  // 1 = 1 page, and one of 58 rows gives 2.
  return (range.last_row - range.first_row) / (length - k) + 1;
}

}  // namespace planix
