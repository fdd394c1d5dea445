// Database aggregates: @QSUM @QAVG @QCOUNT @QMIN @QMAX @QVAR @QSTD
// (criterion, range, offset).
//
// The criterion is formula text, compiled once per call; inside it @X
// stands for the key under test. Every numeric cell of the range (row by
// row) is a key: the criterion runs with @X = its value, and when the result
// is a number other than 0 the cell `offset` columns right of the key, in
// the key's row, contributes its value as a number (a text or blank cell, or
// no cell at all, contributes 0 and is counted). A criterion whose value is
// ERR or text selects nothing; an ERR cell that would contribute, or one off
// the sheet, makes the result ERR.
#include "formula/compiler.h"
#include "formula/criteria_match.h"
#include "formula/fn_environment.h"
#include "formula/fn_stats.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"

namespace planix {
namespace {

template <Aggregate A>
void Query(FunctionCall& call) {
  Evaluator& evaluator = call.evaluator();
  Compiler compiler(evaluator.table(), evaluator.settings(), call.sheet());
  CompileResult criterion = compiler.Compile(call.text(0));
  if (!criterion.ok()) return call.SetError();
  const RangeRef range = call.range(1);
  const int offset = static_cast<int>(call.number(2));
  FunctionEnvironment& env = evaluator.functions();
  SheetView& sheet = call.sheet();
  ListStats stats(A);
  bool failed = false;
  sheet.ForEachInRange(range, [&](CellRef cell, NodeHandle node) {
    CellReading key = sheet.Read(node);
    if (!key.exists || key.error || !IsNumericKind(key.kind)) return true;
    env.set_x_value(key.number);
    EvalValue chosen = evaluator.EvaluateCode(criterion.code);
    if (!CriterionSelects(chosen, CriterionRule::kNonZero)) return true;
    CellRef target{static_cast<int16_t>(cell.column + offset), cell.row};
    if (!target.IsValid()) {
      failed = true;
      return false;
    }
    double value = 0;
    if (NodeHandle t = sheet.FindNode(target); t != 0) {
      CellReading c = sheet.Read(t);
      if (c.exists && c.error) {
        failed = true;
        return false;
      }
      if (c.exists && IsNumericKind(c.kind)) value = c.number;
    }
    stats.Add(value);
    return true;
  });
  if (failed) return call.SetError();
  call.SetNumber(stats.Result());
}

constexpr FunctionDescriptor kDatabase[] = {
    {"QSUM", 91, 3, 3, "sri", Query<Aggregate::kSum>},
    {"QAVG", 92, 3, 3, "sri", Query<Aggregate::kAvg>},
    {"QCOUNT", 93, 3, 3, "sri", Query<Aggregate::kCount>},
    {"QMIN", 94, 3, 3, "sri", Query<Aggregate::kMin>},
    {"QMAX", 95, 3, 3, "sri", Query<Aggregate::kMax>},
    {"QVAR", 96, 3, 3, "sri", Query<Aggregate::kVar>},
    {"QSTD", 97, 3, 3, "sri", Query<Aggregate::kStd>},
};

}  // namespace

std::span<const FunctionDescriptor> DatabaseFunctions() {
  return kDatabase;
}

}  // namespace planix
