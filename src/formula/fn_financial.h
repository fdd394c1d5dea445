// Financial @functions on plain numbers; rates are per period and powers
// follow the "^" rule (real_math.h). A NaN or infinite result is an error
// (the caller tidies it to ERR): a zero rate where the formula divides by
// it, a logarithm of a number that is not positive, an overflow.
#pragma once

#include <span>

namespace planix {

// principal * rate * (1+rate)^n / ((1+rate)^n - 1)
double PaymentOf(double principal, double rate, double periods);
// payment * ((1+rate)^n - 1) / (rate * (1+rate)^n)
double PresentValueOf(double payment, double rate, double periods);
// payment * ((1+rate)^n - 1) / rate
double FutureValueOf(double payment, double rate, double periods);
// (fv / pv)^(1/n) - 1
double RateOf(double future_value, double present_value, double periods);
// ln(1 + fv * rate / payment) / ln(1 + rate)
double TermOf(double payment, double rate, double future_value);
// ln(fv / pv) / ln(1 + rate)
double CompoundTermOf(double rate, double future_value, double present_value);
// (cost - salvage) / life
double StraightLineOf(double cost, double salvage, double life);
// 2 (cost - salvage)(life - period + 1) / (life (life + 1))
double SumOfYearsOf(double cost, double salvage, double life, double period);
// Double-declining balance: book = cost; for each period 1..int(period),
// d = book * 2 / life, cut to book - salvage when book - d would fall below
// salvage, book -= d; the result is the last d. An error when period > life,
// and when int(period) is below 1 (there is no such period).
double DoubleDecliningOf(double cost, double salvage, double life, double period);

// One visited cell of a cash-flow range, in row-major order. Positions that
// were never used are not visited at all; a visited position whose cell was
// freed (no record) is no period.
struct CashFlowCell {
  enum class Kind { kNoRecord, kNumber, kOther, kError };
  Kind kind = Kind::kNoRecord;
  double value = 0;  // kNumber only
};

// d = 1 / (1 + rate), f = 1; each cell with a record multiplies f by d and a
// numeric one adds value * f, so the first cell is discounted once and a
// label or blank between numbers still counts a period. An error cell makes
// the result an error.
double NetPresentValueOf(double rate, std::span<const CashFlowCell> cells);

// Secant steps from the guess r: h = r / 10, p = NPV(r), q = NPV(r + h),
// r' = r - p h / (q - p), until |r' - r| < 0.00001; the result is the last
// r'. An error after 25 steps without that, and when a step divides by zero
// (a guess of 0 gives h = 0).
double InternalRateOf(double guess, std::span<const CashFlowCell> cells);

}  // namespace planix
