/*
 * Computes loan, growth, depreciation and cash-flow figures as pure functions on doubles. Failures
 * travel as NaN or infinity instead of a flag: some functions test their input, others let a
 * division by zero show in the result. InternalRateOf calls NetPresentValueOf twice a step, so an
 * error cell there ends the search too.
 */
#include "formula/fn_financial.h"

#include <cmath>
#include <limits>

#include "formula/real_math.h"

namespace planix {
namespace {

constexpr int kMaxIrrSteps = 25;
constexpr double kIrrTolerance = 0.00001;

bool Bad(double x) {
  return !std::isfinite(x);
}

}  // namespace

double PaymentOf(double principal, double rate, double periods) {
  double g = Power(1 + rate, periods);
  return principal * rate * g / (g - 1);
}

double PresentValueOf(double payment, double rate, double periods) {
  double g = Power(1 + rate, periods);
  return payment * (g - 1) / (rate * g);
}

double FutureValueOf(double payment, double rate, double periods) {
  double g = Power(1 + rate, periods);
  return payment * (g - 1) / rate;
}

double RateOf(double future_value, double present_value, double periods) {
  return Power(future_value / present_value, 1 / periods) - 1;
}

double TermOf(double payment, double rate, double future_value) {
  double a = 1 + future_value * rate / payment;
  double b = 1 + rate;
  // The negated tests also reject NaN, such as the 0/0 from a zero payment with a zero rate. A
  // zero rate with a nonzero payment passes, then ends as 0/0 in the quotient.
  if (!(a > 0) || !(b > 0)) return kNaN;
  return std::log(a) / std::log(b);
}

double CompoundTermOf(double rate, double future_value, double present_value) {
  double a = future_value / present_value;
  double b = 1 + rate;
  if (!(a > 0) || !(b > 0)) return kNaN;
  return std::log(a) / std::log(b);
}

double StraightLineOf(double cost, double salvage, double life) {
  return (cost - salvage) / life;
}

double SumOfYearsOf(double cost, double salvage, double life, double period) {
  return 2 * (cost - salvage) * (life - period + 1) / (life * (life + 1));
}

double DoubleDecliningOf(double cost, double salvage, double life, double period) {
  if (period > life || std::isnan(period)) return kNaN;
  int periods = SmallInteger(period);
  // The formula this replaces answered the period argument itself here (a
  // "depreciation" of -3 for period -3); no worksheet can mean that.
  if (periods < 1) return kNaN;
  double book = cost;
  double d = 0;
  for (int i = 1; i <= periods; ++i) {
    d = book * 2 / life;
    // With cost 1000, salvage 100 and life 5 the periods give 400, 240, 144 and 86.4, leaving
    // 129.6. The fifth would take 51.84 and is cut to 29.6, so the book stops at 100.
    if (book - d < salvage) d = book - salvage;
    book -= d;
    if (Bad(book)) return kNaN;
    if (d == 0) break;  // the book stays put: every later period is 0 too
  }
  return d;
}

double NetPresentValueOf(double rate, std::span<const CashFlowCell> cells) {
  double d = 1 / (1 + rate);
  double f = 1;
  double sum = 0;
  for (const CashFlowCell& c : cells) {
    switch (c.kind) {
      case CashFlowCell::Kind::kNoRecord:
        continue;
      case CashFlowCell::Kind::kError:
        return kNaN;
      case CashFlowCell::Kind::kNumber:
        // The factor shrinks before it is used. At rate 0.1 the cells 110, a label, 133.1 give
        // 110/1.1 + 133.1/1.331 = 200.
        f *= d;
        sum += c.value * f;
        break;
      case CashFlowCell::Kind::kOther:
        f *= d;
        break;
    }
  }
  return sum;
}

double InternalRateOf(double guess, std::span<const CashFlowCell> cells) {
  double r = guess;
  for (int step = 0; step < kMaxIrrSteps; ++step) {
    double h = r / 10;
    double p = NetPresentValueOf(r, cells);
    double q = NetPresentValueOf(r + h, cells);
    // (q - p) / h stands in for the slope of the present value at r. Without any numeric cell both
    // p and q are 0, and 0/0 gives NaN.
    double next = r - p * h / (q - p);
    if (Bad(next)) return kNaN;
    // The tolerance applies to the change in the rate, not to how near the present value is to
    // zero.
    if (std::fabs(next - r) < kIrrTolerance) return next;
    r = next;
  }
  return kNaN;
}

}  // namespace planix
