/*
 * Cuts, repeats, searches, recases and trims byte strings, and reads a number from text. The
 * functions share no state: each works on a view and returns a new string or a number. Positions
 * are 1-based outside and converted to 0-based indexes inside.
 */
#include "formula/fn_text.h"

#include <algorithm>

#include "formula/number_syntax.h"

namespace planix {
namespace {

char TextUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char SetBit5(char c) {
  // The cast to unsigned keeps codes from 0x80 up from being sign-extended before the OR.
  return static_cast<char>(static_cast<unsigned char>(c) | 0x20);
}

}  // namespace

std::string MidOf(std::string_view s, int start, int count) {
  if (count < 1) return {};
  size_t from = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  if (from >= s.size()) return {};
  return std::string(s.substr(from, static_cast<size_t>(count)));
}

std::string LeftOf(std::string_view s, int n) {
  if (n < 1) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string RightOf(std::string_view s, int n) {
  if (n < 1) return {};
  size_t k = std::min(s.size(), static_cast<size_t>(n));
  return std::string(s.substr(s.size() - k));
}

std::string RepeatOf(std::string_view s, int n, size_t limit) {
  std::string out;
  if (s.empty() || n < 1) return out;
  for (int i = 0; i < n && out.size() < limit; ++i) {
    // Each copy is cut to the room left: "ab" with limit 5 gives "ababa".
    out.append(s.substr(0, limit - out.size()));
  }
  return out;
}

int FindOf(std::string_view sub, std::string_view s, int start) {
  int from = std::max(start, 1);
  // A start one past the end is still searched, so an empty sub in "abc" from 4 gives 4.
  if (static_cast<size_t>(from) > s.size() + 1) return 0;
  size_t p = s.find(sub, static_cast<size_t>(from) - 1);
  if (p == std::string_view::npos) return 0;
  return static_cast<int>(p) + 1;
}

std::string UpperOf(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = TextUpper(c);
  return out;
}

std::string LowerOf(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = SetBit5(c);
  return out;
}

std::string ProperOf(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    // Looks at s, not out, because SetBit5 turns a 0 byte into a blank, which would then start a
    // word.
    bool word_start = i == 0 || s[i - 1] == ' ';
    out[i] = word_start ? TextUpper(out[i]) : SetBit5(out[i]);
  }
  return out;
}

std::string TrimOf(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  // Runs are single blanks by now, so one removal per side is enough. A lone blank goes here,
  // hence the second empty check.
  if (!out.empty() && out.front() == ' ') out.erase(0, 1);
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

double ValOf(std::string_view s, char decimal_char) {
  std::string t;
  for (char c : s) {
    // Inner blanks go too, so "- 1 2" is read as -12.
    if (c != ' ') t.push_back(c);
  }
  std::string_view v = t;
  bool negative = false;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  std::optional<double> n = ParseNumberSyntax(v, decimal_char);
  if (!n) return 0;
  return negative ? -*n : *n;
}

}  // namespace planix
