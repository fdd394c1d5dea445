/*
 * Turns number text into a double in two steps: the text is checked and copied into a canonical
 * form with "." and "E", which std::from_chars then converts. FormulaConstant is the separate step
 * that tidies such a value for use in a formula.
 */
#include "formula/number_syntax.h"

#include <charconv>
#include <cmath>
#include <string>

#include "store/real_number.h"

namespace planix {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// With ',' as decimal character, "1,5e3" becomes "1.5E3" and gives 1500.
std::optional<double> ParseNumberSyntax(std::string_view text, char decimal_char) {
  std::string canonical;
  canonical.reserve(text.size());
  size_t i = 0;
  int mantissa_digits = 0;
  while (i < text.size() && IsDigit(text[i])) canonical.push_back(text[i++]), ++mantissa_digits;
  if (i < text.size() && text[i] == decimal_char) {
    canonical.push_back('.');
    ++i;
    while (i < text.size() && IsDigit(text[i])) canonical.push_back(text[i++]), ++mantissa_digits;
  }
  // "5." and ".5" pass, a lone decimal character does not.
  if (mantissa_digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    canonical.push_back('E');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) canonical.push_back(text[i++]);
    int exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) canonical.push_back(text[i++]), ++exponent_digits;
    // An "E" must have digits after it, so "1E" and "1E+" are refused.
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
  if (end != canonical.data() + canonical.size()) return std::nullopt;
  // Out of range: huge exponents overflow (an error below), tiny ones are 0.
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves value unchanged when out of range, so the result is chosen here: 1E-400
    // gives 0, 1E400 gives HUGE_VAL.
    size_t e = canonical.find('E');
    bool tiny = e != std::string::npos && e + 1 < canonical.size() && canonical[e + 1] == '-';
    return tiny ? 0.0 : HUGE_VAL;
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<double> FormulaConstant(double value) {
  TidyResult t = TidyNumber(value);
  if (t.error) return std::nullopt;
  return t.value;
}

}  // namespace planix
