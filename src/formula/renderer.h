// FormulaCode -> formula text, for the edit line, the Text format and the
// status line. Rendering never fails; faults show as marker texts:
//   "UKW"       an opcode above the highest in use
//   "ERR"       an invalid reference (handle 0, or a cell without record)
//   "ReFN"      a missing operand
//   "OVERFLOW"  an argument list, or the whole text, longer than 240 characters
//   "<LERR>"    code without its end opcode at byte n, or that runs past it
// Operators are written without blanks and without parentheses other than
// those the code records, so compiling the text of parser-made code gives
// the same code again. Only where the code puts a weaker expression under a
// stronger operator (code from other programs, values a blank left side by
// side inside parentheses) is that operand parenthesised: the text then
// computes the same, and compiles to code with the added parentheses.
// Values the code leaves side by side (a blank between two operands) are
// written with a blank between them. When the text starts with "$", a
// letter, a double quote or "+", a "+" goes in front so that typing it back
// gives a formula (the compiler skips one leading "+").
#pragma once

#include <string>

#include "formula/formula_code.h"
#include "formula/formula_settings.h"
#include "formula/opcode_table.h"
#include "formula/sheet_view.h"

namespace planix {

class Renderer {
 public:
  Renderer(const OpcodeTable& table, const FormulaSettings& settings, SheetView& sheet)
      : table_(table), settings_(settings), sheet_(sheet) {}

  // show_names: write a range name for a reference whose range has one
  // (always, except for the text a cell's edit line starts from).
  std::string Render(const FormulaCode& code, bool show_names = true);

  // The text of one reference as the renderer writes it ("$A$1", "ERR").
  std::string ReferenceText(const CodeReference& ref);

 private:
  std::string RangeText(const CodeReference& second, const CodeReference& first, bool show_names);
  std::string CellText(const CodeReference& ref, bool show_names);

  const OpcodeTable& table_;
  const FormulaSettings& settings_;
  SheetView& sheet_;
};

}  // namespace planix
