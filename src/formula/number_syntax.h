// Numbers in formula text: the standard number syntax, and the constant a
// formula keeps for it.
#pragma once

#include <optional>
#include <string_view>

namespace planix {

// Reads digits with at most one decimal character (a leading one allowed:
// ".5"), then optionally "E", a sign and digits. Nothing else is accepted:
// no blanks, no sign in front, no "inf". Not tidied.
std::optional<double> ParseNumberSyntax(std::string_view text, char decimal_char);

// The constant a formula holds for a number read from text: the value typed,
// tidied. The renderer writes it as its read-back text, so rendering a
// formula and compiling the text again gives the same code. nullopt when
// the value is no sheet number (above 1.7014118346E+38).
std::optional<double> FormulaConstant(double value);

}  // namespace planix
