// Aggregates over lists: @AVG @COUNT @MIN @MAX @VAR @STD (@SUM is a core
// function). A range argument contributes its cells of a numeric kind (an
// ERR formula cell makes the result ERR; labels, string formulas and blanks
// are skipped); any other argument, a single cell reference included,
// contributes its value, so @COUNT(A1) of a blank A1 is 1 while
// @COUNT(A1..A1) is 0.
#include "formula/fn_stats.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"

namespace planix {
namespace {

template <Aggregate A>
void ListAggregate(FunctionCall& call) {
  ListStats stats(A);
  if (!call.ForEachListNumber([&](double v) { stats.Add(v); })) return call.SetError();
  call.SetNumber(stats.Result());
}

constexpr uint8_t kVar = 255;

constexpr FunctionDescriptor kAggregate[] = {
    {"AVG", 81, 1, kVar, "l", ListAggregate<Aggregate::kAvg>},
    {"COUNT", 82, 1, kVar, "l", ListAggregate<Aggregate::kCount>},
    {"MIN", 83, 1, kVar, "l", ListAggregate<Aggregate::kMin>},
    {"MAX", 84, 1, kVar, "l", ListAggregate<Aggregate::kMax>},
    {"VAR", 87, 1, kVar, "l", ListAggregate<Aggregate::kVar>},
    {"STD", 88, 1, kVar, "l", ListAggregate<Aggregate::kStd>},
};

}  // namespace

std::span<const FunctionDescriptor> AggregateFunctions() {
  return kAggregate;
}

}  // namespace planix
