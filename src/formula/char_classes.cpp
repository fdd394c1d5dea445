#include "formula/char_classes.h"

#include <string_view>

namespace planix {
namespace {

// Characters with a fixed meaning in formula text.
constexpr std::string_view kFixedOperators = " #=<>+-*/^&";

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// A character that already means something else in formula text.
bool Reserved(char c) {
  return c == 0 || IsAsciiLetter(c) || IsAsciiDigit(c) ||
         kFixedOperators.find(c) != std::string_view::npos || c == '(' || c == ')' || c == '"' ||
         c == '$' || c == '@' || c == '%' || c == '!' || c == ':';
}

}  // namespace

bool CharClasses::Set(char argument_separator, char decimal_char) {
  if (argument_separator == decimal_char || Reserved(argument_separator) ||
      Reserved(decimal_char)) {
    return false;
  }
  // "." joins the corners of a range (A1.B5), so it cannot separate arguments.
  if (argument_separator == '.') return false;
  flags_.fill(0);
  for (char c : kFixedOperators) flags_[static_cast<uint8_t>(c)] |= kOperator;
  flags_[static_cast<uint8_t>(argument_separator)] |= kOperator;
  flags_['('] |= kBracket;
  flags_[')'] |= kBracket;
  for (int c = '0'; c <= '9'; ++c) flags_[c] |= kDigit | kNumberChar | kHexDigit;
  for (int c = 'A'; c <= 'Z'; ++c) flags_[c] |= kLetter;
  for (int c = 'a'; c <= 'z'; ++c) flags_[c] |= kLetter;
  for (int c = 'A'; c <= 'F'; ++c) flags_[c] |= kHexDigit;
  for (int c = 'a'; c <= 'f'; ++c) flags_[c] |= kHexDigit;
  flags_[static_cast<uint8_t>(decimal_char)] |= kNumberChar;
  flags_['%'] |= kNumberChar;
  flags_['!'] |= kNumberChar;
  argument_ = argument_separator;
  decimal_ = decimal_char;
  return true;
}

}  // namespace planix
