// Code from outside (file bytes): the verifier lets through only code that
// runs without running short of values or past its end; anything else
// becomes ERR code. Rendering never fails either way.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formula/evaluator.h"
#include "formula/memory_sheet.h"
#include "formula/opcode_table.h"
#include "formula/renderer.h"
#include "formula/verifier.h"

using namespace planix;  // NOLINT: a ten-line harness

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const OpcodeTable table;
  FormulaSettings settings;
  MemorySheet sheet;
  sheet.At(CellRef{0, 0}).kind = CellKind::kIntegerNumber;  // A1 = 5, B1 the label x
  sheet.At(CellRef{0, 0}).number = 5;
  sheet.At(CellRef{1, 0}).kind = CellKind::kLabel;
  sheet.At(CellRef{1, 0}).text = "x";
  FormulaCode code = FormulaCode::FromBytes(std::span<const uint8_t>(data, size));
  Renderer(table, settings, sheet).Render(code);
  FormulaCode checked = VerifiedOrErr(code, table);
  Evaluator evaluator(table, settings, sheet);
  EvalValue v = evaluator.EvaluateCode(checked);
  if (evaluator.malformed() != 0) std::abort();
  if (VerifyCode(code, table) != VerifyStatus::kOk && !v.error) std::abort();
  Renderer(table, settings, sheet).Render(checked);
  return 0;
}
