// Compiling any text never crashes, what compiles verifies, and compiling
// the rendered text gives the same code again, or, where the renderer had to
// add parentheses, code with more parentheses whose text is the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formula/compiler.h"
#include "formula/memory_sheet.h"
#include "formula/opcode_table.h"
#include "formula/renderer.h"
#include "formula/verifier.h"

using namespace planix;  // NOLINT: a ten-line harness

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const OpcodeTable table;
  FormulaSettings settings;
  // The first byte picks the separators and the page length.
  if (data[0] & 1) settings.chars.Set(';', ',');
  if (data[0] & 2) settings.page_length = 100;
  settings.names.range_of_name = [](std::string_view n) -> std::optional<RangeRef> {
    if (n == "TOTAL") return RangeRef{0, 0, 0, 2};
    if (n == "GROWTH") return RangeRef{1, 0, 1, 0};
    return std::nullopt;
  };
  settings.names.name_of_range = [](RangeRef r) -> std::optional<std::string> {
    if (r.Normalized() == RangeRef{0, 0, 0, 2}) return "TOTAL";
    if (r == RangeRef{1, 0, 1, 0}) return "GROWTH";
    return std::nullopt;
  };
  MemorySheet sheet;
  Compiler compiler(table, settings, sheet);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CompileResult first = compiler.Compile(text);
  if (!first.ok()) return 0;
  if (VerifyCode(first.code, table) != VerifyStatus::kOk) std::abort();
  std::string rendered = Renderer(table, settings, sheet).Render(first.code, false);
  if (rendered == "OVERFLOW") return 0;
  CompileResult again = compiler.Compile(rendered);
  if (again.ok() && again.code == first.code) return 0;
  // The renderer adds parentheses only where the code needs them (blanks
  // inside parentheses leave such code); they may take the text past the
  // code's limit.
  if (again.error == CompileError::kTooLong || again.error == CompileError::kOperatorStack) {
    if (rendered.find('(') != std::string::npos) return 0;
  }
  if (!again.ok()) std::abort();
  auto parentheses = [](const FormulaCode& code) {
    int n = 0;
    WalkCode(code, table, [&n](const CodeStep& s) {
      n += s.op_class == OpClass::kParens;
      return true;
    });
    return n;
  };
  if (parentheses(again.code) <= parentheses(first.code)) std::abort();
  if (Renderer(table, settings, sheet).Render(again.code, false) != rendered) std::abort();
  return 0;
}
