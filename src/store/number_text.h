// The one number-to-text converter of the program. Display formats, the edit
// line, formula text, files and prints all write numbers through it.
//
// Two families of text. What is shown (the display formats and the General
// text of cells and prints) keeps at most 11 significant digits, which hides
// the noise of the sheet's 40-bit significands. What is read back (the edit
// text, a formula's constants, numbers turned into text by formulas) is the
// read-back text below, which names the stored number exactly.
//
// For the shown texts a number is first rounded to at most 11 significant digits from the exact
// binary value of the double, halves going away from zero; the result is an
// exact decimal (DecimalNumber). Every text is then cut from that decimal,
// again rounding halves away from zero at the digits the text keeps. No step
// goes through printf or floating-point scaling of the value, so 2.5 in
// Fixed 0 is 3 and 2.675 with two decimals is 2.68.
//
// Non-finite values cannot reach the sheet; they are written "ERR".
#pragma once

#include <cstdint>
#include <string>

namespace planix {

// |value| == digits * 10^(exponent - 10) exactly, with digits holding exactly
// 11 decimal digits; zero has digits == 0 and exponent 0.
struct DecimalNumber {
  static constexpr int kSignificantDigits = 11;
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;  // power of ten of the leading digit

  bool IsZero() const { return digits == 0; }
  bool operator==(const DecimalNumber&) const = default;
};

// Rounds a finite value to 11 significant digits, halves away from zero.
// Zero (either sign) and non-finite values give the zero decimal.
DecimalNumber ToDecimal(double value);

// Largest number of decimals the fixed and scientific writers produce; more
// are clamped, as are negative counts to 0.
inline constexpr int kMaxDecimals = 100;

// General text, as cells and prints show a number without a format (11
// significant digits at most): "0" for zero; for 1E-6 <= |value| <= 1E6
// up to 13 decimals, otherwise scientific with up to 9 mantissa decimals and
// an exponent of at least two digits; trailing zeros of the mantissa and a
// trailing decimal character are dropped. 0.5 -> "0.5", 1234567 ->
// "1.234567E+06", 1E20 -> "1E+20".
std::string GeneralText(double value, char decimal_char = '.');

// The read-back text: the shortest decimal text that reads back (as a
// number is read from a typed entry or a formula, then tidied) to the tidied
// value, so that editing a value or a formula and entering it again keeps
// every number. Its digits are the value rounded to that many significant
// digits, halves away from zero: 12 or 13 for most values with a full
// significand, 14 for a few (a 40-bit significand needs 14 decimal digits
// wherever 13 decimal digits lie farther apart than its steps, as in 1000 to
// 1024). The layout is General's: fixed when 1E-6 <= |value| <= 1E6 and at
// most 13 decimals are needed, otherwise scientific with as many mantissa
// decimals as needed. 0.1 -> "0.1", 123456.789012 -> "123456.789012",
// 123456789.12 -> "1.2345678912E+08". A value beyond the sheet's range gets
// its General text.
std::string ReadBackText(double value, char decimal_char = '.');
void AppendReadBack(std::string& out, double value, char decimal_char);

// The value with exactly `decimals` decimals: "-3.14". A value that rounds to
// zero is written without a sign.
std::string FixedText(double value, int decimals, char decimal_char = '.');

// As FixedText, with `thousands_char` between groups of three integer digits
// when there are more than three: "1,234,567.00".
std::string GroupedText(double value, int decimals, char decimal_char, char thousands_char);

// Scientific notation with `decimals` mantissa decimals and a signed exponent
// of at least two digits: "1.23E+03", "-5E-07" (no decimal character when
// decimals is 0).
std::string ScientificText(double value, int decimals, char decimal_char = '.');

// Appending forms of the writers above, for callers that build a line. The
// DecimalNumber forms take ToDecimal's result, possibly with its exponent
// shifted (percent adds 2).
void AppendGeneral(std::string& out, double value, char decimal_char);
void AppendFixed(std::string& out, const DecimalNumber& number, int decimals, char decimal_char,
                 char thousands_char = 0);
void AppendScientific(std::string& out, const DecimalNumber& number, int decimals,
                      char decimal_char, bool trim_zeros = false);

namespace number_text_detail {
// Long division of big integers, digit by digit: the path ToDecimal takes for
// magnitudes beyond about 3E38, which its scaling paths cannot hold. It
// handles every double, so tests hold the paths against each other.
DecimalNumber ToDecimalExact(double value);
}  // namespace number_text_detail

}  // namespace planix
