// Financial functions: @PMT @PV @FV @RATE @TERM @CTERM @SLN @SYD @DDB, and
// @NPV and @IRR over a range of cash flows.
#include <vector>

#include "formula/fn_financial.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"

namespace planix {
namespace {

template <double (*F)(double, double, double)>
void Three(FunctionCall& call) {
  call.SetNumber(F(call.number(0), call.number(1), call.number(2)));
}

template <double (*F)(double, double, double, double)>
void Four(FunctionCall& call) {
  call.SetNumber(F(call.number(0), call.number(1), call.number(2), call.number(3)));
}

// The cells of a range in row-major order as cash flows: every visited node
// (positions never used are not visited), a node without a record marked so.
std::vector<CashFlowCell> CashFlows(FunctionCall& call, const RangeRef& range) {
  std::vector<CashFlowCell> cells;
  SheetView& sheet = call.sheet();
  sheet.ForEachInRange(range, [&](CellRef, NodeHandle node) {
    CellReading c = sheet.Read(node);
    CashFlowCell f;
    if (!c.exists) {
      f.kind = CashFlowCell::Kind::kNoRecord;
    } else if (c.error) {
      f.kind = CashFlowCell::Kind::kError;
    } else if (IsNumericKind(c.kind)) {
      f.kind = CashFlowCell::Kind::kNumber;
      f.value = c.number;
    } else {
      f.kind = CashFlowCell::Kind::kOther;
    }
    cells.push_back(f);
    return true;
  });
  return cells;
}

void Npv(FunctionCall& call) {
  call.SetNumber(NetPresentValueOf(call.number(0), CashFlows(call, call.range(1))));
}

void Irr(FunctionCall& call) {
  call.SetNumber(InternalRateOf(call.number(0), CashFlows(call, call.range(1))));
}

constexpr FunctionDescriptor kFinancial[] = {
    {"PMT", 56, 3, 3, "nnn", Three<PaymentOf>},
    {"PV", 57, 3, 3, "nnn", Three<PresentValueOf>},
    {"FV", 58, 3, 3, "nnn", Three<FutureValueOf>},
    {"NPV", 86, 2, 2, "nr", Npv},
    {"IRR", 89, 2, 2, "nr", Irr},
    {"RATE", 116, 3, 3, "nnn", Three<RateOf>},
    {"TERM", 117, 3, 3, "nnn", Three<TermOf>},
    {"CTERM", 118, 3, 3, "nnn", Three<CompoundTermOf>},
    {"SLN", 119, 3, 3, "nnn", Three<StraightLineOf>},
    {"SYD", 120, 4, 4, "nnnn", Four<SumOfYearsOf>},
    {"DDB", 121, 4, 4, "nnnn", Four<DoubleDecliningOf>},
};

}  // namespace

std::span<const FunctionDescriptor> FinancialFunctions() {
  return kFinancial;
}

}  // namespace planix
