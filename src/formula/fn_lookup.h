// Key matching of the table lookups (@VTABLE, @HTABLE, @VTERP, @HTERP):
// the keys are the cells of a range's first column (scanned downward) or
// first row (scanned rightward), given here by index.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace planix {

struct LookupKey {
  enum class Kind { kNone, kNumber, kText };
  // kNone: no cell, a blank, or a formula whose value is ERR.
  Kind kind = Kind::kNone;
  double number = 0;
  std::string text;  // a label without its prefix, a string formula's text
};

// A text x matches the first key whose text equals it exactly (case
// matters). A numeric x: the scan stops at the first numeric key greater
// than x, skipping keys that are not numbers; the match is the largest key
// not greater than x among those seen (the first of equal ones). Nothing
// matches a text that equals no key, or a number below every key seen; the
// lookup is then ERR rather than an answer from some row.
// read(i) -> LookupKey for i in 0..count-1.
template <class ReadKey>
std::optional<int> MatchText(std::string_view x, int count, ReadKey&& read) {
  for (int i = 0; i < count; ++i) {
    LookupKey k = read(i);
    if (k.kind == LookupKey::Kind::kText && k.text == x) return i;
  }
  return std::nullopt;
}

template <class ReadKey>
std::optional<int> MatchNumber(double x, int count, ReadKey&& read) {
  std::optional<int> best;
  double best_key = 0;
  for (int i = 0; i < count; ++i) {
    LookupKey k = read(i);
    if (k.kind != LookupKey::Kind::kNumber) continue;
    if (k.number > x) break;
    if (!best || k.number > best_key) best = i, best_key = k.number;
  }
  return best;
}

// The line through (x1, y1) and (x2, y2) at x: y1 + (x - x1)(y2 - y1)/(x2 - x1),
// an error (NaN) when x1 equals x2.
inline double Interpolate(double x, double x1, double y1, double x2, double y2) {
  if (x2 == x1) return std::numeric_limits<double>::quiet_NaN();
  return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

}  // namespace planix
