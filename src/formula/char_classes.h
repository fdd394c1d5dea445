// Character classes of the formula scanner, derived from the international
// separators: the argument separator ends an operand and separates function
// arguments, the decimal character belongs to numbers. Re-derive them (Set)
// whenever the separators change.
#pragma once

#include <array>
#include <cstdint>

namespace planix {

class CharClasses {
 public:
  enum Flag : uint8_t {
    kOperator = 1 << 0,    // blank, separator, # = < > + - * / ^ &: ends an operand
    kBracket = 1 << 1,     // ( ): ends an operand
    kDigit = 1 << 2,       // 0..9
    kLetter = 1 << 3,      // A..Z, a..z
    kNumberChar = 1 << 4,  // digits, the decimal character, % and !
    kHexDigit = 1 << 5,    // 0..9, A..F, a..f
  };

  CharClasses() { Set(',', '.'); }

  // Takes new separators. Refused (false, classes unchanged) when either
  // would be read as part of an operand or operator of its own, or both are
  // the same character.
  bool Set(char argument_separator, char decimal_char);

  char argument_separator() const { return argument_; }
  char decimal_char() const { return decimal_; }

  bool Is(uint8_t c, Flag f) const { return (flags_[c] & f) != 0; }
  bool EndsOperand(uint8_t c) const { return (flags_[c] & (kOperator | kBracket)) != 0; }
  bool IsOperator(uint8_t c) const { return Is(c, kOperator); }
  bool IsDigit(uint8_t c) const { return Is(c, kDigit); }
  bool IsLetter(uint8_t c) const { return Is(c, kLetter); }
  bool IsNumberChar(uint8_t c) const { return Is(c, kNumberChar); }
  bool IsHexDigit(uint8_t c) const { return Is(c, kHexDigit); }

 private:
  std::array<uint8_t, 256> flags_{};
  char argument_ = ',';
  char decimal_ = '.';
};

}  // namespace planix
