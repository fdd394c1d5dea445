// Arithmetic and trigonometry: @ABS .. @GAMMALN and @PSUM. Angles are in
// radians. Bodies hand NaN and infinities to SetNumber, which makes them ERR.
#include <cmath>

#include "formula/fn_environment.h"
#include "formula/fn_math.h"
#include "formula/function_call.h"
#include "formula/function_descriptor.h"

namespace planix {
namespace {

template <double (*F)(double)>
void Unary(FunctionCall& call) {
  call.SetNumber(F(call.number(0)));
}

double Abs(double x) {
  return std::fabs(x);
}
double Exp(double x) {
  return std::exp(x);
}
double Sin(double x) {
  return std::sin(x);
}
double Cos(double x) {
  return std::cos(x);
}
double Atan(double x) {
  return std::atan(x);
}

void Pi(FunctionCall& call) {
  call.SetNumber(kSheetPi);
}
void Mod(FunctionCall& call) {
  call.SetNumber(ModOf(call.number(0), call.number(1)));
}
void Comb(FunctionCall& call) {
  call.SetNumber(CombOf(call.number(0), call.number(1)));
}
void Perm(FunctionCall& call) {
  call.SetNumber(PermOf(call.number(0), call.number(1)));
}

void Round(FunctionCall& call) {
  call.SetNumber(RoundOf(call.number(0), call.number(1), call.evaluator().functions().round_away));
}

// True when a cell of the range holds a formula whose value is ERR.
bool HoldsErrorCell(SheetView& sheet, const RangeRef& range) {
  return !sheet.ForEachInRange(range, [&](CellRef, NodeHandle node) {
    CellReading c = sheet.Read(node);
    return !(c.exists && c.error);
  });
}

// The cells at the same places in two ranges of one shape, multiplied and
// summed. Cells that are not numbers count 0; an ERR cell in either range
// makes the sum ERR rather than vanish from it.
void Psum(FunctionCall& call) {
  const RangeRef a = call.range(0);
  const RangeRef b = call.range(1);
  if (a.last_column - a.first_column != b.last_column - b.first_column ||
      a.last_row - a.first_row != b.last_row - b.first_row) {
    return call.SetError();
  }
  SheetView& sheet = call.sheet();
  if (HoldsErrorCell(sheet, a) || HoldsErrorCell(sheet, b)) return call.SetError();
  double sum = 0;
  sheet.ForEachInRange(a, [&](CellRef cell, NodeHandle node) {
    CellReading x = sheet.Read(node);
    if (!x.exists || !IsNumericKind(x.kind)) return true;
    const double xv = x.number;
    CellRef other{static_cast<int16_t>(cell.column - a.first_column + b.first_column),
                  static_cast<int16_t>(cell.row - a.first_row + b.first_row)};
    if (NodeHandle on = sheet.FindNode(other); on != 0) {
      CellReading y = sheet.Read(on);
      if (y.exists && IsNumericKind(y.kind)) sum += xv * y.number;
    }
    return true;
  });
  call.SetNumber(sum);
}

constexpr FunctionDescriptor kMath[] = {
    {"ABS", 33, 1, 1, "n", Unary<Abs>},        {"INT", 34, 1, 1, "n", Unary<IntPart>},
    {"SQRT", 35, 1, 1, "n", Unary<SqrtOf>},    {"LOG", 36, 1, 1, "n", Unary<LogOf>},
    {"LN", 37, 1, 1, "n", Unary<LnOf>},        {"PI", 38, 0, 0, "", Pi},
    {"SIN", 39, 1, 1, "n", Unary<Sin>},        {"COS", 40, 1, 1, "n", Unary<Cos>},
    {"TAN", 41, 1, 1, "n", Unary<TanOf>},      {"ATAN", 43, 1, 1, "n", Unary<Atan>},
    {"ASIN", 44, 1, 1, "n", Unary<AsinOf>},    {"ACOS", 45, 1, 1, "n", Unary<AcosOf>},
    {"EXP", 46, 1, 1, "n", Unary<Exp>},        {"MOD", 47, 2, 2, "nn", Mod},
    {"ROUND", 63, 2, 2, "nn", Round},          {"FACT", 122, 1, 1, "n", Unary<FactOf>},
    {"CSC", 126, 1, 1, "n", Unary<CscOf>},     {"CTN", 127, 1, 1, "n", Unary<CtnOf>},
    {"SEC", 128, 1, 1, "n", Unary<SecOf>},     {"COSH", 129, 1, 1, "n", Unary<CoshOf>},
    {"SINH", 130, 1, 1, "n", Unary<SinhOf>},   {"TANH", 131, 1, 1, "n", Unary<TanhOf>},
    {"ASINH", 132, 1, 1, "n", Unary<AsinhOf>}, {"ACOSH", 133, 1, 1, "n", Unary<AcoshOf>},
    {"ATANH", 134, 1, 1, "n", Unary<AtanhOf>}, {"COMB", 135, 2, 2, "nn", Comb},
    {"PERM", 136, 2, 2, "nn", Perm},           {"GAMMALN", 137, 1, 1, "n", Unary<GammaLnOf>},
    {"PSUM", 140, 2, 2, "rr", Psum},
};

}  // namespace

std::span<const FunctionDescriptor> MathFunctions() {
  return kMath;
}

}  // namespace planix
