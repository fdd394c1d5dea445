/*
 * Splits formula text into tokens, one for each call of Next, working through a private copy of
 * the text with a blank added at its end. Next handles brackets and postfix characters itself and
 * passes the rest to ScanOperator or ScanOperand, which move pos_ past what they took. Token texts
 * are views into that copy, so they must not outlive the Tokenizer. What "%" or "!" means depends
 * on after_close_, which carries over from the token before.
 */
#include "formula/tokenizer.h"

#include <algorithm>

namespace planix {
namespace {

uint8_t TokenUpper(uint8_t c) {
  // Only a to z are folded; bytes above 127 pass through unchanged.
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}
bool IsPostfixChar(uint8_t c) {
  return c == '%' || c == '!';
}

}  // namespace

Tokenizer::Tokenizer(std::string_view text, const CharClasses& chars) : chars_(chars) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Token positions add this back, so they index the text as the caller gave it. Only one "+" is
    // dropped: in "++1" the second is scanned as an operator.
    offset_ = 1;
  }
  buffer_.reserve(text.size() + 1);
  buffer_.assign(text);
  buffer_.push_back(' ');
}

void Tokenizer::UpperCase(size_t from, size_t to) {
  for (size_t i = from; i < to && i < buffer_.size(); ++i) {
    buffer_[i] = static_cast<char>(TokenUpper(static_cast<uint8_t>(buffer_[i])));
  }
}

Token Tokenizer::Make(TokenKind kind, size_t start) const {
  Token t;
  t.kind = kind;
  t.position = static_cast<int>(start) + offset_;
  return t;
}

Token Tokenizer::Next() {
  if (pos_ >= buffer_.size()) return Make(TokenKind::kEnd, pos_);
  const size_t start = pos_;
  const uint8_t c = At(pos_);
  // The flag stays set here, so ")%%" yields two postfix tokens. Anything else clears it below,
  // and in ") %" the blank has already ended the postfix position.
  if (after_close_ && IsPostfixChar(c)) {
    ++pos_;
    Token t = Make(TokenKind::kPostfix, start);
    t.postfix_char = static_cast<char>(c);
    return t;
  }
  after_close_ = false;
  if (c == '(') {
    ++pos_;
    return Make(TokenKind::kOpen, start);
  }
  if (c == ')') {
    ++pos_;
    after_close_ = true;
    return Make(TokenKind::kClose, start);
  }
  if (chars_.IsOperator(c)) return ScanOperator(start);
  return ScanOperand(start);
}

Token Tokenizer::ScanOperator(size_t start) {
  const uint8_t c = At(start);
  const uint8_t d = TokenUpper(At(start + 1));
  Token t = Make(TokenKind::kOperator, start);
  size_t length = 1;
  // Tested before the switch, so a separator that is also one of the characters below counts as
  // the separator.
  if (c == static_cast<uint8_t>(chars_.argument_separator())) {
    t.op = Operator::kSeparator;
  } else {
    switch (c) {
      case ' ':
        t.op = Operator::kBlank;
        // For "1" the buffer is "1" and a blank, size 2; the blank at index 1 gives 1 + 1 == 2 and
        // is the final one. A blank typed earlier in the text is not.
        t.final_blank = start + 1 == buffer_.size();
        break;
      case '+':
        t.op = Operator::kAdd;
        break;
      case '-':
        t.op = Operator::kSubtract;
        break;
      case '*':
        t.op = Operator::kMultiply;
        break;
      case '/':
        t.op = Operator::kDivide;
        break;
      case '^':
        t.op = Operator::kPower;
        break;
      case '&':
        t.op = Operator::kConcat;
        break;
      case '=':
        // Both orders are accepted: "=>" means the same as ">=", and "=<" the same as "<=".
        t.op = d == '>'   ? Operator::kGreaterEqual
               : d == '<' ? Operator::kLessEqual
                          : Operator::kEqual;
        length = t.op == Operator::kEqual ? 1 : 2;
        break;
      case '<':
        t.op = d == '=' ? Operator::kLessEqual : d == '>' ? Operator::kNotEqual : Operator::kLess;
        length = t.op == Operator::kLess ? 1 : 2;
        break;
      case '>':
        t.op = d == '='   ? Operator::kGreaterEqual
               : d == '<' ? Operator::kNotEqual
                          : Operator::kGreater;
        length = t.op == Operator::kGreater ? 1 : 2;
        break;
      case '#':
        // "#A" and three more characters is #AND#, "#O" and two more #OR#,
        // "#X" and three more the negation; only the first two letters count.
        if (d == 'A' || d == 'O' || d == 'X') {
          // "#OR" makes a buffer of 4 characters, so 0 + 4 reaches its size and is an error;
          // "#OR#" makes 5 and passes.
          length = d == 'O' ? 4 : 5;
          // The appended blank may not be swallowed: it ends the formula.
          if (start + length >= buffer_.size()) return Make(TokenKind::kError, start);
          t.op = d == 'A' ? Operator::kAnd : d == 'O' ? Operator::kOr : Operator::kXNot;
          UpperCase(start, start + length);
        } else {
          t.op = Operator::kHash;
        }
        break;
      default:
        return Make(TokenKind::kError, start);
    }
  }
  pos_ = start + length;
  return t;
}

Token Tokenizer::ScanOperand(size_t start) {
  const uint8_t c = At(start);
  if (c == '"') {
    size_t end = start + 1;
    while (end < buffer_.size() && buffer_[end] != '"') {
      if (buffer_[end] == '\0') return Make(TokenKind::kError, end);
      ++end;
    }
    // A missing closing quote lets the loop run over the added blank to the end of the buffer. The
    // error then points at the opening quote, while a zero byte is reported where it stands.
    if (end >= buffer_.size()) return Make(TokenKind::kError, start);
    Token t = Make(TokenKind::kString, start);
    t.text = std::string_view(buffer_).substr(start + 1, end - start - 1);
    pos_ = end + 1;
    after_close_ = true;
    return t;
  }

  TokenKind kind = TokenKind::kNumber;
  size_t first = start;  // first character of the token's text
  size_t end = start;
  if (c == '@' || c == '$' || chars_.IsLetter(c)) {
    kind = c == '@' ? TokenKind::kFunction : TokenKind::kWord;
    first = c == '@' ? start + 1 : start;
    end = first;
    while (end < buffer_.size() && !chars_.EndsOperand(At(end))) ++end;
  } else {
    while (end < buffer_.size()) {
      uint8_t x = At(end);
      if (chars_.IsNumberChar(x)) {
        ++end;
      } else if (TokenUpper(x) == 'E' && end > start && chars_.IsDigit(At(end - 1))) {
        // The character after "E" is taken unseen, so the "-" in "1E-5" becomes part of the number
        // and not a subtraction.
        end = std::min(end + 2, buffer_.size());
      } else {
        break;
      }
    }
    // An empty operand must be an error: as a token it would leave pos_ where it is, and Next
    // would return it again without end.
    if (end == start) return Make(TokenKind::kError, start);
  }
  UpperCase(first, end);
  Token t = Make(kind, start);
  pos_ = end;
  // Postfix characters are cut from the back: "5%%" gives the text "5" and the postfix "%%".
  size_t text_end = end;
  if (kind == TokenKind::kFunction && At(end) == '(') {
    t.args_follow = true;  // a name followed by its argument list keeps any "%" or "!"
  } else {
    while (text_end > first && IsPostfixChar(At(text_end - 1))) --text_end;
  }
  for (size_t i = first; i < end; ++i) {
    if (buffer_[i] == '\0') return Make(TokenKind::kError, i);
  }
  t.text = std::string_view(buffer_).substr(first, text_end - first);
  t.postfix = std::string_view(buffer_).substr(text_end, end - text_end);
  return t;
}

}  // namespace planix
