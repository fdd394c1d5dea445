// Formula text -> FormulaCode.
//
// Operators are taken by strength (tokenizer.h): an infix operator pops and
// writes every pending operator that binds at least as tightly, then waits
// on the stack, so equal operators group to the left and a-b+c is (a-b)+c
// while a+b-c is a+(b-c). Prefix "-" and "+" bind more tightly than "^"
// (-2^2 is 4) and "&" most tightly of all (2*3&4 joins 3 and 4 first). The
// blank, the argument separator and a lone "#" write nothing; a blank
// between two operands leaves both values (the evaluator takes the top one).
//
// Operands: numbers (written as integer constants when whole and of
// magnitude below 32767), strings, STATUS, cell and range addresses (a
// range when the text has dots), CURSOR, ERR (an invalid reference, the
// text a deleted reference renders as), range names through the name hook,
// and "$" followed by hexadecimal digits when the text is no address or
// name ($FF is 255, $A1 the cell). References to empty cells make blank
// placeholder cells through the SheetView.
#pragma once

#include <string_view>
#include <vector>

#include "formula/formula_code.h"
#include "formula/formula_settings.h"
#include "formula/opcode_table.h"
#include "formula/sheet_view.h"

namespace planix {

enum class CompileError : uint8_t {
  kNone,
  kSyntax,         // an operator where an operand belongs, two operands in a row, a bad character
  kUnknownName,    // a word that is no address, name or function
  kArgumentCount,  // a function called with the wrong number of arguments
  kParentheses,    // unbalanced parentheses
  kOperatorStack,  // more than 60 pending operators
  kTooLong,        // the code would reach index 240
  kBadNumber,      // text that is not a number, or a number too large for the sheet
  kBadString,      // an unterminated string, a zero byte
  kOutOfRange,     // an address off the sheet
  kNoCell,         // a referenced cell could not be made (memory)
};

struct CompileResult {
  FormulaCode code;
  CompileError error = CompileError::kNone;
  int position = 0;  // where in the text the fault was found
  // The empty positions that got a placeholder while compiling, in the
  // order met (also when the compile failed later on).
  std::vector<CellRef> placeholders;
  bool ok() const { return error == CompileError::kNone; }
};

// A short English description of a compile error.
std::string_view CompileErrorText(CompileError error);

class Compiler {
 public:
  static constexpr int kMaxOperatorStack = 60;

  Compiler(const OpcodeTable& table, const FormulaSettings& settings, SheetView& sheet)
      : table_(table), settings_(settings), sheet_(sheet) {}

  [[nodiscard]] CompileResult Compile(std::string_view text);

 private:
  const OpcodeTable& table_;
  const FormulaSettings& settings_;
  SheetView& sheet_;
};

}  // namespace planix
