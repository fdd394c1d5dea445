// The formula scanner: turns formula text into operands and operators.
//
// The text is scanned with one blank appended, a leading "+" skipped.
// Operands, function names and two-character operators are upper-cased as
// they are scanned; text inside double quotes keeps its case. At a character
// that is not an operator character an operand starts:
//   "$" or a letter   a word, up to the next operator character or bracket
//                     (addresses, ranges A1..B5, names, CURSOR, STATUS)
//   '"'               a string, up to the next '"'
//   "@"               a function name, up to the next operator or bracket
//   anything else     a number: digits, the decimal character, "%" and "!",
//                     and after a digit an "E" with the character after it
// Trailing "%" and "!" of a word, number or function name are split off as
// its postfix operators; after ")" and after a string they come as tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formula/char_classes.h"

namespace planix {

// Operators, weakest binding first: each binds more tightly than every
// operator before it (Strength).
enum class Operator : uint8_t {
  kBlank,
  kSeparator,  // the argument separator
  kHash,       // a lone "#": writes nothing
  kOr,
  kAnd,
  kXNot,  // "#X" and three more characters; refused by the compiler
  kEqual,
  kLess,
  kGreater,
  kNotEqual,
  kLessEqual,
  kGreaterEqual,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kPower,
  kNegate,  // prefix "-"
  kPlus,    // prefix "+"
  kConcat,  // "&" binds tightest
};

inline constexpr int Strength(Operator op) {
  return static_cast<int>(op) + 1;
}

enum class TokenKind : uint8_t {
  kWord,
  kNumber,
  kString,
  kFunction,
  kOpen,
  kClose,
  kOperator,
  kPostfix,  // "%" or "!" after ")" or a string
  kEnd,
  kError,  // an unterminated string, a zero byte, an incomplete #AND#/#OR#
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  int position = 0;          // index in the text as given
  std::string_view text;     // word, number, function name (upper case); string contents
  std::string_view postfix;  // trailing "%"/"!" of a word, number or function name
  Operator op = Operator::kBlank;
  char postfix_char = 0;     // kPostfix
  bool args_follow = false;  // kFunction: "(" follows the name at once
  bool final_blank = false;  // kOperator: the blank the scanner appended
};

class Tokenizer {
 public:
  Tokenizer(std::string_view text, const CharClasses& chars);
  Token Next();

 private:
  uint8_t At(size_t i) const { return i < buffer_.size() ? static_cast<uint8_t>(buffer_[i]) : 0; }
  void UpperCase(size_t from, size_t to);
  Token ScanOperand(size_t start);
  Token ScanOperator(size_t start);
  Token Make(TokenKind kind, size_t start) const;

  const CharClasses& chars_;
  std::string buffer_;  // the text, upper-cased as scanned, plus one blank
  size_t pos_ = 0;
  int offset_ = 0;            // characters skipped at the start (the leading "+")
  bool after_close_ = false;  // the last token was ")" or a string
};

}  // namespace planix
